#include "app/mainwindow.h"

#include "app/batchregistration.h"

#include "app/mainwindowui.h"
#include "app/summaryline.h"
#include "app/windowsettings.h"
#include "generation/codelistfile.h"
#include "generation/uitext.h"

#include <QDateTime>
#include <QDir>
#include <QDebug>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextDocument>

void MainWindow::on_btn_save_clicked()
{
    const QString text = ui->textBrowser->toPlainText();
    if (text.isEmpty())
        return;
    // In the folder of the last saved list, once there is one; a text file, or any.
    QString suggested = suggestedCodeListPath(QDateTime::currentDateTime());
    if (!m_settings->listFolder().isEmpty())
        suggested = QDir(outputFolder()).filePath(QFileInfo(suggested).fileName());
    const QString path = QFileDialog::getSaveFileName(this, UiText::tr("Save"), suggested,
                                                      UiText::tr("文本文件 (*.txt)") + QStringLiteral(";;")
                                                          + UiText::tr("所有文件 (*.*)"));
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
        return;
    }
    rememberOutputFolder(path);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_batchSummary->say(UiText::tr("列表（%1 行）已保存到 ").arg(ui->textBrowser->document()->blockCount()), absolute,
                        QString(), QFileInfo(absolute).absolutePath());
    if (!recordError.isEmpty())
        QMessageBox::warning(this, UiText::tr("登记册无法使用"), recordError);
}
