#pragma once

#include "generation/labels/labelbatch.h"

#include <QString>

#include <memory>

class QProgressDialog;
class QTextBrowser;
class QWidget;
class WindowInputBlock;

// One batch run from the window: the batch itself, its progress dialog with Cancel, and the list
// lines, which reach the list box in one insertion when the batch ends. (The list box lays out its
// document while events run; text inserted piece by piece during a long batch would be laid out
// again and again.)
class BatchRun : private LabelBatchObserver
{
public:
    BatchRun(QWidget &window, QTextBrowser &list, const LabelCanvases &canvases, const BatchSettings &settings,
             const LabelOptions &options, const BatchTuning &tuning);
    ~BatchRun() override;

    BatchOutcome run();
    // Stops the batch after the label in hand (the progress dialog's Cancel, or closing the window).
    void cancel();

private:
    void listLine(const QString &line) override;
    void dropLinesFrom(qint64 keptLines) override;
    void progress(const BatchProgress &progress) override;
    void flushLines();

    QWidget &m_window;
    QTextBrowser &m_list;
    const int m_progressDelayMs;
    LabelBatch m_batch;
    QString m_pendingLines;
    int m_pendingCount = 0;
    QProgressDialog *m_progress = nullptr;
    std::unique_ptr<WindowInputBlock> m_inputBlock; // while the progress shows
};
