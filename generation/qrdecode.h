#pragma once

#include <QByteArray>
#include <QImage>

// Reads the QR symbol in an image with ZXing (QR only) and gives the bytes it carries.
struct QrReading
{
    bool found = false;
    QByteArray bytes; // the symbol's raw content, exactly as encoded
};

QrReading decodeQr(const QImage &image);
