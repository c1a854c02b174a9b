#include "app/mainwindow.h"

#include "batchrun.h"
#include "formsettings.h"

#include "app/mainwindowui.h"
#include "generation/labels/batchrefusals.h"
#include "generation/listsize.h"
#include "generation/windowtext.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QTimer>

#include <utility>

void MainWindow::on_btn_start_clicked()
{
    if (m_batch)
        return;
    const BatchSettings settings = readBatchSettings(*ui);
    const LabelOptions options = readLabelOptions(*ui);

    QString refusal = labelBatchRefusal(settings, options);
    if (refusal.isEmpty())
        refusal = listSizeRefusal(settings);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, WindowText::tr("无法开始生成"), refusal);
        return;
    }

    BatchRun run(*this, *ui->textBrowser, ui->labelCanvases(), settings, options, m_tuning);
    m_batch = &run;
    m_lastOutcome = run.run();
    m_batch = nullptr;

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
