#pragma once

#include <QImage>

// Qt's JPEG writer copies Format_RGB888 rows to libjpeg as they are, but unpacks every other
// format pixel by pixel, which costs about a third of a label's encoding. Packing the rows here,
// many pixels per instruction, feeds libjpeg the same red, green and blue bytes, so the file comes
// out byte for byte the same, only sooner.
//
// Gives a Format_RGB888 copy of a Format_RGB32 image, or of a Format_ARGB32_Premultiplied one whose
// pixels are all opaque (what a grab gives), where the processor packs fast (x86 with SSSE3); any
// other image, or on any other processor, the image itself, which the writer then unpacks as it
// always does.
QImage packedForJpeg(const QImage &image);

// The packing itself, for every processor: `width` pixels of `from` into 3 × `width` bytes of `to`.
void packRgb888Row(const quint32 *from, uchar *to, int width);
