#include "qrdecode.h"

#include <QSysInfo>

#include <ZXing/ReadBarcode.h>

namespace {

ZXing::Result read(const ZXing::ImageView &view, bool quick)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    if (quick) {
        // Label pictures are black modules on white, painted without antialiasing, so a fixed
        // threshold separates them; one upright full-size pass finds the symbol. Never isPure: the
        // framed label has texts and lines beside the symbol.
        hints.setBinarizer(ZXing::Binarizer::FixedThreshold);
        hints.setTryHarder(false);
        hints.setTryRotate(false);
        hints.setTryDownscale(false);
    }
    return ZXing::ReadBarcode(view, hints);
}

} // namespace

QrReading decodeQr(const QImage &image)
{
    QrReading reading;
    if (image.isNull())
        return reading;

    // RGB32 (what a grabbed label and a JPEG read back give) and grey pictures are handed to ZXing
    // as they are; other formats go through a grey copy. Qt's own conversion spreads large images
    // over its thread pool, which only costs time while the export workers keep every core busy.
    QImage grey;
    ZXing::ImageFormat format = ZXing::ImageFormat::Lum;
    const QImage *pixels = &image;
    if (image.format() == QImage::Format_RGB32) {
        format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ZXing::ImageFormat::BGRX
                                                               : ZXing::ImageFormat::XRGB;
    } else if (image.format() != QImage::Format_Grayscale8) {
        grey = image.convertToFormat(QImage::Format_Grayscale8);
        pixels = &grey;
    }
    const ZXing::ImageView view(pixels->constBits(), pixels->width(), pixels->height(), format,
                                pixels->bytesPerLine());

    // The quick pass reads every sound label; ZXing's thorough defaults are the fallback, so a
    // picture is only called unreadable when the thorough pass fails as well.
    ZXing::Result result = read(view, true);
    if (!result.isValid())
        result = read(view, false);
    if (!result.isValid())
        return reading;
    const ZXing::ByteArray &bytes = result.bytes();
    reading.found = true;
    reading.bytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    return reading;
}
