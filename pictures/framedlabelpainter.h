#pragma once

#include "qr/qrsymbol.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

// One text of a label picture: where it stands and how it is set, as its label widget shows it.
struct LabelTextPart
{
    QRect rect;
    QFont font;
    Qt::Alignment alignment = Qt::AlignCenter;
    QColor color = Qt::black;
    bool fit = false; // a text wider than its label is painted in a smaller font (see textfit.h)
};

// What the framed label's picture is made of, taken from its canvas when a batch starts: the
// canvas grabbed once (the frame lines, the company name and the white around them, which every
// label shares) and the three parts that change per label, each of which covers its whole rect
// with white before it paints: the QR symbol, the port number and the printed number. It lets a
// worker thread paint the picture the canvas grab gives, without widgets.
struct FramedLabelLayout
{
    QImage ground; // the canvas's grab; what it shows in the three parts' rects does not matter
    QRect symbolRect;
    LabelTextPart port;
    LabelTextPart number;
    // The canvas paints its texts at its screen's resolution; the grab's picture carries its own.
    int paintDpiX = 96;
    int paintDpiY = 96;
    int fileDotsPerMeterX = 0; // 0: the ground's
    int fileDotsPerMeterY = 0;
};

// The picture of the framed label showing symbol, port number and printed number; safe on any
// thread. The pixels are those of the thread's previous picture when nothing holds on to it any
// more (only the three rects are painted again), so a picture must not be kept past its file's
// write, as the export pool does not.
QImage paintFramedLabel(const FramedLabelLayout &layout, const QrSymbol &symbol, const QString &port,
                        const QString &number);

// Paints `text` into `part.rect` of `picture` as a label widget with that font, alignment and
// colour shows it, clipped to the rect.
class QPainter;
void paintLabelText(QPainter &painter, const QImage &picture, const LabelTextPart &part, const QString &text);
