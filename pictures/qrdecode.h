#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

// Reads the QR symbol in an image with ZXing (QR only) and gives the bytes it carries.
struct QrReading
{
    bool found = false;
    QByteArray bytes; // the symbol's raw content, exactly as encoded
    QString level;    // its error-correction level as its format bits name it: "L", "M", "Q" or "H"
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

// Reads a symbol that stands alone in `area` of the image, white around it: ZXing's pure mode,
// which takes the bounds of the dark pixels for the symbol's and skips the search for its finder
// patterns, which a label picture spares it. Anything else dark in the area, or a symbol
// reaching out of it, makes the read fail; so does an area outside the image (it is clipped to
// the image first).
QrReading decodeQrAlone(const QImage &image, const QRect &area);

// Decodes JPEG file bytes with libjpeg straight into grey (Format_Grayscale8): the luminance the
// file stores, without the colour conversion and chroma upsampling a colour decode costs.
// `reduction` 2, 4 or 8 has libjpeg scale the picture down by that factor while decoding (sizes
// round up); 1 is full size, and any other value gives a null image. The image is null as well
// unless the bytes are one whole, undamaged JPEG: libjpeg's warnings (corrupt data, a file cut
// short) count as failures here, where Qt's reader would give a picture with the damaged part
// filled in.
QImage readJpegLuminance(const QByteArray &jpeg, int reduction = 1);

// The same for the top of the picture only: the rows that hold the first `fullRows` rows of the
// full-size picture (at `reduction`, that many divided by it and rounded up; all of them when the
// picture is shorter), the same pixels as readJpegLuminance gives for them. The rest of the file
// is not read, so damage there goes unseen: only bytes that are known to be whole otherwise
// belong here. Null for a negative `fullRows`, and as readJpegLuminance.
QImage readJpegLuminanceTop(const QByteArray &jpeg, int reduction, int fullRows);
