#pragma once

#include "pictures/jpegbitreader.h"
#include "pictures/jpegsegments.h"

#include <array>
#include <cstdint>

// Decodes the symbols of one Huffman table (T.81 F.2.2.3): codes of up to 9 bits by one look-up
// of the next 9 bits, longer ones by their length's range of codes.
class JpegHuffmanDecoder
{
public:
    // False for a table that makes no valid code.
    bool build(const JpegHuffmanTable &table);

    // The next symbol, or -1 for bits that are no code of the table.
    int decode(JpegBitReader &reader) const
    {
        const uint32_t bits = reader.peek();
        const uint16_t quick = m_quick[bits >> (32 - kQuickBits)];
        if (quick != 0) {
            reader.skip(quick >> 8);
            return quick & 0xFF;
        }
        for (int length = kQuickBits + 1; length <= 16; ++length) {
            const int32_t code = int32_t(bits >> (32 - length));
            if (code <= m_maxCode[size_t(length)]) {
                reader.skip(length);
                return m_symbols[size_t(m_offset[size_t(length)] + code)];
            }
        }
        return -1;
    }

private:
    static constexpr int kQuickBits = 9;
    std::array<uint16_t, 1 << kQuickBits> m_quick{}; // length << 8 | symbol; 0 for a longer code
    std::array<int32_t, 17> m_maxCode{};             // the largest code of each length, -1 for none
    std::array<int32_t, 17> m_offset{};              // symbol index minus the length's first code
    std::array<uint8_t, 256> m_symbols{};
};
