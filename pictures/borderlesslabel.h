#pragma once

#include "qr/qrsymbol.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// What the borderless label's picture is made of: a white canvas, the QR symbol in its square and
// the printed number in its label's font. Taken from the label's widgets when a batch starts, it
// lets a worker thread paint the same picture the canvas grab gives, without widgets.
struct BorderlessLabelLayout
{
    QSize canvasSize;
    QRect symbolRect;
    QRect numberRect;
    QFont numberFont;
    Qt::Alignment numberAlignment;
    QColor numberColor;
    // 编号大小自适应: a number wider than its label is painted in a smaller font (see textfit.h).
    bool fitNumber = false;
    // The canvas paints its texts at its screen's resolution; the grab's picture carries its own
    // (written into the JPG's header). Both are kept so that the two pictures agree.
    int paintDpiX = 96;
    int paintDpiY = 96;
    int fileDotsPerMeterX = 0; // 0: the picture's default
    int fileDotsPerMeterY = 0;
};

// The picture of the borderless label showing symbol and number text; safe on any thread.
QImage paintBorderlessLabel(const BorderlessLabelLayout &layout, const QrSymbol &symbol, const QString &number);
