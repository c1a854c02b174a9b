#include "cli/registrycommands.h"

#include "cli/clioutput.h"

#include "registry/batchregistry.h"
#include "registry/historyformat.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

namespace {

QString rangeText(qint64 first, qint64 count)
{
    return count == 1 ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(first + count - 1);
}

QString issuedMessage(const NewBatch &batch, const QVector<BatchRecord> &conflicts)
{
    return cliText("devices %1 of %2 were issued already:\n%3"
                "(--start next starts at the first free number, --reissue REASON writes them again)")
        .arg(rangeText(batch.firstDevice, batch.deviceCount), batch.family.describe(), historyTable(conflicts));
}

bool openRegistry(BatchRegistry &registry, const QString &setting, QString &message)
{
    if (registry.open(registrySettingInUse(setting)))
        return true;
    message = registry.error();
    return false;
}

} // namespace

CommandRegistration::CommandRegistration() = default;
CommandRegistration::~CommandRegistration() = default;

int CommandRegistration::reserve(BatchCommand &command, QString &message)
{
    BatchSettings &settings = command.settings;
    // A batch issues numbers when it writes pictures, or a list of them.
    const bool issues = command.options.savePictures || !command.listPath.isEmpty();
    if (command.noRegistry || !issues || settings.deviceCount == 0)
        return ExitDone;

    m_registry.reset(new BatchRegistry);
    if (!openRegistry(*m_registry, command.registry, message)) {
        m_registry.reset();
        message += cliText("\n(--no-registry runs the batch without the record)");
        return ExitRegistry;
    }
    NewBatch batch = NewBatch::of(settings, command.outDir);
    // The free start is found and reserved in one transaction: no other station can take it
    // in between.
    batch.startAtNextFree = command.startNext;
    batch.station = stationNameInUse(command.station);
    batch.reissue = !command.reissueReason.isEmpty();
    batch.reissueReason = command.reissueReason;
    const Reservation reservation = m_registry->reserve(batch);
    switch (reservation.status) {
    case Reservation::Status::Reserved:
        m_id = reservation.id;
        settings.startNumber = int(reservation.firstDevice);
        return ExitDone;
    case Reservation::Status::Conflict:
        message = reservation.noFreeStart ? reservation.error : issuedMessage(batch, reservation.conflicts);
        return ExitIssued;
    case Reservation::Status::Error:
        break;
    }
    message = reservation.error;
    return ExitRegistry;
}

QString CommandRegistration::finish(const BatchSettings &settings, const BatchOutcome &outcome, bool listWritten)
{
    if (!m_registry || m_id == 0)
        return QString();
    const bool done = outcome.end == BatchOutcome::Completed && listWritten;
    // A list-only batch whose list was not written issued nothing.
    const qint64 last = outcome.end == BatchOutcome::Completed && !listWritten && outcome.picturesWritten == 0
                            ? qint64(settings.startNumber) - 1
                            : lastDeviceIssued(settings, outcome);
    const RecordOutcome recorded = done ? RecordOutcome::Done
                                   : outcome.end == BatchOutcome::Cancelled ? RecordOutcome::Cancelled
                                                                            : RecordOutcome::Failed;
    const bool finished = m_registry->finish(m_id, recorded, last);
    const QString error = finished ? QString() : m_registry->error();
    m_registry.reset();
    m_id = 0;
    return error.isEmpty() ? QString() : cliText("the batch's end could not be recorded: %1").arg(error);
}

int checkCommand(const QStringList &arguments)
{
    const ParsedRun parsed = parseRunOptions(arguments);
    if (parsed.what == ParsedRun::Error) {
        cliSay(parsed.error + cliText("\nTry 'zentavo-batch --help' for the options."));
        return ExitBadOptions;
    }
    if (parsed.what != ParsedRun::Run) {
        cliPrint(stdout, cliText("zentavo-batch check [OPTIONS]: says whether the devices of the batch that the run\n"
                           "options give are free in the record of issued numbers (exit 0) or issued (exit 5).\n"));
        return ExitDone;
    }
    BatchRegistry registry;
    QString message;
    if (!openRegistry(registry, parsed.command.registry, message)) {
        cliSay(message);
        return ExitRegistry;
    }
    const NewBatch batch = NewBatch::of(parsed.command.settings, parsed.command.outDir);
    const RangeCheck check = registry.check(batch);
    if (!check.ok) {
        cliSay(check.error);
        return ExitRegistry;
    }
    if (!check.conflicts.isEmpty()) {
        cliPrint(stdout, issuedMessage(batch, check.conflicts) + QLatin1Char('\n'));
        return ExitIssued;
    }
    cliPrint(stdout, cliText("devices %1 of %2 are free\n").arg(rangeText(batch.firstDevice, batch.deviceCount),
                                                          batch.family.describe()));
    return ExitDone;
}
