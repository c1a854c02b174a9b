#include "app/mainwindow.h"

#include "batchregistration.h"
#include "batchrun.h"
#include "formsettings.h"

#include "app/mainwindowui.h"
#include "generation/labels/batchrefusals.h"
#include "generation/windowtext.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>

#include <utility>

void MainWindow::on_btn_start_clicked()
{
    if (m_batch)
        return;
    BatchSettings settings = readBatchSettings(*ui);
    const LabelOptions options = readLabelOptions(*ui);

    const QString refusal = labelBatchRefusal(settings, options);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, WindowText::tr("无法开始生成"), refusal);
        return;
    }

    // A batch that writes pictures issues its numbers when it starts; a list made without pictures
    // issues them when it is saved.
    BatchRegistration registration;
    const bool recorded = options.savePictures && settings.deviceCount > 0;
    if (recorded) {
        if (registration.reserve(this, m_tuning.registry, settings, m_tuning.pictureRootInUse(), true)
            == BatchRegistration::Decision::Cancel)
            return;
        ui->spin_start_value->setValue(settings.startNumber);
    }

    BatchRun run(*this, *ui->textBrowser, ui->labelCanvases(), settings, options, m_tuning);
    m_batch = &run;
    m_lastOutcome = run.run();
    m_batch = nullptr;
    if (m_lastOutcome.end == BatchOutcome::Completed) {
        m_hasPrintableBatch = true;
        m_printSettings = settings;
        m_printOptions = options;
    }
    m_unrecordedList = recorded ? BatchSettings() : settings;
    m_listNeedsRecord = !recorded && settings.deviceCount > 0;
    const QString recordError = recorded ? registration.finish(settings, m_lastOutcome) : QString();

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
        QMessageBox::information(this, WindowText::tr("已取消"), m_lastOutcome.message);
        break;
    case BatchOutcome::Failed:
        QMessageBox::warning(this, WindowText::tr("生成失败"), m_lastOutcome.message);
        break;
    }
    if (!recordError.isEmpty())
        QMessageBox::warning(this, WindowText::tr("登记册无法使用"), recordError);
}

void MainWindow::setBatchTuning(BatchTuning tuning)
{
    m_tuning = std::move(tuning);
}

bool MainWindow::isBatchRunning() const
{
    return m_batch != nullptr;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_batch) {
        m_closeAfterBatch = true;
        m_batch->cancel();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
