#pragma once

#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

class QPaintDevice;

// Whether a one-line text reads in full in its label: drawn as QPainter::drawText draws it into a
// box of `box` with `alignment`, its advance fits the box's width and its ink lies inside the box.
// The font is measured on `device` (its resolution sets the pixel size of a point size).

// The smallest point size a text is shrunk to; below it a label no longer reads.
constexpr qreal kSmallestLabelPointSize = 6.0;

// Where the ink of `text` lies when drawn into (0, 0, box) with `alignment`.
QRectF textInkRect(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                   const QString &text);

bool textFitsBox(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                 const QString &text);

// `font` when the text fits at it; otherwise the same font at the largest smaller point size (in
// quarter points, down to kSmallestLabelPointSize) at which it fits. *fits is false when even the
// smallest size does not fit; the smallest size is returned then.
QFont fittedFont(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                 const QString &text, bool *fits = nullptr);
