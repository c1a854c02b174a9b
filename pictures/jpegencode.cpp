#include "pictures/jpegencode.h"

#include "pictures/jpegerrors.h"

#include <QBuffer>
#include <QColorSpace>
#include <QSysInfo>
#include <QtGlobal>

#include <cstdlib>
#include <limits>
#include <vector>

#include <jerror.h> // after jpeglib.h, which it needs

namespace {

constexpr int defaultQuality = 75; // what Qt's writer takes for quality -1

bool encodesDirectly(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
        break;
    default:
        return false;
    }
    // The writer adds comment and colour-profile markers for these.
    return image.textKeys().isEmpty() && !image.colorSpace().isValid();
}

JpegEncoding throughQtsWriter(const QImage &image)
{
    JpegEncoding encoding;
    QBuffer buffer(&encoding.bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setQuality(-1);
    if (!writer.write(image)) {
        encoding.bytes.clear();
        encoding.error = writer.error();
        encoding.errorString = writer.errorString();
    }
    return encoding;
}

// Where libjpeg puts the file: one malloc'ed buffer, grown as needed, that belongs to this struct
// (not to libjpeg) on every path out, a jump included.
struct MemoryDestination
{
    jpeg_destination_mgr manager;
    unsigned char *buffer = nullptr;
    size_t capacity = 0;
    size_t size = 0; // set once the encoding ends

    ~MemoryDestination() { std::free(buffer); }
};

void startDestination(j_compress_ptr)
{
}

// Called when the buffer is full: libjpeg's own memory destination frees its first buffer here
// while the caller still points to it, which is no use after an error.
boolean growDestination(j_compress_ptr cinfo)
{
    auto *destination = reinterpret_cast<MemoryDestination *>(cinfo->dest);
    const size_t grown = destination->capacity * 2;
    auto *buffer = static_cast<unsigned char *>(std::realloc(destination->buffer, grown));
    if (!buffer)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    destination->manager.next_output_byte = buffer + destination->capacity;
    destination->manager.free_in_buffer = grown - destination->capacity;
    destination->buffer = buffer;
    destination->capacity = grown;
    return TRUE;
}

void endDestination(j_compress_ptr cinfo)
{
    auto *destination = reinterpret_cast<MemoryDestination *>(cinfo->dest);
    destination->size = destination->capacity - destination->manager.free_in_buffer;
}

// The density the writer stores: whole dots per inch where the picture's resolution is nearer to
// that than to whole dots per centimetre.
void setDensity(jpeg_compress_struct *cinfo, const QImage &image)
{
    const int xDpm = image.dotsPerMeterX();
    const int yDpm = image.dotsPerMeterY();
    const qreal diffInch =
        qAbs(xDpm * 2.54 / 100. - qRound(xDpm * 2.54 / 100.)) + qAbs(yDpm * 2.54 / 100. - qRound(yDpm * 2.54 / 100.));
    const qreal diffCm = (qAbs(xDpm / 100. - qRound(xDpm / 100.)) + qAbs(yDpm / 100. - qRound(yDpm / 100.))) * 2.54;
    if (diffInch < diffCm) {
        cinfo->density_unit = 1; // dots per inch
        cinfo->X_density = UINT16(qRound(xDpm * 2.54 / 100.));
        cinfo->Y_density = UINT16(qRound(yDpm * 2.54 / 100.));
    } else {
        cinfo->density_unit = 2; // dots per centimetre
        cinfo->X_density = UINT16((xDpm + 50) / 100);
        cinfo->Y_density = UINT16((yDpm + 50) / 100);
    }
}

// The encoding itself, kept apart so that no C++ object with a destructor lives in the frame that
// a libjpeg error jumps back into.
bool encode(jpeg_compress_struct *cinfo, JpegErrors *errors, const QImage &image, JSAMPROW *rows,
            MemoryDestination *destination)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_compress(cinfo);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = destination->capacity;
    destination->manager.init_destination = startDestination;
    destination->manager.empty_output_buffer = growDestination;
    destination->manager.term_destination = endDestination;
    cinfo->dest = &destination->manager;
    cinfo->image_width = JDIMENSION(image.width());
    cinfo->image_height = JDIMENSION(image.height());
    if (image.format() == QImage::Format_RGB888) {
        cinfo->input_components = 3;
        cinfo->in_color_space = JCS_RGB;
    } else {
        // A 32-bit pixel is 0xAARRGGBB in the machine's byte order; the alpha byte is skipped.
        cinfo->input_components = 4;
        cinfo->in_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    }
    jpeg_set_defaults(cinfo);
    setDensity(cinfo, image);
    jpeg_set_quality(cinfo, defaultQuality, TRUE /* baseline quantisation tables */);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height)
        jpeg_write_scanlines(cinfo, rows + cinfo->next_scanline, cinfo->image_height - cinfo->next_scanline);
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

JpegEncoding encodeJpeg(const QImage &image)
{
    if (image.isNull() || !encodesDirectly(image))
        return throughQtsWriter(image); // which also says what a null picture is

    std::vector<JSAMPROW> rows(size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows[size_t(y)] = const_cast<JSAMPROW>(image.constScanLine(y)); // libjpeg only reads them

    jpeg_compress_struct cinfo{}; // zeroed: safe to destroy even if creating it fails
    JpegErrors errors;
    cinfo.err = errors.manage();

    // A label of 301 x 351 pixels takes some 26 KB: half a byte per pixel is room for most
    // pictures without growing.
    MemoryDestination destination;
    destination.capacity = size_t(image.width()) * size_t(image.height()) / 2 + 4096;
    destination.buffer = static_cast<unsigned char *>(std::malloc(destination.capacity));
    JpegEncoding encoding;
    if (!destination.buffer) {
        encoding.errorString = QStringLiteral("Out of memory");
        return encoding;
    }
    const bool encoded = encode(&cinfo, &errors, image, rows.data(), &destination);
    jpeg_destroy_compress(&cinfo);

    if (encoded && destination.size > 0 && destination.size <= size_t(std::numeric_limits<int>::max()))
        encoding.bytes = QByteArray(reinterpret_cast<const char *>(destination.buffer), int(destination.size));
    else
        encoding.errorString = QString::fromLocal8Bit(errors.message);
    return encoding;
}
