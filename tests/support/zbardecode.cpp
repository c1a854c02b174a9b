/*
 * Reads QR codes out of an image with zbar. The image becomes packed 8-bit grey pixels, one scan
 * collects the bytes of the symbols found, and decodeWithZbar() reduces that list to its first
 * entry.
 */
#include "tests/support/zbardecode.h"

#include <zbar.h>

using namespace zbar;

QList<QByteArray> zbarSymbols(const QImage &image)
{
    QList<QByteArray> symbols;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return symbols;
    // zbar wants the rows packed tightly.
    QByteArray pixels;
    // QImage pads each row to a multiple of four bytes: a row 21 pixels wide takes 24, and copying
    // only the width drops the last 3.
    pixels.reserve(grey.width() * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());

    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    // ZBAR_NONE addresses all symbologies, so this must come before QR codes are switched on.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // The bytes as they are in the symbol, not reinterpreted as some text encoding.
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t *zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, unsigned(grey.width()), unsigned(grey.height()));
    // With no cleanup handler zbar does not free the pixels; the buffer must outlive zimage.
    zbar_image_set_data(zimage, pixels.constData(), size_t(pixels.size()), nullptr);
    if (zbar_scan_image(scanner, zimage) > 0) {
        for (const zbar_symbol_t *s = zbar_image_first_symbol(zimage); s; s = zbar_symbol_next(s))
            symbols << QByteArray(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)));
    }
    zbar_image_destroy(zimage);
    zbar_image_scanner_destroy(scanner);
    return symbols;
}

ZbarReading decodeWithZbar(const QImage &image)
{
    ZbarReading reading;
    const QList<QByteArray> symbols = zbarSymbols(image);
    if (!symbols.isEmpty()) {
        reading.found = true;
        reading.bytes = symbols.first();
    }
    return reading;
}
