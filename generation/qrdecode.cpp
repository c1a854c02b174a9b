#include "qrdecode.h"

#include <ZXing/ReadBarcode.h>

QrReading decodeQr(const QImage &image)
{
    QrReading reading;
    if (image.isNull())
        return reading;
    // A grey copy keeps one byte per pixel, which ZXing reads without conversion.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                grey.bytesPerLine());
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return reading;
    const ZXing::ByteArray &bytes = result.bytes();
    reading.found = true;
    reading.bytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    return reading;
}
