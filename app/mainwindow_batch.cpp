#include "app/mainwindow.h"

#include "app/batchrun.h"
#include "app/formsettings.h"
#include "app/recorddialogs.h"

#include "app/mainwindowui.h"
#include "app/summaryline.h"
#include "labels/batchsession.h"
#include "generation/uitext.h"
#include "registry/registryissuerecord.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <utility>

void MainWindow::on_btn_start_clicked()
{
    if (m_batch)
        return;
    BatchRequest request;
    request.settings = formSettings();
    request.options = readLabelOptions(*ui);
    request.tuning = m_tuning;
    request.pictureRoots = pictureRootCandidates();
    // This station's journal: what it made while the record could not be reached goes in at the next
    // batch that reaches it, and a batch the operator makes without the record goes into it.
    RegistryIssueRecord record(m_tuning.registry, JournalUse{true, false, true});
    // A batch that writes pictures issues its numbers when it starts; a list made without pictures
    // issues them when it is saved.
    request.record = request.options.savePictures ? &record : nullptr;
    request.issue.offerFreeStart = true;
    RecordDialogs dialogs(this, record);
    BatchRun run(*this, *ui, *m_batchSummary, dialogs, m_tuning.progressDelayMs);
    request.outputs = {&run};

    BatchSession session(ui->labelCanvases(), request, run);
    run.setSession(&session);
    m_batch = &run;
    const BatchSessionEnd end = session.run();
    m_batch = nullptr;
    switch (end.stage) {
    case BatchSessionEnd::Stage::Refused:
        QMessageBox::warning(this, UiText::tr("无法开始生成"), end.refusal);
        return;
    case BatchSessionEnd::Stage::NotReserved:
        // The operator answered the record's question so, or the free start was taken meanwhile.
        if (end.reservation == IssueReservation::Result::NoFreeStart)
            QMessageBox::warning(this, UiText::tr("编号已发放"),
                                 UiText::tr("从 %1 起已没有 %2 个连续未发放的编号（其他工作站刚刚登记了这些编号）。")
                                     .arg(end.settings.startNumber)
                                     .arg(end.settings.deviceCount));
        return;
    case BatchSessionEnd::Stage::Declined:
        // The operator kept the earlier batch's pictures: nothing was written. A record the
        // question came after keeps the attempt without devices.
        if (!end.recordError.isEmpty())
            QMessageBox::warning(this, UiText::tr("登记册无法使用"), recordNotFinishedMessage(end.recordError));
        return;
    case BatchSessionEnd::Stage::Ran:
        break;
    }
    batchEnded(end, request.options, record.keptInJournal() ? record.journalFile() : QString());
}

void MainWindow::batchEnded(const BatchSessionEnd &end, const LabelOptions &options, const QString &journal)
{
    m_lastOutcome = end.batch;
    showBatchSummary(options.savePictures ? QDir(end.pictureRoot).filePath(QString::fromUtf8("二维码")) : QString(),
                     end.pictureRootFallback, journal);
    if (m_lastOutcome.end == BatchOutcome::Completed) {
        m_hasPrintableBatch = true;
        m_printSettings = end.settings;
        m_printOptions = options;
        batchCompleted(end.settings);
    }
    const bool recorded = options.savePictures && end.settings.deviceCount > 0;
    m_unrecordedList = recorded ? BatchSettings() : end.settings;
    m_listNeedsRecord = !recorded && end.settings.deviceCount > 0;

    if (m_closeAfterBatch) {
        // The window was closed while the batch ran: the batch is cancelled and every picture it
        // wrote is whole; now the window closes as asked.
        m_closeAfterBatch = false;
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    switch (m_lastOutcome.end) {
    case BatchOutcome::Completed:
        break;
    case BatchOutcome::Cancelled:
        QMessageBox::information(this, UiText::tr("已取消"), m_lastOutcome.message);
        break;
    case BatchOutcome::Failed:
        QMessageBox::warning(this, UiText::tr("生成失败"), m_lastOutcome.message);
        break;
    }
    if (!end.recordError.isEmpty())
        QMessageBox::warning(this, UiText::tr("登记册无法使用"), recordNotFinishedMessage(end.recordError));
}

BatchSettings MainWindow::formSettings() const
{
    BatchSettings settings = readBatchSettings(*ui);
    // The menu's choice, beside the form's fields.
    settings.errorCorrection = m_errorCorrection;
    return settings;
}

void MainWindow::setBatchTuning(BatchTuning tuning)
{
    m_tuning = std::move(tuning);
}

bool MainWindow::isBatchRunning() const
{
    return m_batch && m_batch->running();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_batch && m_batch->running()) {
        m_closeAfterBatch = true;
        m_batch->cancel();
        event->ignore();
        return;
    }
    saveSettings();
    QMainWindow::closeEvent(event);
}
