#include "labels/fittinglabel.h"

#include "pictures/textfit.h"

#include <QPainter>
#include <QStyle>

void FittingLabel::setFitting(bool on)
{
    if (m_fitting == on)
        return;
    m_fitting = on;
    update();
}

bool FittingLabel::fitsAtFont(const QString &text) const
{
    return textFitsBox(font(), this, contentsRect().size(), alignment(), text);
}

QFont FittingLabel::paintFont(const QString &text, bool *fits) const
{
    if (!m_fitting) {
        if (fits)
            *fits = fitsAtFont(text);
        return font();
    }
    return fittedFont(font(), this, contentsRect().size(), alignment(), text, fits);
}

void FittingLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = text();
    if (!m_fitting || shown.isEmpty() || fitsAtFont(shown)) {
        QLabel::paintEvent(event);
        return;
    }
    // What QLabel paints for a plain text, in the smaller font.
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(paintFont(shown));
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()))
        | (shown.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), shown, foregroundRole());
}
