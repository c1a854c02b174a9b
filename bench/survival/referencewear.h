#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

// A second, simpler wear beside the model of wear.h, to check the benchmark's figures against a
// damage others use: ImageMagick's
//     convert PAGE -seed SEED -blur 0xR -attenuate 0.3 +noise Impulse -threshold 55% WORN
// a Gaussian blur, salt-and-pepper specks and the print's black and white read back by a fixed
// threshold. R is 0.8 pixels at 203 dpi and the same 0.1 mm at any other resolution. It has no
// scratch and no fading.
//
// The worn page, or a null image with `error` set when convert cannot be run or fails.
QImage referenceWear(const QImage &page, double dpi, std::uint32_t seed, QString *error);
