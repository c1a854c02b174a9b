#include "pictures/qrdecode.h"

#include "pictures/jpegerrors.h"

#include <QSysInfo>

// Only the raw bytes and the level of a result are read; the UTF-8 text interface keeps ZXing 1.4 quiet.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace {

enum class Pass {
    Quick,    // one upright pass over the whole picture
    Thorough, // ZXing's defaults
    Alone     // pure mode: the view holds the symbol and white only
};

ZXing::Result read(const ZXing::ImageView &view, Pass pass)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // Pure mode only where the caller says the symbol stands alone: beside it, the labels have
    // texts, and the framed one has lines.
    hints.setIsPure(pass == Pass::Alone);
    if (pass != Pass::Thorough) {
        // Label pictures are black modules on white, painted without antialiasing, so a fixed
        // threshold separates them; one upright full-size pass finds the symbol.
        hints.setBinarizer(ZXing::Binarizer::FixedThreshold);
        hints.setTryHarder(false);
        hints.setTryRotate(false);
        hints.setTryDownscale(false);
    }
    return ZXing::ReadBarcode(view, hints);
}

// Level -1 is a warning: data that libjpeg could skip or patch over (corrupt entropy data, a
// missing end, extraneous bytes). None of them occurs in a file a JPEG writer just produced, so
// each one fails the decode. Trace messages (levels 0 and up) are ignored.
void onJpegMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        JpegErrors::fail(cinfo);
}

// The decode itself, kept apart so that no C++ object with a destructor lives in the frame that
// a libjpeg error jumps back into. `image` belongs to the caller. With `fullRows` < 0 every row
// is decoded and the file read to its end; otherwise only the rows that hold the first
// `fullRows` rows of the full-size picture, and the rest of the file is left unread.
bool decodeGrey(jpeg_decompress_struct *cinfo, JpegErrors *errors, const QByteArray &jpeg, int reduction, int fullRows,
                QImage *image)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(cinfo);
    // jpeg_mem_src refuses an empty buffer with an error, which lands above.
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // From YCbCr, grey output is the Y plane as stored: libjpeg skips the chroma planes' inverse
    // DCT, their upsampling and the colour conversion.
    cinfo->out_color_space = JCS_GRAYSCALE;
    cinfo->scale_num = 1;
    cinfo->scale_denom = static_cast<unsigned int>(reduction);
    jpeg_start_decompress(cinfo);

    int rows = int(cinfo->output_height);
    if (fullRows >= 0)
        rows = qMin(rows, (fullRows + reduction - 1) / reduction);
    *image = QImage(int(cinfo->output_width), rows, QImage::Format_Grayscale8);
    if (image->isNull())
        return false;
    while (int(cinfo->output_scanline) < rows) {
        JSAMPROW row = image->scanLine(int(cinfo->output_scanline));
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    if (fullRows >= 0)
        jpeg_abort_decompress(cinfo);
    else
        jpeg_finish_decompress(cinfo); // reads on to the end marker, so damage after the last row fails as well
    return true;
}

QImage decodeLuminance(const QByteArray &jpeg, int reduction, int fullRows)
{
    if (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8)
        return QImage();

    jpeg_decompress_struct cinfo{}; // zeroed: safe to destroy even if creating it fails
    JpegErrors errors;
    cinfo.err = errors.manage();
    errors.manager.emit_message = onJpegMessage;

    QImage image;
    if (!decodeGrey(&cinfo, &errors, jpeg, reduction, fullRows, &image))
        image = QImage();
    jpeg_destroy_decompress(&cinfo);
    return image;
}

} // namespace

QImage readJpegLuminance(const QByteArray &jpeg, int reduction)
{
    return decodeLuminance(jpeg, reduction, -1);
}

QImage readJpegLuminanceTop(const QByteArray &jpeg, int reduction, int fullRows)
{
    if (fullRows < 0)
        return QImage();
    return decodeLuminance(jpeg, reduction, fullRows);
}

namespace {

// The pixels ZXing is given: RGB32 (what a grabbed label and Qt's JPEG reader give) and grey
// pictures (what readJpegLuminance gives) as they are; other formats through a grey copy, kept in
// `grey`. Qt's own conversion spreads large images over its thread pool, which only costs time
// while the export workers keep every core busy.
ZXing::ImageView viewOf(const QImage &image, QImage &grey)
{
    ZXing::ImageFormat format = ZXing::ImageFormat::Lum;
    const QImage *pixels = &image;
    if (image.format() == QImage::Format_RGB32) {
        format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ZXing::ImageFormat::BGRX : ZXing::ImageFormat::XRGB;
    } else if (image.format() != QImage::Format_Grayscale8) {
        grey = image.convertToFormat(QImage::Format_Grayscale8);
        pixels = &grey;
    }
    return ZXing::ImageView(pixels->constBits(), pixels->width(), pixels->height(), format, pixels->bytesPerLine());
}

QrReading readingOf(const ZXing::Result &result)
{
    QrReading reading;
    if (!result.isValid())
        return reading;
    const ZXing::ByteArray &bytes = result.bytes();
    reading.found = true;
    reading.bytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    reading.level = QString::fromStdString(result.ecLevel());
    return reading;
}

} // namespace

QrReading decodeQr(const QImage &image, QrSearch search)
{
    if (image.isNull())
        return QrReading();
    QImage grey;
    const ZXing::ImageView view = viewOf(image, grey);

    // The quick pass reads every sound label; in a thorough search ZXing's defaults are the
    // fallback, so a picture is only called unreadable when they fail as well.
    ZXing::Result result = read(view, Pass::Quick);
    if (!result.isValid() && search == QrSearch::Thorough)
        result = read(view, Pass::Thorough);
    return readingOf(result);
}

QrReading decodeQrAlone(const QImage &image, const QRect &area)
{
    const QRect inside = area.intersected(image.rect());
    if (image.isNull() || inside.isEmpty())
        return QrReading();
    QImage grey;
    const ZXing::ImageView view = viewOf(image, grey).cropped(inside.x(), inside.y(), inside.width(), inside.height());
    return readingOf(read(view, Pass::Alone));
}
