/*
 * Recognises a coded bit string stored before, so that its terms can be reused without decoding.
 * The next 16 bits pick a slot, the slot leads to an entry in m_strings, and that entry to its
 * bits in m_words. insert appends to both vectors, then links the slots; clear empties all three
 * together.
 */
#include "pictures/jpegacstringcache.h"

#include <algorithm>

JpegAcStringCache::JpegAcStringCache()
    : m_slots(size_t(1) << 16, 0)
{
    // insert stays within these limits, so the vectors never reallocate and pointers from find
    // hold until clear.
    m_strings.reserve(kMaxStrings);
    m_words.reserve(kMaxWords);
}

const JpegAcStringCache::String *JpegAcStringCache::find(const JpegBitReader &reader) const
{
    for (uint32_t entry = m_slots[reader.peek() >> 16]; entry != 0;) {
        const String &string = m_strings[entry - 1];
        // A short string owns its slot: the slot's bits are its own.
        if (string.bitCount < 16 || matches(string, reader))
            return &string;
        entry = string.next;
    }
    return nullptr;
}

bool JpegAcStringCache::insert(const JpegBitReader &reader, int bitCount, const JpegQuarterTerms &terms)
{
    const size_t wordCount = (size_t(bitCount) + 31) / 32;
    if (bitCount <= 0 || bitCount > 1024 || m_strings.size() >= kMaxStrings || m_words.size() + wordCount > kMaxWords)
        return false;
    const uint32_t first = reader.peek() >> 16;
    size_t from = first;
    size_t to = first + 1;
    if (bitCount < 16) {
        // With 3 bits and first = 0xA123, the slots 0xA000 to 0xBFFF are filled.
        from = size_t(first >> (16 - bitCount)) << (16 - bitCount);
        to = from + (size_t(1) << (16 - bitCount));
        for (size_t slot = from; slot < to; ++slot) {
            if (m_slots[slot] != 0)
                return false; // not prefix-free with what is kept: tables changed without clear()
        }
    } else if (m_slots[first] != 0 && m_strings[m_slots[first] - 1].bitCount < 16) {
        return false;
    }

    String string;
    string.terms = terms;
    string.firstWord = uint32_t(m_words.size());
    string.bitCount = uint16_t(bitCount);
    for (size_t i = 0; i < wordCount; ++i)
        m_words.push_back(reader.peekAt(i * 32));
    // Zeroes the bits past the string's end: 40 bits keep the top 8 of the second word.
    if (bitCount % 32 != 0)
        m_words.back() &= ~0u << (32 - bitCount % 32);
    // The newest string heads the chain and is compared first.
    string.next = bitCount < 16 ? 0 : m_slots[first];
    m_strings.push_back(string);
    for (size_t slot = from; slot < to; ++slot)
        m_slots[slot] = uint32_t(m_strings.size());
    return true;
}

void JpegAcStringCache::clear()
{
    std::fill(m_slots.begin(), m_slots.end(), 0);
    m_strings.clear();
    m_words.clear();
}
