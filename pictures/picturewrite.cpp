#include "pictures/picturewrite.h"

#include "pictures/wholefile.h"

#include "generation/uitext.h"

namespace {

LabelExportFailure writeFailure(const QString &path, const QString &reason, const QString &systemError)
{
    LabelExportFailure failure;
    failure.kind = LabelExportFailure::WriteFailed;
    failure.path = path;
    failure.reason = reason;
    failure.systemError = systemError;
    return failure;
}

} // namespace

LabelExportFailure writePicture(LabelJpegEncoder &encoder, const QImage &image, const QString &path, QByteArray *bytes)
{
    // Encoded first, so that a picture that cannot be encoded leaves no file behind at all.
    const JpegEncoding jpeg = encoder.encode(image);
    if (!jpeg.isEncoded()) {
        if (jpeg.error == QImageWriter::UnsupportedFormatError)
            return writeFailure(path, UiText::tr("没有可用的 JPG 图片编码器"), jpeg.errorString);
        // The only picture without pixels is the one a worker cannot paint: its code text fits
        // no QR symbol.
        if (jpeg.error == QImageWriter::InvalidImageError)
            return writeFailure(path, UiText::tr("代码文本太长，二维码无法容纳，这张标签没有图片"), jpeg.errorString);
        return writeFailure(path, UiText::tr("图片无法编码为 JPG"), jpeg.errorString);
    }

    const WholeFileWrite written = writeWholeFile(path, jpeg.bytes);
    if (!written.isDone())
        return writeFailure(path, writeFailureReason(path, written.failedAt), written.systemError);
    *bytes = jpeg.bytes;
    return {};
}
