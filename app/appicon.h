#pragma once

#include <QIcon>
#include <QList>

// The hicolor sizes the icon is drawn at (app/icons/hicolor/<size>x<size>/zentavo.png, rendered
// from app/icons/zentavo.svg), which the package installs and the window carries.
QList<int> applicationIconSizes();

// The application's icon from the program's own resources, with one picture per size above, so
// that title bars, task bars and window switchers get a sharp one without the icon theme. The
// window takes it from the application (QApplication::setWindowIcon): it sets none of its own.
QIcon applicationIcon();
