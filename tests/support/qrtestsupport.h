#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

// Texts and images shared by the QR tests.

// Lower-case letters only: every byte lands in an 8-bit segment, so the byte count alone
// decides the version (level L: up to 17 bytes version 1, 32 version 2, 78 version 4,
// 2953 version 40).
inline QString lowerCaseText(int bytes)
{
    QString text;
    text.reserve(bytes);
    for (int i = 0; i < bytes; ++i)
        text.append(QChar('a' + i % 26));
    return text;
}

// A copy of image centred on a white ground with margin pixels on every side: the quiet zone
// a reader needs and the widget leaves out.
inline QImage withQuietZone(const QImage &image, int margin)
{
    QImage framed(image.width() + 2 * margin, image.height() + 2 * margin, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(margin, margin, image);
    return framed;
}

// Whether every pixel of image is pure white.
inline bool isAllWhite(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}
