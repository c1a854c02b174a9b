/*
 * Asks the registry whether a batch's devices are free, and enters this station's journal into it.
 * checkCommand() and syncCommand() each lead from the arguments through an opened BatchRegistry to
 * an exit status, while issuedMessage() and tellJournalSync() word results for a batch run as
 * well. Conflicts are kept apart from failures: they end in ExitIssued, and a registry that cannot
 * be opened or used ends in ExitRegistry.
 */
#include "cli/registrycommands.h"

#include "cli/clioutput.h"
#include "cli/commandparser.h"
#include "cli/helpcolumns.h"

#include "generation/uitext.h"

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
    // The end is inclusive: first 100 with count 5 gives 100-104, and count 1 gives just 100.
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
    // After a failed sync only the error is told; the count and the conflicts are reported for a
    // successful one.
    if (!sync.ok) {
        cliSay(UiText::tr("日志中的批次暂时无法登记到登记册：%1").arg(sync.error));
        return;
    }
    if (sync.entered > 0)
        cliSay(UiText::tr("本工作站日志中的 %1 个批次已登记到登记册").arg(sync.entered));
    for (const ImportConflict &c : sync.conflicts) {
        cliSay(UiText::tr("日志中设备 %1 的批次（%2，%3 开始）含有登记册已给了以下批次的代码：\n"
                          "%4它仍留在日志中；请与生成另一批次的工作站商定。")
                   .arg(c.record.devicesText(), c.record.family.describe(),
                        c.record.startedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                        historyTable(c.holders)));
    }
}

QString issuedMessage(const NewBatch &batch, const QVector<BatchRecord> &conflicts)
{
    // Names the whole range asked for, even if only some of its devices are taken; the table shows
    // the recorded batches in the way.
    return UiText::tr("%2 的设备 %1 已经发放过：\n"
                      "%3（--start next 从第一个空闲编号开始，--reissue 原因 重新写入它们）")
        .arg(rangeText(batch.firstDevice, batch.deviceCount), batch.family.describe(), historyTable(conflicts));
}

int checkCommand(const QStringList &arguments)
{
    // Parsed with the options of a run, so the options of a planned run can be checked as they
    // stand.
    const ParsedRun parsed = parseRunOptions(arguments);
    if (parsed.what == ParsedRun::Error) {
        cliSay(parsed.error + UiText::tr("\n运行“zentavo-batch --help”查看选项。"));
        return ExitBadOptions;
    }
    // Whatever is neither an error nor a run gets the usage text of check itself.
    if (parsed.what != ParsedRun::Run) {
        cliPrint(stdout,
                 UiText::tr("zentavo-batch check [选项]：按 run 的选项给出的批次，说明其设备在已发编号登记册中\n"
                            "是空闲的（退出状态 0）还是已发放（退出状态 5）。\n"));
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
    // The conflicts are the answer asked for here, so they go to standard output; a refused run
    // tells the same message through cliSay().
    if (!check.conflicts.isEmpty()) {
        cliPrint(stdout, issuedMessage(batch, check.conflicts) + QLatin1Char('\n'));
        return ExitIssued;
    }
    cliPrint(stdout,
             UiText::tr("%2 的设备 %1 空闲\n")
                 .arg(rangeText(batch.firstDevice, batch.deviceCount), batch.family.describe()));
    return ExitDone;
}

namespace {

// Shared by syncCommand() and syncFirstPositional(), so both read the arguments by the same
// options.
struct SyncOptions
{
    QCommandLineParser parser;
    QVector<HelpEntry> help; // the options' whole descriptions, for --help
    const QCommandLineOption registry{QStringLiteral("registry"), UiText::tr("已发编号登记册（与 run 相同）。"),
                                      UiText::tr("位置")};

    SyncOptions()
    {
        parser.setApplicationDescription(
            UiText::tr("把本工作站在连不上已发编号登记册时（--offline）生成的批次登记到登记册。"));
        parser.addHelpOption();
        const QList<QCommandLineOption> options{registry};
        parser.addOptions(options);
        help = helpEntries(options);
    }
};

} // namespace

QString syncFirstPositional(const QStringList &arguments)
{
    SyncOptions o;
    return firstPositionalOf(o.parser, arguments);
}

int syncCommand(const QStringList &arguments)
{
    SyncOptions o;
    const auto bad = [](const QString &why) {
        cliSay(why + UiText::tr("\n运行“zentavo-batch sync --help”查看选项。"));
        return int(ExitBadOptions);
    };
    if (!o.parser.parse(arguments))
        return bad(o.parser.errorText());
    if (o.parser.isSet(QStringLiteral("help"))) {
        cliPrint(stdout, helpInColumns(o.parser.helpText(), o.help));
        return ExitDone;
    }
    if (!o.parser.positionalArguments().isEmpty())
        return bad(UiText::tr("多余的参数“%1”").arg(o.parser.positionalArguments().constFirst()));
    // Parsed apart from opening, so that a malformed setting ends as a bad option and not as a
    // registry failure. The parsed location is also needed to find the journal.
    const RegistryLocationParse parsed = parseRegistryLocation(registrySettingInUse(o.parser.value(o.registry)));
    if (!parsed.ok())
        return bad(parsed.error);
    BatchRegistry registry;
    if (!registry.open(parsed.location)) {
        cliSay(registry.error());
        return ExitRegistry;
    }
    // The path is derived from the location just opened, so the journal read depends on the
    // registry chosen.
    const QString journal = journalFileFor(parsed.location);
    const JournalSync sync = syncJournal(registry, journal);
    tellJournalSync(sync);
    // tellJournalSync() has already told the error, so only the status remains to be given.
    if (!sync.ok)
        return ExitRegistry;
    cliPrint(stdout,
             UiText::tr("%1 个批次已登记，%2 个仍在写入，%3 个有冲突（日志 %4）\n")
                 .arg(sync.entered)
                 .arg(sync.running)
                 .arg(sync.conflicts.size())
                 .arg(journal));
    // Batches still being written are counted in the summary but do not change the status; only
    // conflicts do.
    return sync.conflicts.isEmpty() ? ExitDone : ExitIssued;
}
