#include "pictures/jpegarithmetic.h"

namespace {

// The islow DCT's fixed-point constants: 13 fraction bits, and 2 more bits kept between the passes
// for 8-bit samples.
constexpr int constBits = 13;
constexpr int pass1Bits = 2;
constexpr int64_t fix_0_298631336 = 2446;
constexpr int64_t fix_0_390180644 = 3196;
constexpr int64_t fix_0_541196100 = 4433;
constexpr int64_t fix_0_765366865 = 6270;
constexpr int64_t fix_0_899976223 = 7373;
constexpr int64_t fix_1_175875602 = 9633;
constexpr int64_t fix_1_501321110 = 12299;
constexpr int64_t fix_1_847759065 = 15137;
constexpr int64_t fix_1_961570560 = 16069;
constexpr int64_t fix_2_053119869 = 16819;
constexpr int64_t fix_2_562915447 = 20995;
constexpr int64_t fix_3_072711026 = 25172;
// The reduced inverse DCT's.
constexpr int64_t fix_0_720959822 = 5906;
constexpr int64_t fix_0_850430095 = 6967;
constexpr int64_t fix_1_272758580 = 10426;
constexpr int64_t fix_3_624509785 = 29692;

constexpr int64_t descale(int64_t value, int bits)
{
    return (value + (int64_t(1) << (bits - 1))) >> bits;
}

// One 8-point pass of the forward DCT over data[0], data[step], ... data[7 * step]. The first
// pass keeps pass1Bits more bits; the second takes them away again.
void forwardPass(int32_t *data, int step, bool first)
{
    const int32_t *d = data;
    const int64_t tmp0 = d[0] + d[7 * step], tmp7 = d[0] - d[7 * step];
    const int64_t tmp1 = d[step] + d[6 * step], tmp6 = d[step] - d[6 * step];
    const int64_t tmp2 = d[2 * step] + d[5 * step], tmp5 = d[2 * step] - d[5 * step];
    const int64_t tmp3 = d[3 * step] + d[4 * step], tmp4 = d[3 * step] - d[4 * step];

    const int64_t tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3;
    const int64_t tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;
    const int oddBits = first ? constBits - pass1Bits : constBits + pass1Bits;
    if (first) {
        data[0] = int32_t((tmp10 + tmp11) * (1 << pass1Bits));
        data[4 * step] = int32_t((tmp10 - tmp11) * (1 << pass1Bits));
    } else {
        data[0] = int32_t(descale(tmp10 + tmp11, pass1Bits));
        data[4 * step] = int32_t(descale(tmp10 - tmp11, pass1Bits));
    }
    const int64_t z1 = (tmp12 + tmp13) * fix_0_541196100;
    data[2 * step] = int32_t(descale(z1 + tmp13 * fix_0_765366865, oddBits));
    data[6 * step] = int32_t(descale(z1 - tmp12 * fix_1_847759065, oddBits));

    const int64_t z5 = (tmp4 + tmp6 + tmp5 + tmp7) * fix_1_175875602;
    const int64_t o4 = tmp4 * fix_0_298631336;
    const int64_t o5 = tmp5 * fix_2_053119869;
    const int64_t o6 = tmp6 * fix_3_072711026;
    const int64_t o7 = tmp7 * fix_1_501321110;
    const int64_t y1 = -(tmp4 + tmp7) * fix_0_899976223;
    const int64_t y2 = -(tmp5 + tmp6) * fix_2_562915447;
    const int64_t y3 = -(tmp4 + tmp6) * fix_1_961570560 + z5;
    const int64_t y4 = -(tmp5 + tmp7) * fix_0_390180644 + z5;
    data[7 * step] = int32_t(descale(o4 + y1 + y3, oddBits));
    data[5 * step] = int32_t(descale(o5 + y2 + y4, oddBits));
    data[3 * step] = int32_t(descale(o6 + y2 + y3, oddBits));
    data[step] = int32_t(descale(o7 + y1 + y4, oddBits));
}

int highestBit(unsigned value) // 1-based, 0 for 0
{
    int bits = 0;
    while (value) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

} // namespace

std::array<JpegDivisor, 64> jpegDivisors(const std::array<uint16_t, 64> &quant)
{
    // libjpeg keeps a DCT value in 16 bits (DCTELEM) and divides by step * 8 as a multiply by a
    // 16-bit reciprocal, rounded so that the quotient is exact for every value a block can give.
    std::array<JpegDivisor, 64> divisors;
    for (size_t i = 0; i < 64; ++i) {
        const unsigned divisor = unsigned(quant[i]) << 3;
        JpegDivisor &d = divisors[i];
        int r = 16 + highestBit(divisor) - 1;
        uint32_t reciprocal = uint32_t((uint64_t(1) << r) / divisor);
        const uint32_t remainder = uint32_t((uint64_t(1) << r) % divisor);
        uint32_t correction = divisor / 2;
        if (remainder == 0) { // a power of two
            reciprocal >>= 1;
            --r;
        } else if (remainder <= divisor / 2) {
            ++correction;
        } else {
            ++reciprocal;
        }
        d.reciprocal = uint16_t(reciprocal);
        d.correction = uint16_t(correction);
        d.shift = r;
    }
    return divisors;
}

JpegCoefficients jpegForwardDct(const uint8_t *samples, int stride, const std::array<JpegDivisor, 64> &divisors)
{
    int32_t data[64];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            data[y * 8 + x] = int32_t(samples[y * stride + x]) - 128;
    for (int row = 0; row < 8; ++row)
        forwardPass(data + row * 8, 1, true);
    for (int column = 0; column < 8; ++column)
        forwardPass(data + column, 8, false);

    JpegCoefficients coefficients;
    for (size_t i = 0; i < 64; ++i) {
        const JpegDivisor &d = divisors[i];
        const int32_t value = data[i];
        const uint32_t magnitude = uint32_t(value < 0 ? -value : value);
        const uint32_t product = (magnitude + d.correction) * d.reciprocal;
        const int32_t quotient = int32_t(product >> d.shift);
        coefficients[i] = int16_t(value < 0 ? -quotient : quotient);
    }
    return coefficients;
}

JpegQuarterTerms jpegQuarterAcTerms(const std::array<int32_t, 64> &c)
{
    // Pass 1: columns 0, 1, 3, 5 and 7 of the rows 0, 1, 3, 5 and 7, two outputs each; the DC
    // term is left out (it adds exactly 4 x DC to column 0, see jpegQuarterPixels).
    int64_t ws[2][8] = {};
    for (int column : {0, 1, 3, 5, 7}) {
        const int64_t even = column == 0 ? 0 : int64_t(c[size_t(column)]) << (constBits + 2);
        const int64_t odd = c[size_t(56 + column)] * -fix_0_720959822 + c[size_t(40 + column)] * fix_0_850430095
            + c[size_t(24 + column)] * -fix_1_272758580 + c[size_t(8 + column)] * fix_3_624509785;
        ws[0][column] = descale(even + odd, constBits - pass1Bits + 2);
        ws[1][column] = descale(even - odd, constBits - pass1Bits + 2);
    }
    // Pass 2: the two rows, before the final rounding.
    JpegQuarterTerms terms;
    for (int row = 0; row < 2; ++row) {
        const int64_t *w = ws[row];
        const int64_t even = w[0] * (int64_t(1) << (constBits + 2));
        const int64_t odd =
            w[7] * -fix_0_720959822 + w[5] * fix_0_850430095 + w[3] * -fix_1_272758580 + w[1] * fix_3_624509785;
        terms[size_t(row * 2)] = even + odd;
        terms[size_t(row * 2 + 1)] = even - odd;
    }
    return terms;
}
