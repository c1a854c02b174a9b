#pragma once

#include "labels/batchsession.h"

#include <QString>

#include <memory>

class QProgressDialog;
class QPlainTextEdit;
class QSpinBox;
class QWidget;
class SummaryLine;
class WindowInputBlock;
struct MainWindowUi;

// The window as the front end of a batch session: the record's questions go to the operator's
// dialogs, the progress shows in a dialog with Cancel, and the list lines reach the list box in
// chunks of a few hundred thousand characters while the batch runs (one insertion per line would
// cost a document change each). The list box is an output of the batch: a list too big for it is
// refused before the batch starts.
class BatchRun : public BatchFrontEnd, public BatchOutput
{
public:
    BatchRun(QWidget &window, const MainWindowUi &ui, SummaryLine &summary, IssueQuestions &questions,
             int progressDelayMs);
    ~BatchRun() override;

    // The session that Cancel stops.
    void setSession(BatchSession *session) { m_session = session; }
    // Between the reservation and the batch's last label.
    bool running() const { return m_running; }
    // Stops the batch after the label in hand (the progress dialog's Cancel, or closing the window).
    void cancel();

    bool goOnWithoutRecord(const QString &why) override;
    IssuedAnswer issuedAlready(const IssueRequest &request, qint64 freeStart) override;
    void batchStarts(const BatchSettings &settings) override;
    void batchEnded(const BatchOutcome &outcome) override;
    // One question with how many pictures and which folder: 替换 or 取消 (the default).
    bool replacePictures(const BatchFiles::Existing &existing) override;
    bool asksOperator() const override { return true; }

    QString refusal(const BatchSettings &settings) override;
    QString finish(const BatchSettings &settings, const BatchOutcome &outcome, bool whole) override;

private:
    void listLine(const QString &line) override;
    void dropLinesFrom(qint64 keptLines) override;
    void progress(const BatchProgress &progress) override;
    void flushLines();

    QWidget &m_window;
    QPlainTextEdit &m_list;
    QSpinBox &m_start;
    SummaryLine &m_summary;
    IssueQuestions &m_questions;
    const int m_progressDelayMs;
    BatchSession *m_session = nullptr;
    bool m_running = false;
    // Characters of list lines gathered before they go into the list box together.
    static constexpr int kListChunkChars = 1 << 18;
    QString m_pendingLines;
    int m_pendingCount = 0;
    bool m_listedChunk = false; // the list box holds this batch's earlier lines
    QProgressDialog *m_progress = nullptr;
    std::unique_ptr<WindowInputBlock> m_inputBlock; // while the progress shows
};
