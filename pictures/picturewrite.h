#pragma once

#include "pictures/labelexportfailure.h"
#include "pictures/labeljpegencoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Writes `image` as JPEG (by the worker's `encoder`) at `path`, where it appears only once every byte is written (see
// writeWholeFile); `bytes` gets what was written. Unlike QSaveFile, nothing is synced to disk per file, which would cost more
// than the encoding itself on a long batch (the pictures are written like any other file, as
// QPixmap::save would).
LabelExportFailure writePicture(LabelJpegEncoder &encoder, const QImage &image, const QString &path, QByteArray *bytes);
