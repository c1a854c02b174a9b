/*
 * Answers a batch session's questions from the options and shows its progress. batchStarts must
 * come before progress and batchEnded, because it creates the progress line they use without a
 * check and fixes the unit they count in. Signals are not acted on when they arrive: they are
 * polled at the start and at each progress call, and passed to the session as a cancel.
 */
#include "cli/commandfrontend.h"

#include "cli/interrupts.h"

#include "generation/batchcomposer.h"

namespace {

// Labels per device: every device of a batch has the same number.
class LabelCount : public BatchSink
{
public:
    qint64 labels = 0;
    void label(const LabelCall &) override { ++labels; }
    void listLine(const QString &) override {}
};

// Composes just the first device and counts its labels. The answer is 0 for an empty range or a
// device without labels.
qint64 labelsPerDevice(const BatchSettings &settings)
{
    const BatchComposer composer(settings);
    LabelCount count;
    if (composer.firstDevice() < composer.endDevice())
        composer.composeDevice(composer.firstDevice(), count);
    return count.labels;
}

} // namespace

CommandFrontEnd::CommandFrontEnd(const BatchCommand &command, ListOutput *list)
    : m_command(command)
    , m_list(list)
{
}

bool CommandFrontEnd::goOnWithoutRecord(const QString &)
{
    return false;
}

IssueQuestions::IssuedAnswer CommandFrontEnd::issuedAlready(const IssueRequest &, qint64)
{
    return IssuedAnswer();
}

bool CommandFrontEnd::replacePictures(const BatchFiles::Existing &)
{
    return m_command.replacePictures;
}

void CommandFrontEnd::batchStarts(const BatchSettings &settings)
{
    m_labelsPerDevice = labelsPerDevice(settings);
    // Counts labels where there are any, otherwise devices: 3 labels on each of 100 devices make a
    // total of 300.
    const qint64 total = m_labelsPerDevice > 0 ? m_labelsPerDevice * settings.deviceCount : settings.deviceCount;
    // A list on the same terminal would run through the progress line.
    const bool listOnTerminal = m_command.listPath == QLatin1String("-") && stdoutIsTerminal();
    m_progress.reset(
        new ProgressLine(!m_command.quiet && stderrIsTerminal() && !listOnTerminal, total,
                         m_labelsPerDevice > 0 ? ProgressLine::Unit::Labels : ProgressLine::Unit::Devices));
    // A signal may have come before the batch started; this catches it without waiting for the
    // first progress call.
    if (interrupts::requested() && m_session)
        m_session->cancel();
    m_clock.start();
}

void CommandFrontEnd::batchEnded(const BatchOutcome &outcome)
{
    BatchProgress last;
    last.devicesDone = outcome.devicesDone;
    last.picturesWritten = outcome.picturesWritten;
    m_progress->finish(done(last), m_clock.elapsed());
}

void CommandFrontEnd::listLine(const QString &line)
{
    if (m_list)
        m_list->add(line);
}

void CommandFrontEnd::dropLinesFrom(qint64 keptLines)
{
    if (m_list)
        m_list->dropLinesFrom(keptLines);
}

void CommandFrontEnd::progress(const BatchProgress &progress)
{
    if (interrupts::requested() && !m_cancelled && m_session) {
        m_cancelled = true;
        m_session->cancel();
    }
    // A list on standard output whose reader has gone can take no more lines: the batch stops as
    // at a failed write, with what it wrote recorded.
    if (m_command.listPath == QLatin1String("-") && !m_cancelled && m_session && interrupts::standardOutputClosed()) {
        // Set in both branches so that progress cancels once; m_outputClosed is set only here, to
        // tell this stop from a signal.
        m_cancelled = true;
        m_outputClosed = true;
        m_session->cancel();
    }
    m_progress->update(done(progress), progress.elapsedMs);
}

qint64 CommandFrontEnd::done(const BatchProgress &progress) const
{
    // Must count in the unit chosen in batchStarts. Without pictures the labels are worked out
    // from the devices: 4 done with 3 labels each give 12.
    if (m_labelsPerDevice == 0)
        return progress.devicesDone;
    return m_command.options.savePictures ? progress.picturesWritten : progress.devicesDone * m_labelsPerDevice;
}
