#include "labels/labelfonts.h"

#include <QFont>
#include <QStringList>

void installLabelFontSubstitutes()
{
    // Narrow digits keep "编号:" plus ten digits inside the 281-pixel number labels; the Chinese
    // characters come from the CJK face behind it.
    QFont::insertSubstitutions(QStringLiteral("幼圆"),
                               {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Noto Sans Mono CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("Inziu Iosevka SC"),
                               {QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Liberation Mono")});
    // Arial's metric twin; fontconfig maps it too, this keeps it where fontconfig does not.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}
