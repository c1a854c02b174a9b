#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// A second QR decoder beside the read-back's: zbar, as a scanner app or a handheld reader sees
// the picture. Reads the image converted to grey, at its full size, QR codes only.
struct ZbarReading
{
    bool found = false;
    QByteArray bytes; // the first QR symbol's content, as zbar gives it (binary, not converted)
};

ZbarReading decodeWithZbar(const QImage &image);

// Every QR symbol zbar finds in the image (a page of labels), their contents in no particular
// order.
QList<QByteArray> zbarSymbols(const QImage &image);
