#include "app/formfonts.h"

#include <QFont>
#include <QStringList>

QString formFontFamily()
{
    const QString family = QStringLiteral("Zentavo Form");
    QFont::insertSubstitutions(family, {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Noto Sans CJK SC")});
    return family;
}
