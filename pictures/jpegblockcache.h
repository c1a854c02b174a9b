#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// What the label encoder remembers of an 8 x 8 block of luminance samples across a batch: its
// quantised DC value and the Huffman-coded bits of its AC coefficients. Both depend on the 64
// samples alone (for the batch's one quantisation table and Huffman table), and a batch of
// labels repeats the same few thousand blocks millions of times.
//
// Bounded: once it holds kMaxBlocks blocks or kMaxWords words of bits (about 1 MB in all), it
// keeps what it has and takes no more, so that the blocks seen early in a batch, which are the
// ones every label repeats, stay.
class JpegBlockCache
{
public:
    static constexpr size_t kMaxBlocks = 8192;
    static constexpr size_t kMaxWords = 65536; // 256 KB of coded bits
    using Samples = std::array<uint64_t, 8>;   // the block's eight rows of eight samples

    struct Block
    {
        int16_t dc = 0;
        uint16_t bitCount = 0;  // of coded AC bits
        uint32_t firstWord = 0; // in words(), most significant bit first
    };

    JpegBlockCache();

    // The block with these samples, or null.
    const Block *find(const Samples &samples, uint64_t hash) const;
    // Keeps a block whose AC bits are `bits` (most significant first, `bitCount` of them); false
    // when the cache is full.
    bool insert(const Samples &samples, uint64_t hash, int16_t dc, const std::vector<uint32_t> &bits, int bitCount);
    // Forgets every block (a batch with other tables).
    void clear();

    const uint32_t *words() const { return m_words.data(); }
    size_t size() const { return m_blocks.size(); }

    static uint64_t hashOf(const Samples &samples)
    {
        uint64_t hash = 0;
        for (uint64_t row : samples)
            hash = (hash ^ row) * 0x9E3779B97F4A7C15ull;
        return hash ^ (hash >> 29);
    }

private:
    static constexpr int kSlotBits = 14; // twice as many slots as blocks
    std::vector<uint32_t> m_slots;       // index + 1 into m_blocks, 0 for none
    std::vector<Samples> m_samples;
    std::vector<Block> m_blocks;
    std::vector<uint32_t> m_words;
};
