#include "pictures/textfit.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kCanvasDpi = 96.0;

} // namespace

qreal chosenPointSize(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / kCanvasDpi : QFontInfo(font).pointSizeF();
}

bool labelFontSizeInBounds(const QFont &font)
{
    const qreal points = chosenPointSize(font);
    return points >= kSmallestLabelPointSize && points <= kLargestLabelPointSize;
}

QFont boundedLabelFont(const QFont &font)
{
    if (labelFontSizeInBounds(font))
        return font;
    QFont bounded = font;
    bounded.setPointSizeF(qBound(kSmallestLabelPointSize, chosenPointSize(font), kLargestLabelPointSize));
    return bounded;
}

namespace {

// Where the ink of `text` lies, with its advance `width` as the metrics give it.
QRectF inkRect(const QFontMetricsF &metrics, qreal width, const QSize &box, Qt::Alignment alignment,
               const QString &text)
{
    // QPainter::drawText lays one line out as its advance wide and ascent + descent high, placed
    // in the box by the alignment; the ink lies around the baseline as the glyphs' outlines say.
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

} // namespace

QRectF textInkRect(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                   const QString &text)
{
    const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(device));
    return inkRect(metrics, metrics.horizontalAdvance(text), box, alignment, text);
}

bool textFitsBox(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                 const QString &text)
{
    if (text.isEmpty())
        return true;
    // One set of metrics and one advance for both tests: each measure lays the text out again.
    const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(device));
    const qreal width = metrics.horizontalAdvance(text);
    if (width > box.width())
        return false;
    const QRectF ink = inkRect(metrics, width, box, alignment, text);
    return ink.left() >= 0 && ink.top() >= 0 && ink.right() <= box.width() && ink.bottom() <= box.height();
}

int fittingStartQuarters(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                         const QString &text)
{
    // The chosen size scaled by how much too wide or too high the text is, below the chosen one.
    const qreal chosen = chosenPointSize(font);
    const QRectF ink = textInkRect(font, device, box, alignment, text);
    const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(device));
    const qreal wide = std::max(metrics.horizontalAdvance(text), ink.width());
    qreal scale = 1;
    if (wide > 0)
        scale = std::min(scale, box.width() / wide);
    if (ink.height() > 0)
        scale = std::min(scale, box.height() / ink.height());
    return std::min(int(std::floor(chosen * scale * 4)), int(std::ceil(chosen * 4)) - 1);
}

QFont fittedFont(const QFont &font, const QPaintDevice *device, const QSize &box, Qt::Alignment alignment,
                 const QString &text, bool *fits)
{
    if (fits)
        *fits = true;
    // A size beyond the largest a label text is chosen at (font engines misjudge such sizes) is
    // fitted from the largest one.
    if (chosenPointSize(font) > kLargestLabelPointSize)
        return fittedFont(boundedLabelFont(font), device, box, alignment, text, fits);
    if (textFitsBox(font, device, box, alignment, text))
        return font;
    QFont smaller = font;
    const qreal chosen = chosenPointSize(font);
    if (chosen <= kSmallestLabelPointSize) {
        if (fits)
            *fits = false;
        return font;
    }
    // Sizes in quarter points from the first guess down (fittingStartQuarters). The guess is right
    // or close to it; when it does not fit, the sizes below it are tried at steps that double (1,
    // 2, 4, ... quarter points down) until one fits, and the largest fitting size between that one
    // and the last that did not is found by halving. A text that fits at a size fits at every
    // smaller one, so this finds what stepping down a quarter point at a time would, in a few font
    // look-ups wherever the chosen size starts.
    const int smallest = int(kSmallestLabelPointSize * 4);
    const int guess = fittingStartQuarters(font, device, box, alignment, text);
    const auto fitsAt = [&](int quarters) {
        smaller.setPointSizeF(quarters / 4.0);
        return textFitsBox(smaller, device, box, alignment, text);
    };
    if (guess > smallest) {
        if (fitsAt(guess))
            return smaller;
        int tooBig = guess;     // the smallest size known not to fit
        int fitting = smallest; // a size known to fit, or the smallest (decided below)
        for (int step = 1; guess - step > smallest; step *= 2) {
            if (fitsAt(guess - step)) {
                fitting = guess - step;
                break;
            }
            tooBig = guess - step;
        }
        while (tooBig - fitting > 1) {
            const int middle = fitting + (tooBig - fitting) / 2;
            if (fitsAt(middle))
                fitting = middle;
            else
                tooBig = middle;
        }
        if (fitting > smallest) {
            smaller.setPointSizeF(fitting / 4.0);
            return smaller;
        }
    }
    smaller.setPointSizeF(kSmallestLabelPointSize);
    const bool fitsAtSmallest = textFitsBox(smaller, device, box, alignment, text);
    if (fits)
        *fits = fitsAtSmallest;
    return smaller;
}
