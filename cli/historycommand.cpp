/*
 * Turns the history options into a HistoryFilter, reads the matching batches from the registry,
 * merges in those of this station's journal and prints the result to standard output. Options are
 * checked in full before the registry is opened, so a mistyped one costs no access to it. Bad
 * options and registry failures end the command with their own exit codes, while an unreadable
 * journal is only reported.
 */
#include "cli/historycommand.h"

#include "cli/batchcommand.h"
#include "cli/clioutput.h"
#include "cli/commandparser.h"
#include "cli/helpcolumns.h"

#include "generation/uitext.h"

#include "registry/batchregistry.h"
#include "registry/historyformat.h"
#include "registry/registryjournal.h"

#include <QCommandLineParser>
#include <QDateTime>

#include <algorithm>

#include <cstdio>

namespace {

// history's options, for the command and for telling where its command word stands.
struct HistoryOptions
{
    QCommandLineParser parser;
    QVector<HelpEntry> help; // the options' whole descriptions, for --help
    const QCommandLineOption registry{QStringLiteral("registry"), UiText::tr("已发编号登记册（与 run 相同）。"),
                                      UiText::tr("位置")};
    const QCommandLineOption csv{QStringLiteral("csv"), UiText::tr("输出 CSV（RFC 4180），而不是表格。")};
    const QCommandLineOption prefix{QStringLiteral("prefix"), UiText::tr("只列 URL 前缀含有这段文字的批次。"),
                                    UiText::tr("文字")};
    const QCommandLineOption device{QStringLiteral("device"), UiText::tr("只列含有这个设备编号的批次。"),
                                    UiText::tr("编号")};
    const QCommandLineOption station{QStringLiteral("station"), UiText::tr("只列这个工作站的批次（按登记的名称）。"),
                                     UiText::tr("名称")};
    const QCommandLineOption user{QStringLiteral("user"), UiText::tr("只列这个操作系统用户的批次。"),
                                  UiText::tr("名称")};
    const QCommandLineOption from{QStringLiteral("from"), UiText::tr("只列这一天（YYYY-MM-DD）及以后开始的批次。"),
                                  UiText::tr("日期")};
    const QCommandLineOption to{QStringLiteral("to"), UiText::tr("只列这一天（YYYY-MM-DD）及以前开始的批次。"),
                                UiText::tr("日期")};
    const QCommandLineOption limit{QStringLiteral("limit"), UiText::tr("最多列出这么多批次。"), UiText::tr("数量")};

    // The option members are initialised before this body runs, so the list copies finished
    // options. A new option has to go into that list too: the parser refuses what it was not
    // given, and the help descriptions come from the same list.
    HistoryOptions()
    {
        parser.setApplicationDescription(UiText::tr("列出已发编号登记册中的批次，最新的在前。"));
        parser.addHelpOption();
        const QList<QCommandLineOption> options{registry, csv, prefix, device, station, user, from, to, limit};
        parser.addOptions(options);
        help = helpEntries(options);
    }
};

// Returns the exit code, so that a caller can report and leave in one statement.
int bad(const QString &why)
{
    cliSay(why + UiText::tr("\n运行“zentavo-batch history --help”查看选项。"));
    return ExitBadOptions;
}

// The filter the options give; false with *why naming the option when one is wrong.
bool filterOf(const HistoryOptions &o, HistoryFilter *filter, QString *why)
{
    // value() gives an empty string for an option that was not set, so these three need no isSet()
    // check, unlike the numbers and dates below, where an empty text would be refused.
    const QCommandLineParser &parser = o.parser;
    filter->prefixContains = parser.value(o.prefix);
    filter->station = parser.value(o.station);
    filter->osUser = parser.value(o.user);
    bool ok = true;
    if (parser.isSet(o.device)) {
        filter->device = parser.value(o.device).toLongLong(&ok);
        // A text that is no whole number, or one too large for 64 bits, clears ok; a negative
        // number parses and needs its own check.
        if (!ok || filter->device < 0) {
            *why = UiText::tr("--device 必须是设备编号，不能是“%1”").arg(parser.value(o.device));
            return false;
        }
    }
    // The loop takes the options by address, so that the comparison further down can tell --from
    // from --to.
    for (const QCommandLineOption *day : {&o.from, &o.to}) {
        if (!parser.isSet(*day))
            continue;
        // A day that does not exist, such as 2024-02-30, gives an invalid date and is refused as
        // well.
        const QDate date = QDate::fromString(parser.value(*day), Qt::ISODate);
        if (!date.isValid()) {
            *why = UiText::tr("--%1 必须是 YYYY-MM-DD 格式的日期，不能是“%2”")
                       .arg(day->names().constFirst(), parser.value(*day));
            return false;
        }
        // The days are local ones, compared in UTC. At UTC+8, --from 2024-03-05 becomes 2024-03-04
        // 16:00 UTC, and --to 2024-03-05 becomes 2024-03-05 16:00 UTC, the start of the following
        // local day, so that the named day is included whole.
        if (day == &o.from)
            filter->startedFrom = QDateTime(date, QTime(0, 0)).toUTC();
        else
            filter->startedBefore = QDateTime(date.addDays(1), QTime(0, 0)).toUTC();
    }
    if (parser.isSet(o.limit)) {
        filter->limit = parser.value(o.limit).toInt(&ok);
        if (!ok || filter->limit < 1) {
            *why = UiText::tr("--limit 必须是不小于 1 的整数，不能是“%1”").arg(parser.value(o.limit));
            return false;
        }
    }
    return true;
}

} // namespace

QString historyFirstPositional(const QStringList &arguments)
{
    HistoryOptions o;
    return firstPositionalOf(o.parser, arguments);
}

int historyCommand(const QStringList &arguments)
{
    HistoryOptions o;
    // parse() only reports a failure, where process() would print its own message and exit; the
    // hint and the exit code stay in this command's hands.
    if (!o.parser.parse(arguments))
        return bad(o.parser.errorText());
    // Help comes before the checks of the values, so --help works beside a malformed date, though
    // not beside an unknown option.
    if (o.parser.isSet(QStringLiteral("help"))) {
        cliPrint(stdout, helpInColumns(o.parser.helpText(), o.help));
        return ExitDone;
    }
    if (!o.parser.positionalArguments().isEmpty())
        return bad(UiText::tr("多余的参数“%1”").arg(o.parser.positionalArguments().constFirst()));
    HistoryFilter filter;
    QString why;
    if (!filterOf(o, &filter, &why))
        return bad(why);

    const RegistryLocationParse parsed = parseRegistryLocation(registrySettingInUse(o.parser.value(o.registry)));
    if (!parsed.ok())
        return bad(parsed.error);
    BatchRegistry registry;
    if (!registry.open(parsed.location)) {
        cliSay(registry.error());
        return ExitRegistry;
    }
    HistoryResult result = registry.history(filter);
    if (!result.ok) {
        cliSay(result.error);
        return ExitRegistry;
    }
    // And this station's batches that are not in the record yet (made while it was unreachable).
    QVector<BatchRecord> journal;
    QString error;
    // A failure here leaves the exit code at ExitDone: the registry's batches are still listed.
    if (!readJournal(journalFileFor(parsed.location), filter, &journal, &error))
        cliSay(UiText::tr("无法读取本工作站的日志：%1").arg(error));
    if (!journal.isEmpty()) {
        result.records += journal;
        // The sort is stable and the journal was appended last, so of two batches with the same
        // start the registry's stays first. It must run before the cut below: with a limit of 10,
        // ten registry batches and three from the journal make 13, and the 10 newest remain.
        std::stable_sort(result.records.begin(), result.records.end(),
                         [](const BatchRecord &a, const BatchRecord &b) { return a.startedAt > b.startedAt; });
        if (filter.limit > 0 && result.records.size() > filter.limit)
            result.records.resize(filter.limit);
    }
    cliPrint(stdout, o.parser.isSet(o.csv) ? historyCsv(result.records) : historyTable(result.records));
    return ExitDone;
}
