#include "pictures/textfit.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

QRectF textInkRect(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                   const QString &text)
{
    // QPainter::drawText lays one line out as its advance wide and ascent + descent high, placed
    // in the box by the alignment; the ink lies around the baseline as the glyphs' outlines say.
    const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(device));
    const qreal width = metrics.horizontalAdvance(text);
    const qreal height = metrics.ascent() + metrics.descent();
    qreal x = 0;
    if (alignment & Qt::AlignHCenter)
        x = (box.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        x = box.width() - width;
    qreal y = 0;
    if (alignment & Qt::AlignVCenter)
        y = (box.height() - height) / 2;
    else if (alignment & Qt::AlignBottom)
        y = box.height() - height;
    return metrics.tightBoundingRect(text).translated(x, y + metrics.ascent());
}

bool textFitsBox(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                 const QString &text)
{
    if (text.isEmpty())
        return true;
    const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(device));
    if (metrics.horizontalAdvance(text) > box.width())
        return false;
    const QRectF ink = textInkRect(font, device, box, alignment, text);
    return ink.left() >= 0 && ink.top() >= 0 && ink.right() <= box.width() && ink.bottom() <= box.height();
}

QFont fittedFont(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                 const QString &text, bool *fits)
{
    if (fits)
        *fits = true;
    if (textFitsBox(font, device, box, alignment, text))
        return font;
    QFont smaller = font;
    const qreal chosen = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    if (chosen <= kSmallestLabelPointSize) {
        if (fits)
            *fits = false;
        return font;
    }
    // Sizes in quarter points from just below the chosen one: the first guess scales by how much
    // too wide or too high the text is, then it steps down until the text fits.
    const QRectF ink = textInkRect(font, device, box, alignment, text);
    const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(device));
    const qreal wide = std::max(metrics.horizontalAdvance(text), ink.width());
    qreal scale = 1;
    if (wide > 0)
        scale = std::min(scale, box.width() / wide);
    if (ink.height() > 0)
        scale = std::min(scale, box.height() / ink.height());
    int quarters = int(std::floor(chosen * scale * 4));
    quarters = std::min(quarters, int(std::ceil(chosen * 4)) - 1);
    const int smallest = int(kSmallestLabelPointSize * 4);
    for (; quarters > smallest; --quarters) {
        smaller.setPointSizeF(quarters / 4.0);
        if (textFitsBox(smaller, device, box, alignment, text))
            return smaller;
    }
    smaller.setPointSizeF(kSmallestLabelPointSize);
    const bool fitsAtSmallest = textFitsBox(smaller, device, box, alignment, text);
    if (fits)
        *fits = fitsAtSmallest;
    return smaller;
}
