#include "mainwindow.h"
#include "translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication a(argc, argv);
    installDesktopTranslations(a);
    MainWindow w;
    w.show();
    return a.exec();
}
