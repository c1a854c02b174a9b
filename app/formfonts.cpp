#include "app/formfonts.h"

#include <QFont>
#include <QStringList>

QString formFontFamily()
{
    const QString family = QStringLiteral("Zentavo Form");
    QFont::insertSubstitutions(family, {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Noto Sans CJK SC")});
    return family;
}

qreal formFontSpacing(qreal dpi)
{
    if (dpi <= 96.0)
        return 100.0;
    // Half a percent less, so that rounding to whole pixels never makes a text one pixel wider.
    return qMax(50.0, 100.0 * 96.0 / dpi - 0.5);
}
