/*
 * Paints label pictures in memory and encodes pictures as JPEG bytes. Both label painters start
 * from a white image, share one helper for the symbol and then draw their texts around it.
 */
#include "tests/support/labelpictures.h"

#include "qr/qrsymbol.h"

#include <QBuffer>
#include <QFont>
#include <QImageWriter>
#include <QPainter>

namespace {

QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // QImage leaves new pixels uninitialised, so they must be filled before anything is painted.
    image.fill(Qt::white);
    return image;
}

// The symbol as the QR widget renders itself at `area`: its white box, then the modules, painted
// the same way without a widget, so that the picture tests need no Widgets.
void drawSymbol(QPainter &painter, const QString &code, const QRect &area, QrLevel level = QrLevel::L)
{
    // The translation, clip, pen and brush set below end at restore(), so the caller goes on in
    // whole-picture coordinates.
    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), area.size()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawRect(QRect(QPoint(0, 0), area.size()));
    paintQrSymbol(&painter, QrSymbol::encode(code, level), area.width(), area.height());
    painter.restore();
}

} // namespace

QImage borderlessLabel(const QString &code, const QString &number, QrLevel level)
{
    QImage image = whiteImage(301, 351);
    QPainter painter(&image);
    drawSymbol(painter, code, QRect(10, 10, 280, 280), level);
    painter.setPen(Qt::black);
    painter.setFont(QFont(QStringLiteral("Sans"), 20));
    painter.drawText(QRect(0, 295, 301, 50), Qt::AlignCenter, number);
    return image;
}

QImage framedLabel(const QString &code, const QString &number)
{
    QImage image = whiteImage(631, 401);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(QRect(5, 5, 620, 390));
    // The divider at x = 330 separates the symbol, x 30 to 309, from the texts, which begin at x
    // 340.
    painter.drawLine(330, 5, 330, 395);
    drawSymbol(painter, code, QRect(30, 60, 280, 280));
    // The black pen is back after drawSymbol(); under its NoPen the texts would not show.
    painter.setFont(QFont(QStringLiteral("Sans"), 28));
    painter.drawText(QRect(340, 40, 280, 100), Qt::AlignCenter, QStringLiteral("1"));
    painter.setFont(QFont(QStringLiteral("Sans"), 16));
    painter.drawText(QRect(340, 160, 280, 80), Qt::AlignCenter, QStringLiteral("某某新能源科技有限公司"));
    painter.drawText(QRect(340, 260, 280, 80), Qt::AlignCenter, QStringLiteral("编号:") + number);
    return image;
}

QImage blankLabel()
{
    return whiteImage(301, 351);
}

QByteArray qtJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    // -1 leaves the quality to the JPEG handler's default.
    writer.setQuality(-1);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}
