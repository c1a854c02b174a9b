#pragma once

#include "cli/batchcommand.h"
#include "cli/listoutput.h"
#include "cli/progressline.h"

#include "labels/batchsession.h"

#include <QElapsedTimer>

#include <memory>

// The command line as the front end of a batch session. Its options have answered the record's
// questions before they are asked (--start next, --reissue, --no-registry), so a question stops
// the batch: numbers issued already and a record that cannot be reached are told with their exit
// status. The list lines go to the list file; the progress is one line on a terminal; SIGINT and
// SIGTERM cancel the batch after the label in hand.
class CommandFrontEnd : public BatchFrontEnd
{
public:
    CommandFrontEnd(const BatchCommand &command, ListOutput *list);

    // The session the signals cancel.
    void setSession(BatchSession *session) { m_session = session; }

    bool goOnWithoutRecord(const QString &why) override;
    IssuedAnswer issuedAlready(const IssueRequest &request, qint64 freeStart) override;
    void batchStarts(const BatchSettings &settings) override;
    void batchEnded(const BatchOutcome &outcome) override;
    // Without --replace (and --reissue, which the session takes as a yes) the answer is no: the
    // batch is refused, status 3.
    bool replacePictures(const BatchFiles::Existing &existing) override;

    void listLine(const QString &line) override;
    void dropLinesFrom(qint64 keptLines) override;
    void progress(const BatchProgress &progress) override;

    // The batch was stopped because its list's reader (standard output) had gone.
    bool stoppedForClosedOutput() const { return m_outputClosed; }

private:
    qint64 done(const BatchProgress &progress) const;

    const BatchCommand &m_command;
    ListOutput *m_list;
    BatchSession *m_session = nullptr;
    std::unique_ptr<ProgressLine> m_progress;
    qint64 m_labelsPerDevice = 0;
    bool m_cancelled = false;
    bool m_outputClosed = false;
    QElapsedTimer m_clock;
};
