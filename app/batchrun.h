#pragma once

#include "labels/labelbatch.h"

#include <QString>

#include <memory>

class QProgressDialog;
class QPlainTextEdit;
class QWidget;
class WindowInputBlock;

// One batch run from the window: the batch itself, its progress dialog with Cancel, and the list
// lines, which reach the list box in chunks of a few hundred thousand characters while the batch
// runs (one insertion per line would cost a document change each).
class BatchRun : private LabelBatchObserver
{
public:
    BatchRun(QWidget &window, QPlainTextEdit &list, const LabelCanvases &canvases, const BatchSettings &settings,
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
    QPlainTextEdit &m_list;
    const int m_progressDelayMs;
    LabelBatch m_batch;
    // Characters of list lines gathered before they go into the list box together.
    static constexpr int kListChunkChars = 1 << 18;
    QString m_pendingLines;
    int m_pendingCount = 0;
    bool m_listedChunk = false; // the list box holds this batch's earlier lines
    QProgressDialog *m_progress = nullptr;
    std::unique_ptr<WindowInputBlock> m_inputBlock; // while the progress shows
};
