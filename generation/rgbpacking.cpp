#include "rgbpacking.h"

#include <QColorSpace>
#include <QStringList>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ZENTAVO_PACK_SSSE3 1
#include <immintrin.h>
#endif

namespace {

// One pixel at a time: the reference, and the tail of a row.
void packPlain(const quint32 *from, uchar *to, int width)
{
    for (int i = 0; i < width; ++i) {
        const quint32 pixel = from[i];
        to[3 * i] = uchar(pixel >> 16);
        to[3 * i + 1] = uchar(pixel >> 8);
        to[3 * i + 2] = uchar(pixel);
    }
}

#ifdef ZENTAVO_PACK_SSSE3
// Four pixels per step: one shuffle turns 16 bytes of 0xAARRGGBB words into 12 bytes R, G, B.
// Each store writes 16 bytes, so the loop stops while 4 bytes of the row are still ahead of it.
// Gives the AND of every pixel: its top byte is 0xff when all of them are opaque.
__attribute__((target("ssse3"))) quint32 packSsse3(const quint32 *from, uchar *to, int width)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    __m128i all = _mm_set1_epi32(-1);
    int i = 0;
    for (; i + 6 <= width; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
        all = _mm_and_si128(all, pixels);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + 3 * i), _mm_shuffle_epi8(pixels, order));
    }
    alignas(16) quint32 lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(lanes), all);
    quint32 result = lanes[0] & lanes[1] & lanes[2] & lanes[3];
    for (int j = i; j < width; ++j)
        result &= from[j];
    packPlain(from + i, to + 3 * i, width - i);
    return result;
}

bool haveSsse3()
{
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}
#endif

} // namespace

void packRgb888Row(const quint32 *from, uchar *to, int width)
{
#ifdef ZENTAVO_PACK_SSSE3
    if (haveSsse3()) {
        packSsse3(from, to, width);
        return;
    }
#endif
    packPlain(from, to, width);
}

QImage packedForJpeg(const QImage &image)
{
#ifdef ZENTAVO_PACK_SSSE3
    // A grabbed or painted label is premultiplied and opaque: there its words hold the colour
    // as they do in RGB32. A pixel that is not opaque leaves the image to the writer.
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    if ((image.format() != QImage::Format_RGB32 && !premultiplied) || !haveSsse3())
        return image;
    QImage packed(image.size(), QImage::Format_RGB888);
    if (packed.isNull())
        return image;
    quint32 all = 0xffffffffu;
    for (int y = 0; y < image.height(); ++y)
        all &= packSsse3(reinterpret_cast<const quint32 *>(image.constScanLine(y)), packed.scanLine(y), image.width());
    if (premultiplied && (all >> 24) != 0xffu)
        return image;
    // What the writer stores besides the pixels: the density, the texts and the colour space.
    packed.setDotsPerMeterX(image.dotsPerMeterX());
    packed.setDotsPerMeterY(image.dotsPerMeterY());
    const QStringList keys = image.textKeys();
    for (const QString &key : keys)
        packed.setText(key, image.text(key));
    packed.setColorSpace(image.colorSpace());
    return packed;
#else
    return image;
#endif
}
