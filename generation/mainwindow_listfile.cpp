#include "mainwindow.h"

void MainWindow::on_btn_save_clicked() {}
