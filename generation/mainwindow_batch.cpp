#include "mainwindow.h"

#include <QCloseEvent>

void MainWindow::on_btn_start_clicked() {}
QString MainWindow::pictureRoot() const { return m_pictureRoot; }
void MainWindow::setPictureRoot(const QString &root) { m_pictureRoot = root; }
void MainWindow::setExportThreads(int threads) { m_exportThreads = threads; }
bool MainWindow::isBatchRunning() const { return m_batch != nullptr; }
void MainWindow::closeEvent(QCloseEvent *event) { QMainWindow::closeEvent(event); }
