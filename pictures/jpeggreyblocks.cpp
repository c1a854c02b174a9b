#include "pictures/jpeggreyblocks.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kBlockBytes = sizeof(JpegBlockSamples);

// The last `count` (1 to 7) pixels of a row into the first `count` bytes of a block row, the rest
// of it filled with the last of them; non-zero when one of them is not grey.
unsigned greyTail32(const quint32 *in, int count, uint8_t *out)
{
    unsigned notGrey = 0;
    for (int x = 0; x < count; ++x) {
        const quint32 pixel = in[x];
        notGrey |= (pixel ^ (pixel >> 8)) & 0xFFFFu;
        out[x] = uint8_t(pixel);
    }
    std::memset(out + count, out[count - 1], size_t(8 - count));
    return notGrey;
}

// One row of 32-bit pixels (0xAARRGGBB in the machine's order: blue is the lowest byte) into
// row `out` of each block of a block row, blocks kBlockBytes apart; non-zero when a pixel is not
// grey. Grey means red, green and blue alike, so that the pixel xor itself shifted by one byte
// has its low 16 bits zero.
unsigned greyRow32(const quint32 *in, int width, uint8_t *out)
{
    int x = 0;
    unsigned notGrey = 0;
#if defined(__SSE2__)
    // Eight pixels, one block's row, per step: the grey test kept in one register for the row,
    // the low bytes packed down to the eight samples.
    const __m128i lowByte = _mm_set1_epi32(0xFF);
    __m128i differs = _mm_setzero_si128();
    for (; x + 8 <= width; x += 8, out += kBlockBytes) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x + 4));
        differs = _mm_or_si128(differs, _mm_xor_si128(a, _mm_srli_epi32(a, 8)));
        differs = _mm_or_si128(differs, _mm_xor_si128(b, _mm_srli_epi32(b, 8)));
        const __m128i words = _mm_packs_epi32(_mm_and_si128(a, lowByte), _mm_and_si128(b, lowByte));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(words, words));
    }
    differs = _mm_and_si128(differs, _mm_set1_epi32(0xFFFF));
    notGrey = _mm_movemask_epi8(_mm_cmpeq_epi32(differs, _mm_setzero_si128())) != 0xFFFF;
#else
    for (; x + 8 <= width; x += 8, out += kBlockBytes) {
        for (int i = 0; i < 8; ++i) {
            const quint32 pixel = in[x + i];
            notGrey |= (pixel ^ (pixel >> 8)) & 0xFFFFu;
            out[i] = uint8_t(pixel);
        }
    }
#endif
    if (x < width)
        notGrey |= greyTail32(in + x, width - x, out);
    return notGrey;
}

// The same for RGB888 pixels (red, green, blue bytes).
unsigned greyRow888(const uchar *in, int width, uint8_t *out)
{
    unsigned notGrey = 0;
    for (int x = 0; x < width; ++x, in += 3) {
        notGrey |= unsigned(in[0] ^ in[1]) | unsigned(in[1] ^ in[2]);
        out[size_t(x / 8) * kBlockBytes + size_t(x % 8)] = in[0];
    }
    const int filled = width % 8;
    if (filled != 0) {
        uint8_t *row = out + size_t(width / 8) * kBlockBytes;
        std::memset(row + filled, row[filled - 1], size_t(8 - filled));
    }
    return notGrey;
}

} // namespace

bool jpegGreyBlockStrip(const QImage &image, int firstRow, JpegBlockSamples *blocks, int blocksWide)
{
    const int width = image.width();
    const int last = image.height() - 1;
    const bool packed = image.format() == QImage::Format_RGB888;
    uint8_t *const base = reinterpret_cast<uint8_t *>(blocks);
    const size_t blockRowBytes = size_t(blocksWide) * kBlockBytes;
    const auto rowAt = [&](int row) { return base + size_t(row / 8) * blockRowBytes + size_t(row % 8) * 8; };
    for (int row = 0; row < 16; ++row) {
        uint8_t *out = rowAt(row);
        const int y = firstRow + row;
        if (y > last) {
            // Below the picture: its last row again (the strip's first row is always in it).
            const uint8_t *above = rowAt(row - 1);
            for (int block = 0; block < blocksWide; ++block)
                std::memcpy(out + size_t(block) * kBlockBytes, above + size_t(block) * kBlockBytes, 8);
            continue;
        }
        const unsigned notGrey = packed
            ? greyRow888(image.constScanLine(y), width, out)
            : greyRow32(reinterpret_cast<const quint32 *>(image.constScanLine(y)), width, out);
        if (notGrey)
            return false;
    }
    return true;
}
