/*
 * Turns a text into a QR symbol and draws it on screen or into an image file. Encoding happens
 * only in setString, which the constructor and setErrorCorrection go through, so text, level and
 * symbol stay in step. Painting and saving both lay a white ground, then share paintQR.
 */
#include "labels/qrwidget.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <utility>

QRWidget::QRWidget(QWidget *parent)
    : QWidget(parent)
{
    setString(QStringLiteral("Hello QR Code"));
}

void QRWidget::setString(QString text)
{
    codeText = std::move(text);
    // Let go of the old symbol before the encoder allocates the new one.
    symbol = QrSymbol();
    symbol = QrSymbol::encode(codeText, codeLevel);
    update();
}

void QRWidget::setErrorCorrection(QrLevel level)
{
    if (level == codeLevel)
        return;
    codeLevel = level;
    // setString reads codeLevel, so the new level is stored first; the argument is a copy that it
    // can move into codeText.
    setString(codeText);
}

QrLevel QRWidget::errorCorrection() const
{
    return codeLevel;
}

QString QRWidget::string() const
{
    return codeText;
}

int QRWidget::moduleCount() const
{
    return symbol.width();
}

const QrSymbol &QRWidget::qrSymbol() const
{
    return symbol;
}

QSize QRWidget::sizeHint() const
{
    if (symbol.isNull())
        return QSize(50, 50);
    // At least 4 x 4; 21 modules give 84 x 84.
    const int n = symbol.width() > 0 ? symbol.width() : 1;
    return QSize(4 * n, 4 * n);
}

QSize QRWidget::minimumSizeHint() const
{
    if (symbol.isNull())
        return QSize(50, 50);
    const int n = symbol.width();
    return QSize(n, n);
}

void QRWidget::paintEvent(QPaintEvent *)
{
    // Default render hints: no antialiasing, so module edges stay on whole pixels.
    QPainter painter(this);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRect(0, 0, width(), height()));
    if (!symbol.isNull())
        paintQR(&painter, width(), height());
}

void QRWidget::paintQR(QPainter *painter, int width, int height)
{
    paintQrSymbol(painter, symbol, width, height);
}

bool QRWidget::saveImage(const QString &path, int size)
{
    if (size <= 0 || path.isEmpty())
        return false;
    QImage image(size, size, QImage::Format_Mono);
    {
        // The block ends the painter before save reads the image.
        QPainter painter(&image);
        painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
        painter.setPen(Qt::NoPen);
        // A new QImage starts with undefined pixels, so the ground is needed even without symbol.
        painter.drawRect(QRect(0, 0, size, size));
        if (!symbol.isNull())
            paintQR(&painter, size, size);
    }
    return image.save(path);
}
