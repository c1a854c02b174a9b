#pragma once

#include <QImage>

#include <array>
#include <cstdint>

// The eight rows of eight luminance samples of one block, each row's leftmost sample in the
// lowest byte: the form the label encoder compares, hashes and keeps blocks in.
using JpegBlockSamples = std::array<uint64_t, 8>;

// Reads the 16 picture rows from `firstRow` on (one row of 4:2:0 MCUs) straight into the
// luminance blocks libjpeg codes for them, `blocksWide` blocks per block row, the top block row
// first: each row widened to whole blocks with its last pixel and the picture's last row repeated
// below it, libjpeg's edge expansion. The picture's pixels are read once, for the samples and
// for the test that they are grey (red, green and blue alike; alpha is ignored, as libjpeg is
// given none), which is what makes the sample the grey value itself. False when a pixel is not
// grey. For the 32-bit formats and RGB888.
bool jpegGreyBlockStrip(const QImage &image, int firstRow, JpegBlockSamples *blocks, int blocksWide);
