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

// The largest point size a label text may be chosen at: more than the largest box of a label holds
// (the port number's 280 pixels, drawn at 180 points). Font engines misjudge far larger sizes, and
// a fitting would start far above any size that fits.
constexpr qreal kLargestLabelPointSize = 200.0;

// The point size `font` is chosen at; a pixel size counts as the points it makes at 96 dpi, the
// label canvases' resolution.
qreal chosenPointSize(const QFont &font);
// Whether `font` is chosen at a size from kSmallestLabelPointSize to kLargestLabelPointSize.
bool labelFontSizeInBounds(const QFont &font);
// `font` at the nearest size within those bounds (as it is when it is within them).
QFont boundedLabelFont(const QFont &font);

// Where the ink of `text` lies when drawn into (0, 0, box) with `alignment`.
QRectF textInkRect(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                   const QString &text);

bool textFitsBox(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                 const QString &text);

// Where the fitting of a text that does not fit at `font` starts, in quarter points: the chosen
// size scaled by how much too wide or too high the text is, and below the chosen size.
int fittingStartQuarters(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                         const QString &text);

// `font` when the text fits at it; otherwise the same font at the largest point size in quarter
// points, from fittingStartQuarters down to kSmallestLabelPointSize, at which it fits, found in a
// few steps (font look-ups that grow with the logarithm of the sizes passed over). A font chosen
// above kLargestLabelPointSize is fitted from that size. *fits is false when even the
// smallest size does not fit; the smallest size is returned then.
QFont fittedFont(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                 const QString &text, bool *fits = nullptr);
