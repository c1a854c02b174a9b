#include "app/mainwindow.h"

#include "app/mainwindowui.h"
#include "generation/codelistfile.h"
#include "generation/windowtext.h"

#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>

void MainWindow::on_btn_save_clicked()
{
    const QString text = ui->textBrowser->toPlainText();
    if (text.isEmpty())
        return;
    const QString path = QFileDialog::getSaveFileName(this, WindowText::tr("Save"),
                                                      suggestedCodeListPath(QDateTime::currentDateTime()),
                                                      WindowText::tr("所有文件 (*.*)"));
    if (path.isEmpty())
        return;
    qDebug() << path;
    const CodeListWriteResult result = writeCodeList(path, text);
    if (!result.ok) {
        qDebug() << result.message;
        QMessageBox::warning(this, WindowText::tr("保存失败"), result.message);
    }
}
