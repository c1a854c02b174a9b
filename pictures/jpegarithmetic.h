#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The integer arithmetic of libjpeg(-turbo) that the label codec must reproduce to the bit: the
// "islow" forward DCT with its quantisation by reciprocals, and the 2 x 2 output of the reduced
// inverse DCT that a quarter-scale decode uses. The same sums, scalings and roundings, so that a
// block gives the same coefficients and pixels as in the library (its SIMD paths compute the
// same integers). Whether the library still does so is checked at run time: the encoder compares
// its first picture of each size with libjpeg's, and tests compare the decoder's pixels.

// A block's 64 quantised coefficients, natural order.
using JpegCoefficients = std::array<int16_t, 64>;

// How libjpeg divides by one quantisation step: the reciprocal, correction and shift it derives
// from the step times 8 (the forward DCT's scale).
struct JpegDivisor
{
    uint16_t reciprocal = 1;
    uint16_t correction = 0;
    int shift = 16;
};

// The divisors of a quantisation table (natural order, values 1 to 255).
std::array<JpegDivisor, 64> jpegDivisors(const std::array<uint16_t, 64> &quant);

// The quantised forward DCT of 8 rows of 8 samples, `stride` bytes apart.
JpegCoefficients jpegForwardDct(const uint8_t *samples, int stride, const std::array<JpegDivisor, 64> &divisors);

// The 2 x 2 pixels of an 8 x 8 block decoded at a quarter of its size, split so that a block's
// AC coefficients are computed once for every DC value they come with: `acTerms` from the AC
// coefficients alone (dequantised, natural order; the DC entry is ignored), then the pixels of a
// DC value. The sum the library forms for each pixel is the DC's term plus the AC's, rounded
// once, so the split is exact.
using JpegQuarterTerms = std::array<int64_t, 4>; // top left, top right, bottom left, bottom right
JpegQuarterTerms jpegQuarterAcTerms(const std::array<int32_t, 64> &dequantised);

// The sample libjpeg's range limit makes of an inverse DCT's output before it is stored: the
// value plus 128, clamped, from the low 10 bits of `value`, as the library's table does.
inline uint8_t jpegRangeLimit(int64_t value)
{
    // libjpeg's post-IDCT table, indexed by the value's low 10 bits: 0..127 and 896..1023 are
    // the samples -128..127 around 128, 128..511 too bright, 512..895 too dark.
    const int index = int(value & 1023);
    if (index < 128)
        return uint8_t(index + 128);
    if (index < 512)
        return 255;
    if (index < 896)
        return 0;
    return uint8_t(index - 896);
}

inline void jpegQuarterPixels(int32_t dequantisedDc, const JpegQuarterTerms &acTerms, uint8_t out[4])
{
    // Pass 1 gives the DC times 4, pass 2 shifts that up by 15 more and rounds at 20 bits.
    const int64_t dcTerm = int64_t(dequantisedDc) * (int64_t(1) << 17);
    for (int i = 0; i < 4; ++i)
        out[i] = jpegRangeLimit((dcTerm + acTerms[size_t(i)] + (int64_t(1) << 19)) >> 20);
}
