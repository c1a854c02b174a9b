#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QString>

// A picture encoded as JPEG, or why it could not be.
struct JpegEncoding
{
    QByteArray bytes;                                                  // the whole file; empty on failure
    QImageWriter::ImageWriterError error = QImageWriter::UnknownError; // when bytes is empty
    QString errorString;                                               // the encoder's own words, untranslated

    bool isEncoded() const { return !bytes.isEmpty(); }
};

// Encodes `image` as a JPEG file at Qt's default quality, byte for byte what Qt's JPEG writer
// makes of it (QImageWriter with format "JPG" and quality -1, as QPixmap::save(path, "JPG") uses).
//
// The writer unpacks every pixel of a 32-bit picture into a row buffer, one row per libjpeg call,
// and looks its plug-in up again for every picture. Here libjpeg reads the picture's own rows, all in one call, with the settings the
// writer gives it: the same colour conversion of the same bytes, so the same file. That is done
// for RGB32, ARGB32 and premultiplied ARGB32 pictures (whose alpha the writer ignores too) and
// RGB888 ones, without text or colour space; any other picture goes through Qt's writer itself.
JpegEncoding encodeJpeg(const QImage &image);
