#pragma once

#include "pictures/jpeggreyblocks.h"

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
    using Samples = JpegBlockSamples;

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
    const Block &lastBlock() const { return m_blocks.back(); } // the one inserted last
    size_t size() const { return m_blocks.size(); }

    // The rows multiplied by odd constants side by side, not one after another, so that the
    // processor does the eight products at once; the slot is taken from the high bits.
    static uint64_t hashOf(const Samples &s)
    {
        const uint64_t a = (s[0] * 0x9E3779B97F4A7C15ull) ^ (s[1] * 0xC2B2AE3D27D4EB4Full);
        const uint64_t b = (s[2] * 0x165667B19E3779F9ull) ^ (s[3] * 0xD6E8FEB86659FD93ull);
        const uint64_t c = (s[4] * 0xFF51AFD7ED558CCDull) ^ (s[5] * 0xC4CEB9FE1A85EC53ull);
        const uint64_t d = (s[6] * 0x94D049BB133111EBull) ^ (s[7] * 0xBF58476D1CE4E5B9ull);
        const uint64_t hash = ((a + b) ^ (c + d)) * 0x9E3779B97F4A7C15ull;
        return hash ^ (hash >> 29);
    }

private:
    static constexpr int kSlotBits = 14; // twice as many slots as blocks
    std::vector<uint32_t> m_slots;       // index + 1 into m_blocks, 0 for none
    std::vector<Samples> m_samples;
    std::vector<Block> m_blocks;
    std::vector<uint32_t> m_words;
};
