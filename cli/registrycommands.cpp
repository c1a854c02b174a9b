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

bool openRegistry(BatchRegistry &registry, const QString &setting, QString &message)
{
    if (registry.open(registrySettingInUse(setting)))
        return true;
    message = registry.error();
    return false;
}

} // namespace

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

QString issuedMessage(const NewBatch &batch, const QVector<BatchRecord> &conflicts)
{
    return cliText("devices %1 of %2 were issued already:\n%3"
                   "(--start next starts at the first free number, --reissue REASON writes them again)")
        .arg(rangeText(batch.firstDevice, batch.deviceCount), batch.family.describe(), historyTable(conflicts));
}

int checkCommand(const QStringList &arguments)
{
    const ParsedRun parsed = parseRunOptions(arguments);
    if (parsed.what == ParsedRun::Error) {
        cliSay(parsed.error + cliText("\nTry 'zentavo-batch --help' for the options."));
        return ExitBadOptions;
    }
    if (parsed.what != ParsedRun::Run) {
        cliPrint(stdout,
                 cliText("zentavo-batch check [OPTIONS]: says whether the devices of the batch that the run\n"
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
    cliPrint(stdout,
             cliText("devices %1 of %2 are free\n")
                 .arg(rangeText(batch.firstDevice, batch.deviceCount), batch.family.describe()));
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
    cliPrint(stdout,
             cliText("%1 batch(es) entered, %2 still being written, %3 in conflict (journal %4)\n")
                 .arg(sync.entered)
                 .arg(sync.running)
                 .arg(sync.conflicts.size())
                 .arg(journal));
    return sync.conflicts.isEmpty() ? ExitDone : ExitIssued;
}
