#pragma once

#include "pictures/jpegarithmetic.h"
#include "pictures/jpegbitreader.h"

#include <cstdint>
#include <vector>

// What the label decoder remembers across a batch of the coded AC strings of luminance blocks: the
// bits from a block's first AC code to its end of block, and the terms its coefficients add to
// the block's quarter-scale pixels. A batch of labels repeats a few thousand blocks millions of
// times. The strings of one Huffman table are prefix-free (a parse ends where its bits say), so a
// stored string that the next bits of a file start with is exactly what a parse of those bits
// would read: the look-up is a parse of the file's own bits, against strings read from files.
//
// Looked up by the next 16 bits: a string shorter than that fills every slot that starts with it
// (no other string can start there); longer ones are chained in the slot of their first 16 bits.
// Bounded as the encoder's block cache: once full, it keeps what it has (about 1 MB).
class JpegAcStringCache
{
public:
    static constexpr size_t kMaxStrings = 8192;
    static constexpr size_t kMaxWords = 65536;

    struct String
    {
        JpegQuarterTerms terms{};
        uint32_t firstWord = 0; // in m_words, most significant bit first
        uint16_t bitCount = 0;
        uint32_t next = 0; // the next string of a slot's chain, + 1
    };

    JpegAcStringCache();

    // The string the reader's next bits start with, or null; reads nothing.
    const String *find(const JpegBitReader &reader) const;
    // Whether the reader's next bits start with the string kept under `index` (from indexOf()).
    bool startsWith(const JpegBitReader &reader, uint32_t index) const { return matches(m_strings[index], reader); }
    const String &at(uint32_t index) const { return m_strings[index]; }
    uint32_t indexOf(const String *string) const { return uint32_t(string - m_strings.data()); }
    // The index the string inserted last got.
    uint32_t lastIndex() const { return uint32_t(m_strings.size() - 1); }
    // Keeps the `bitCount` bits from the reader's next one on (1 to 1,024) with their terms; false
    // when full.
    bool insert(const JpegBitReader &reader, int bitCount, const JpegQuarterTerms &terms);
    void clear();

    size_t size() const { return m_strings.size(); }

private:
    bool matches(const String &string, const JpegBitReader &reader) const
    {
        const uint32_t *words = m_words.data() + string.firstWord;
        int left = string.bitCount;
        size_t offset = 0;
        for (; left >= 32; left -= 32, offset += 32) {
            if (reader.peekAt(offset) != *words++)
                return false;
        }
        return left == 0 || (reader.peekAt(offset) >> (32 - left)) == (*words >> (32 - left));
    }

    std::vector<uint32_t> m_slots; // 65,536 of them: string index + 1, 0 for none
    std::vector<String> m_strings;
    std::vector<uint32_t> m_words;
};
