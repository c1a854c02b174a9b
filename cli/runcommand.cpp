#include "cli/runcommand.h"

#include "cli/clioutput.h"
#include "cli/commandfrontend.h"
#include "cli/commandoutputs.h"
#include "cli/interrupts.h"
#include "cli/registrycommands.h"

#include "labels/batchsession.h"
#include "labels/labelcanvases.h"
#include "labels/labelcanvashost.h"
#include "pictures/textfit.h"
#include "registry/registryissuerecord.h"
#include "generation/uitext.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QVector>

namespace {

// The number font as the window's font button would set it, or an error naming what is wrong.
bool applyNumberFont(const LabelCanvases &canvases, const QString &spec, QString &error)
{
    if (spec.isEmpty())
        return true;
    QFont probe;
    if (!probe.fromString(spec)) {
        error = UiText::tr("--number-font“%1”不是字体：请写“字体族,磅数”或字体族").arg(spec);
        return false;
    }
    const QString family = probe.family();
    if (!QFontDatabase().families().contains(family, Qt::CaseInsensitive) && QFont::substitutes(family).isEmpty()) {
        error = UiText::tr("--number-font：本系统没有字体族“%1”").arg(family);
        return false;
    }
    // Both layouts print the same number, so they share its font; a family alone keeps each
    // label's size. A size no label holds is refused here, before any fitting starts from it.
    QVector<QFont> fonts;
    for (QLabel *label : {canvases.framed.deviceNumber, canvases.borderless.deviceNumber}) {
        QFont font = label->font();
        font.fromString(spec);
        if (!labelFontSizeInBounds(font)) {
            error = UiText::tr("--number-font“%1”：%2 磅不适合标签：请用 %3 到 %4 磅")
                        .arg(spec)
                        .arg(chosenPointSize(font))
                        .arg(kSmallestLabelPointSize)
                        .arg(kLargestLabelPointSize);
            return false;
        }
        fonts << font;
    }
    canvases.framed.deviceNumber->setFont(fonts.at(0));
    canvases.borderless.deviceNumber->setFont(fonts.at(1));
    return true;
}

// The canvases in the window's fonts; their texts as the form sets them.
bool setUpCanvases(const LabelCanvases &canvases, const BatchCommand &command, QString &error)
{
    canvases.framed.companyName->setText(command.company);
    setNumberScaling(canvases, command.autoSize);
    return applyNumberFont(canvases, command.numberFont, error);
}

BatchRequest requestOf(const BatchCommand &command, CommandOutputs &outputs, IssueRecord &record)
{
    BatchRequest request;
    request.settings = command.settings;
    request.options = command.options;
    request.tuning.pictureRoot = QDir(command.outDir).absolutePath();
    if (outputs.manifest())
        request.tuning.pictureWritten = outputs.manifest()->writtenHook();
    request.outputs = outputs.all();
    // A batch issues numbers when anything carries its codes away: pictures, a list, a PDF of
    // its labels or a print job.
    const bool issues = command.options.savePictures || !command.listPath.isEmpty() || !command.pdfPath.isEmpty()
        || !command.printer.isEmpty();
    request.record = issues && !command.noRegistry ? &record : nullptr;
    request.recordFolder = command.outDir;
    request.issue.startAtNextFree = command.startNext;
    request.reissueReason = command.reissueReason;
    request.station = command.station;
    request.replacePictures = command.replacePictures;
    return request;
}

// Why the record stopped the batch, and the exit status that says so.
int reportNotReserved(const BatchSessionEnd &end, const BatchCommand &command, const RegistryIssueRecord &record)
{
    switch (end.reservation) {
    case IssueReservation::Result::Unreachable:
    case IssueReservation::Result::RecordFailed:
        // A setting that names no record is a wrong option, not an unreachable record.
        if (record.settingInvalid()) {
            cliSay(end.recordProblem);
            return ExitBadOptions;
        }
        if (record.usedJournal())
            cliSay(end.recordProblem);
        else
            cliSay(end.recordProblem
                   + UiText::tr(
                       "\n"
                       "（--offline 把批次记在本工作站的日志里，直到能连上登记册；--no-registry 不用登记册运行）"));
        return ExitRegistry;
    case IssueReservation::Result::NoFreeStart:
        cliSay(end.recordProblem);
        return ExitIssued;
    case IssueReservation::Result::Issued:
        cliSay(issuedMessage(NewBatch::of(end.settings, command.outDir), record.conflicts()));
        return ExitIssued;
    case IssueReservation::Result::Reserved:
    case IssueReservation::Result::Unrecorded:
    case IssueReservation::Result::Withheld: // the session says why (another stage)
        break;
    }
    cliSay(end.recordProblem);
    return ExitRegistry;
}

// What the record said while the batch was reserved: the journal's batches entered into it, or this
// batch kept in the journal.
void reportJournal(const RegistryIssueRecord &record)
{
    if (record.journalSync())
        tellJournalSync(*record.journalSync());
    if (record.keptInJournal())
        cliSay(
            UiText::tr(
                "尚未登记：%1\n"
                "这个批次记在本工作站的日志 %2 里，在下一个能连上登记册的批次时，或用 zentavo-batch sync，登记进去。")
                .arg(record.unreachableReason(), record.journalFile()));
}

// What the batch, its outputs and its record came to, each told on standard error.
int reportRun(const BatchSessionEnd &end)
{
    int status = ExitDone;
    if (end.batch.end == BatchOutcome::Failed) {
        cliSay(end.batch.message);
        status = ExitStopped;
    } else if (end.batch.end == BatchOutcome::Cancelled) {
        cliSay(end.batch.message);
        status = ExitInterrupted;
    }
    for (const QString &failure : end.outputFailures) {
        cliSay(failure);
        status = ExitStopped;
    }
    if (!end.recordError.isEmpty()) {
        cliSay(UiText::tr("无法登记批次的结束：%1").arg(end.recordError));
        if (status == ExitDone)
            status = ExitRegistry;
    }
    return status;
}

int exitStatusOf(const BatchSessionEnd &end, const BatchCommand &command, const RegistryIssueRecord &record)
{
    reportJournal(record);
    switch (end.stage) {
    case BatchSessionEnd::Stage::Refused:
        cliSay(end.refusal);
        return ExitRefused;
    case BatchSessionEnd::Stage::NotReserved:
        return reportNotReserved(end, command, record);
    case BatchSessionEnd::Stage::Declined:
        cliSay(UiText::tr("%1批次没有开始，什么也没有写。").arg(BatchFiles::describe(end.existing))
               + UiText::tr("\n（--replace 会替换它们；换一个 --out 可保留它们）"));
        return ExitRefused;
    case BatchSessionEnd::Stage::Ran:
        break;
    }
    return reportRun(end);
}

} // namespace

int runBatchCommand(const BatchCommand &command)
{
    interrupts::install();
    LabelCanvasHost host;
    const LabelCanvases &canvases = host.canvases();
    QString error;
    if (!setUpCanvases(canvases, command, error)) {
        cliSay(error);
        return ExitBadOptions;
    }
    CommandOutputs outputs(command, QDir(command.outDir).absolutePath(), canvases);
    CommandFrontEnd frontEnd(command, outputs.list());
    JournalUse journal;
    journal.enter = true;
    journal.keep = command.offline;
    RegistryIssueRecord record(command.registry, journal);
    BatchSession session(canvases, requestOf(command, outputs, record), frontEnd);
    frontEnd.setSession(&session);
    const int status = exitStatusOf(session.run(), command, record);
    // A signal stops every phase (the pictures, the list, the manifest, the PDF, the print job)
    // where it comes: whatever the phase said of it, the batch was interrupted.
    if (interrupts::requested() && status != ExitBadOptions)
        return ExitInterrupted;
    // A closed standard output stopped the batch as a failed write does.
    if (frontEnd.stoppedForClosedOutput())
        return ExitStopped;
    return status;
}
