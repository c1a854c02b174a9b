#include "labels/fittinglabel.h"

#include "pictures/outlinetext.h"
#include "pictures/textfit.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>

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
    const bool fitted = m_fitting && !shown.isEmpty() && !fitsAtFont(shown);
    const QFont font = fitted ? paintFont(shown) : this->font();
    // A large plain text is drawn as it is where its font file has set nothing else (see
    // pictures/outlinetext.h); the rest as QLabel draws it.
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
    const bool outlines = !shown.isEmpty() && plain && isEnabled() && drawnAsOutlines(font, logicalDpiY());
    if (!fitted && !outlines) {
        QLabel::paintEvent(event);
        return;
    }
    // What QLabel paints for a plain text, in the smaller font.
    QPainter painter(this);
    drawFrame(&painter);
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()))
        | (shown.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    if (outlines) {
        drawLabelTextLine(painter, rect(), contentsRect(), font, flags, palette().color(foregroundRole()), shown);
        return;
    }
    painter.setFont(font);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), shown, foregroundRole());
}
