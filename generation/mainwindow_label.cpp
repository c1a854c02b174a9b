#include "mainwindow.h"

void MainWindow::showLabel(QString, QString, int) {}
void MainWindow::showLabelHex(QString, QString, int) {}
