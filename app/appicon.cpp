#include "app/appicon.h"

#include <QString>

QList<int> applicationIconSizes()
{
    return {16, 22, 24, 32, 48, 64, 72, 128, 256, 512};
}

QIcon applicationIcon()
{
    // The resources are linked in with the window's static library: they register on first use.
    Q_INIT_RESOURCE(icons);
    QIcon icon;
    for (int size : applicationIconSizes())
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/zentavo.png").arg(size), QSize(size, size));
    return icon;
}
