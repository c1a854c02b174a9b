#include "app/mainwindow.h"

#include "app/recorddialogs.h"

#include "app/mainwindowui.h"
#include "app/summaryline.h"
#include "app/windowsettings.h"
#include "labels/batchoutcome.h"
#include "generation/codelistfile.h"
#include "generation/uitext.h"
#include "registry/registryissuerecord.h"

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
    // A list made without pictures issues its numbers when it is saved.
    RegistryIssueRecord record(m_tuning.registry);
    RecordDialogs dialogs(this, record);
    IssueReservation reservation(m_listNeedsRecord ? &record : nullptr, dialogs);
    IssueRequest request;
    request.settings = m_unrecordedList;
    request.outputFolder = QFileInfo(path).absolutePath();
    if (!IssueReservation::goesOn(reservation.reserve(request, IssueReservation::Choices())))
        return;
    const CodeListWriteResult result = writeCodeList(path, text);
    QString recordError;
    if (m_listNeedsRecord) {
        // A list that could not be saved handed nothing out: recorded as cancelled, without devices.
        BatchOutcome saved;
        saved.end = result.ok ? BatchOutcome::Completed : BatchOutcome::Cancelled;
        recordError = recordNotFinishedMessage(reservation.finish(recordEnd(m_unrecordedList, saved, true)));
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
