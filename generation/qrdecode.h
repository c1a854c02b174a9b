#pragma once

#include <QByteArray>
#include <QImage>

// Reads the QR symbol in an image with ZXing (QR only) and gives the bytes it carries.
struct QrReading
{
    bool found = false;
    QByteArray bytes; // the symbol's raw content, exactly as encoded
};

// How hard decodeQr looks for the symbol.
enum class QrSearch {
    // One upright pass at a fixed threshold: reads every sound label picture at its full size.
    Quick,
    // The quick pass, then ZXing's thorough defaults when it finds nothing.
    Thorough
};

// RGB32 and Format_Grayscale8 images are read as they are, without a copy; other formats go
// through a grey copy.
QrReading decodeQr(const QImage &image, QrSearch search = QrSearch::Thorough);

// Decodes JPEG file bytes with libjpeg straight into grey (Format_Grayscale8): the luminance the
// file stores, without the colour conversion and chroma upsampling a colour decode costs.
// `reduction` 2, 4 or 8 has libjpeg scale the picture down by that factor while decoding (sizes
// round up); 1 is full size, and any other value gives a null image. The image is null as well
// unless the bytes are one whole, undamaged JPEG: libjpeg's warnings (corrupt data, a file cut
// short) count as failures here, where Qt's reader would give a picture with the damaged part
// filled in.
QImage readJpegLuminance(const QByteArray &jpeg, int reduction = 1);
