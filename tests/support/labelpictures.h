#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "qr/qrsymbol.h"

// Label pictures like those the window grabs, their symbol painted as the QR widget paints it.

// 301 x 351 borderless label: the symbol (280 x 280 at 10,10, at the error-correction level) and
// the printed number below it.
QImage borderlessLabel(const QString &code, const QString &number = QStringLiteral("13001465"),
                       QrLevel level = QrLevel::L);

// 631 x 401 framed label: frame lines, the symbol on the left and texts beside it.
QImage framedLabel(const QString &code, const QString &number = QStringLiteral("1300146501"));

// A white picture of the borderless size without any symbol.
QImage blankLabel();

// The bytes Qt's JPEG writer gives for a picture, with the settings the export uses; empty when
// it refuses the picture.
QByteArray qtJpeg(const QImage &image);
