/*
 * Saves the text shown in the browser to a file the operator picks, and reports a failed write in
 * a warning box.
 */
#include "mainwindow.h"

#include "codelistfile.h"
#include "mainwindowui.h"

#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QMessageBox>
#include <QTextBrowser>

void MainWindow::on_btn_save_clicked()
{
    const QString text = ui->textBrowser->toPlainText();
    // With nothing to save, no dialog opens.
    if (text.isEmpty())
        return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save"),
                                                      suggestedCodeListPath(QDateTime::currentDateTime()),
                                                      tr("所有文件 (*.*)"));
    // A cancelled dialog gives an empty path, so nothing is written.
    if (path.isEmpty())
        return;
    qDebug() << path;
    const CodeListWriteResult result = writeCodeList(path, text);
    if (!result.ok) {
        qDebug() << result.message;
        QMessageBox::warning(this, tr("保存失败"), result.message);
    }
}
