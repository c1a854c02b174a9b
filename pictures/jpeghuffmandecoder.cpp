/*
 * Turns a table's code counts and symbols into the look-ups decode() uses, numbering the codes in
 * the same canonical order as buildJpegHuffmanCodes().
 */
#include "pictures/jpeghuffmandecoder.h"

bool JpegHuffmanDecoder::build(const JpegHuffmanTable &table)
{
    // Built only as a check, before a member is touched: a table that passes has no symbol twice,
    // so index stays below 256, and its codes fit their lengths.
    JpegHuffmanCodes codes;
    if (!table.present || !buildJpegHuffmanCodes(table, &codes))
        return false;
    m_quick.fill(0);
    m_maxCode.fill(-1);
    int index = 0;
    int32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = table.counts[size_t(length)];
        if (count > 0) {
            m_offset[size_t(length)] = index - code;
            for (int i = 0; i < count; ++i, ++index, ++code) {
                const uint8_t symbol = table.symbols[size_t(index)];
                m_symbols[size_t(index)] = symbol;
                if (length <= kQuickBits) {
                    // Every 9-bit pattern that starts with this code.
                    const int shift = kQuickBits - length;
                    // A 7-bit code leaves 2 bits free and so fills 4 entries.
                    for (int rest = 0; rest < (1 << shift); ++rest)
                        m_quick[size_t((code << shift) | rest)] = uint16_t((length << 8) | symbol);
                }
            }
            m_maxCode[size_t(length)] = code - 1;
        }
        code <<= 1;
    }
    return true;
}
