/*
 * Maps a block's 64 samples to its coded form through an open-addressed hash table with linear
 * probing. A slot leads to an index shared by m_samples and m_blocks, and a block's firstWord
 * leads on into m_words. Blocks leave only all together, in clear(), so probe chains stay
 * unbroken.
 */
#include "pictures/jpegblockcache.h"

#include <algorithm>

JpegBlockCache::JpegBlockCache()
    : m_slots(size_t(1) << kSlotBits, 0)
{
    // Reserved up to the limits insert() enforces, so the vectors do not reallocate and a pointer
    // from find() holds until clear().
    m_samples.reserve(kMaxBlocks);
    m_blocks.reserve(kMaxBlocks);
    m_words.reserve(kMaxWords);
}

const JpegBlockCache::Block *JpegBlockCache::find(const Samples &samples, uint64_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    // Ends because at most 8,192 of the 16,384 slots are taken, so the probe meets an empty one.
    for (size_t slot = size_t(hash >> (64 - kSlotBits));; slot = (slot + 1) & mask) {
        const uint32_t entry = m_slots[slot];
        if (entry == 0)
            return nullptr;
        const Samples &kept = m_samples[entry - 1];
        uint64_t differ = 0;
        for (size_t row = 0; row < 8; ++row)
            differ |= kept[row] ^ samples[row];
        if (differ == 0)
            return &m_blocks[entry - 1];
    }
}

bool JpegBlockCache::insert(const Samples &samples, uint64_t hash, int16_t dc, const std::vector<uint32_t> &bits,
                            int bitCount)
{
    const size_t wordCount = (size_t(bitCount) + 31) / 32;
    if (m_blocks.size() >= kMaxBlocks || m_words.size() + wordCount > kMaxWords)
        return false;
    const size_t mask = m_slots.size() - 1;
    size_t slot = size_t(hash >> (64 - kSlotBits));
    // Equal samples are not looked for: a second copy would land further along the chain, where
    // find() does not get to.
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    Block block;
    block.dc = dc;
    block.bitCount = uint16_t(bitCount);
    block.firstWord = uint32_t(m_words.size());
    m_words.insert(m_words.end(), bits.begin(), bits.begin() + long(wordCount));
    m_samples.push_back(samples);
    m_blocks.push_back(block);
    m_slots[slot] = uint32_t(m_blocks.size());
    return true;
}

void JpegBlockCache::clear()
{
    std::fill(m_slots.begin(), m_slots.end(), 0);
    m_samples.clear();
    m_blocks.clear();
    m_words.clear();
}
