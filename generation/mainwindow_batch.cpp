/*
 * Runs a batch from the start button and handles a close request that arrives meanwhile. The click
 * reads the form, looks for refusals and then runs a BatchRun that lives on its stack, with
 * m_batch pointing at it until run() returns. closeEvent() cancels through that pointer and leaves
 * a flag, which the click handler acts on once the run is over.
 */
#include "mainwindow.h"

#include "batchcheck.h"
#include "batchrun.h"
#include "mainwindowui.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include <utility>

void MainWindow::on_btn_start_clicked()
{
    // Set here only when the slot is entered again while run() below is still on the stack; a
    // second run would replace the pointer and then null it under the first.
    if (m_batch)
        return;
    const BatchSettings settings = readBatchSettings(*ui);
    const LabelOptions options = readLabelOptions(*ui);

    // Refusals come before anything happens: the list, the labels and the disk stay as they were.
    QString refusal = batchRefusal(settings, options.savePictures);
    if (refusal.isEmpty() && options.savePictures)
        refusal = symbolCapacityRefusal(settings);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, tr("无法开始生成"), refusal);
        return;
    }

    BatchRun run(*this, settings, options);
    m_batch = &run;
    const BatchOutcome outcome = run.run();
    // Cleared before the dialogs and the close below, since run goes out of scope with this slot
    // and closeEvent() would otherwise still cancel it.
    m_batch = nullptr;
    m_lastPaintedInWorkers = outcome.paintedInWorkers;
    m_lastComposedFramed = outcome.composedFramed;

    if (m_closeAfterBatch) {
        // The window was closed while the batch ran: the batch is cancelled and every picture it
        // wrote is whole; now the window closes as asked.
        m_closeAfterBatch = false;
        // Queued, so this slot returns before the window closes; closeEvent() then finds m_batch
        // null and passes the event on.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    switch (outcome.end) {
    case BatchOutcome::Completed:
        break;
    case BatchOutcome::Cancelled:
        QMessageBox::information(this, tr("已取消"), outcome.message);
        break;
    case BatchOutcome::Failed:
        QMessageBox::warning(this, tr("生成失败"), outcome.message);
        break;
    }
}

QString MainWindow::pictureRoot() const
{
    return m_pictureRoot.isEmpty() ? QCoreApplication::applicationDirPath() : m_pictureRoot;
}

void MainWindow::setPictureRoot(const QString &root)
{
    m_pictureRoot = root;
}

void MainWindow::setExportThreads(int threads)
{
    m_exportThreads = threads;
}

void MainWindow::setProgressDelay(int milliseconds)
{
    m_progressDelay = milliseconds;
}

void MainWindow::setReadBack(bool on)
{
    m_readBack = on;
}

void MainWindow::setPaintInWorkers(bool on)
{
    m_paintInWorkers = on;
}

void MainWindow::setComposeFramed(bool on)
{
    m_composeFramed = on;
}

void MainWindow::setPictureWrittenHook(std::function<void(const QString &, qint64)> hook)
{
    m_writtenHook = std::move(hook);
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
