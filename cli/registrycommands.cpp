#include "cli/registrycommands.h"

#include "cli/clioutput.h"

#include "registry/batchregistry.h"
#include "registry/historyformat.h"
#include "registry/registryjournal.h"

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

// What a sync of the journal did, on standard error: nothing when it had nothing to do.
void tellJournalSync(const JournalSync &sync)
{
    if (!sync.ok) {
        cliSay(cliText("the journal's batches could not be entered into the record yet: %1").arg(sync.error));
        return;
    }
    if (sync.entered > 0)
        cliSay(cliText("%1 batch(es) of this station's journal entered into the record").arg(sync.entered));
    for (const ImportConflict &c : sync.conflicts) {
        cliSay(cliText("the journal's batch of devices %1 (%2, started %3) holds codes that the record gives to:\n%4"
                       "It stays in the journal; settle it with the station that made the other batch.")
                   .arg(c.record.devicesText(), c.record.family.describe(),
                        c.record.startedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                        historyTable(c.holders)));
    }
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

    // A setting that names no record is a wrong option, not an unreachable record.
    const RegistryLocationParse parsed = parseRegistryLocation(registrySettingInUse(command.registry));
    if (!parsed.ok()) {
        message = parsed.error;
        return ExitBadOptions;
    }
    NewBatch batch = NewBatch::of(settings, command.outDir);
    // The free start is found and reserved in one transaction: no other station can take it
    // in between.
    batch.startAtNextFree = command.startNext;
    batch.station = stationNameInUse(command.station);
    batch.reissue = !command.reissueReason.isEmpty();
    batch.reissueReason = command.reissueReason;

    m_registry.reset(new BatchRegistry);
    QString unreachable;
    if (m_registry->open(parsed.location)) {
        // What this station made while the record could not be reached goes in first.
        tellJournalSync(syncJournal(*m_registry, journalFileFor(parsed.location)));
        const int status = reserveIn(batch, settings, message);
        if (status != ExitRegistry)
            return status;
        unreachable = message;
    } else {
        unreachable = m_registry->error();
    }
    m_registry.reset();
    if (!command.offline) {
        message = unreachable + cliText("\n(--offline keeps the batch in this station's journal until the record can be "
                                        "reached; --no-registry runs it without any record)");
        return ExitRegistry;
    }

    // Into the journal, which refuses codes it holds already as any record does.
    const QString journal = journalFileFor(parsed.location);
    m_registry.reset(new BatchRegistry);
    if (!m_registry->open(journal)) {
        message = unreachable + QLatin1Char('\n') + m_registry->error();
        m_registry.reset();
        return ExitRegistry;
    }
    const int status = reserveIn(batch, settings, message);
    if (status == ExitDone) {
        cliSay(cliText("not recorded yet: %1\nThe batch is kept in this station's journal %2 and entered into the record "
                       "at the next batch that reaches it, or by zentavo-batch sync.")
                   .arg(unreachable, journal));
    }
    return status;
}

int CommandRegistration::reserveIn(const NewBatch &batch, BatchSettings &settings, QString &message)
{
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

namespace {

struct SyncOptions
{
    QCommandLineParser parser;
    const QCommandLineOption registry{QStringLiteral("registry"), cliText("The record of issued numbers (as for run)."),
                                      cliText("setting")};

    SyncOptions()
    {
        parser.setApplicationDescription(cliText("Enters the batches that this station made while the record of issued "
                                                 "numbers could not be reached (--offline) into the record."));
        parser.addHelpOption();
        parser.addOptions({registry});
    }
};

} // namespace

QString syncFirstPositional(const QStringList &arguments)
{
    SyncOptions o;
    if (!o.parser.parse(arguments) || o.parser.positionalArguments().isEmpty())
        return QString();
    return o.parser.positionalArguments().constFirst();
}

int syncCommand(const QStringList &arguments)
{
    SyncOptions o;
    const auto bad = [](const QString &why) {
        cliSay(why + cliText("\nTry 'zentavo-batch sync --help' for the options."));
        return int(ExitBadOptions);
    };
    if (!o.parser.parse(arguments))
        return bad(o.parser.errorText());
    if (o.parser.isSet(QStringLiteral("help"))) {
        cliPrint(stdout, o.parser.helpText());
        return ExitDone;
    }
    if (!o.parser.positionalArguments().isEmpty())
        return bad(cliText("unexpected argument \"%1\"").arg(o.parser.positionalArguments().constFirst()));
    const RegistryLocationParse parsed = parseRegistryLocation(registrySettingInUse(o.parser.value(o.registry)));
    if (!parsed.ok())
        return bad(parsed.error);
    BatchRegistry registry;
    if (!registry.open(parsed.location)) {
        cliSay(registry.error());
        return ExitRegistry;
    }
    const QString journal = journalFileFor(parsed.location);
    const JournalSync sync = syncJournal(registry, journal);
    tellJournalSync(sync);
    if (!sync.ok)
        return ExitRegistry;
    cliPrint(stdout, cliText("%1 batch(es) entered, %2 still being written, %3 in conflict (journal %4)\n")
                         .arg(sync.entered)
                         .arg(sync.running)
                         .arg(sync.conflicts.size())
                         .arg(journal));
    return sync.conflicts.isEmpty() ? ExitDone : ExitIssued;
}
