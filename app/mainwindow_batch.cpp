#include "app/mainwindow.h"

#include "app/batchregistration.h"
#include "app/batchrun.h"
#include "app/formsettings.h"

#include "app/mainwindowui.h"
#include "app/summaryline.h"
#include "labels/batchrefusals.h"
#include "labels/pictureroot.h"
#include "labels/labeltextrefusal.h"
#include "generation/listsize.h"
#include "generation/uitext.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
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

    QString refusal = labelBatchRefusal(settings, options);
    if (refusal.isEmpty())
        refusal = labelTextRefusal(ui->labelCanvases(), settings, options);
    if (refusal.isEmpty())
        refusal = listSizeRefusal(settings);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, UiText::tr("无法开始生成"), refusal);
        return;
    }

    // Pictures go beside the executable when that can be written, else into the user's folders.
    BatchTuning tuning = m_tuning;
    PictureRootChoice root;
    if (tuning.pictureRoot.isEmpty() && options.savePictures) {
        root = choosePictureRootInUse();
        if (root.root.isEmpty()) {
            QMessageBox::warning(this, UiText::tr("无法开始生成"), root.message);
            return;
        }
        tuning.pictureRoot = root.root;
    }

    // A batch that writes pictures issues its numbers when it starts; a list made without pictures
    // issues them when it is saved.
    BatchRegistration registration;
    const bool recorded = options.savePictures && settings.deviceCount > 0;
    if (recorded) {
        if (registration.reserve(this, tuning.registry, settings, tuning.pictureRootInUse(), true)
            == BatchRegistration::Decision::Cancel)
            return;
        ui->spin_start_value->setValue(settings.startNumber);
    }

    m_batchSummary->clearLine();
    BatchRun run(*this, *ui->textBrowser, ui->labelCanvases(), settings, options, tuning);
    m_batch = &run;
    m_lastOutcome = run.run();
    m_batch = nullptr;
    showBatchSummary(options.savePictures ? QDir(tuning.pictureRootInUse()).filePath(QString::fromUtf8("二维码"))
                                          : QString(),
                     root.fallback);
    if (m_lastOutcome.end == BatchOutcome::Completed) {
        m_hasPrintableBatch = true;
        m_printSettings = settings;
        m_printOptions = options;
        batchCompleted(settings);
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
        QMessageBox::information(this, UiText::tr("已取消"), m_lastOutcome.message);
        break;
    case BatchOutcome::Failed:
        QMessageBox::warning(this, UiText::tr("生成失败"), m_lastOutcome.message);
        break;
    }
    if (!recordError.isEmpty())
        QMessageBox::warning(this, UiText::tr("登记册无法使用"), recordError);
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
    saveSettings();
    QMainWindow::closeEvent(event);
}
