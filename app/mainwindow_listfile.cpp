#include "app/mainwindow.h"

#include "app/batchregistration.h"

#include "app/mainwindowui.h"
#include "generation/codelistfile.h"
#include "generation/uitext.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>

void MainWindow::on_btn_save_clicked()
{
    const QString text = ui->textBrowser->toPlainText();
    if (text.isEmpty())
        return;
    const QString path = QFileDialog::getSaveFileName(this, UiText::tr("Save"),
                                                      suggestedCodeListPath(QDateTime::currentDateTime()),
                                                      UiText::tr("所有文件 (*.*)"));
    if (path.isEmpty())
        return;
    qDebug() << path;
    BatchRegistration registration;
    if (m_listNeedsRecord) {
        BatchSettings settings = m_unrecordedList;
        if (registration.reserve(this, m_tuning.registry, settings, QFileInfo(path).absolutePath(), false)
            == BatchRegistration::Decision::Cancel)
            return;
    }
    const CodeListWriteResult result = writeCodeList(path, text);
    QString recordError;
    if (m_listNeedsRecord) {
        recordError = registration.finishList(m_unrecordedList, result.ok);
        m_listNeedsRecord = !result.ok;
    }
    if (!result.ok) {
        qDebug() << result.message;
        QMessageBox::warning(this, UiText::tr("保存失败"), result.message);
    } else if (!recordError.isEmpty()) {
        QMessageBox::warning(this, UiText::tr("登记册无法使用"), recordError);
    }
}
