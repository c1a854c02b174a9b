/*
 * Handles the start options first, which may end the program with their own status before
 * QApplication exists, then runs the window's event loop.
 */
#include "app/appicon.h"
#include "app/mainwindow.h"
#include "generation/uitranslations.h"
#include "app/startoptions.h"
#include "labels/platformchoice.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    int status = 0;
    if (handleStartOptions(argc, argv, status))
        return status;
    provideRuntimeFolder();
    QApplication a(argc, argv);
    installDesktopTranslations(a);
    a.setWindowIcon(applicationIcon());
    MainWindow w;
    w.show();
    return a.exec();
}
