#include "cli/historycommand.h"

#include "cli/batchcommand.h"
#include "cli/clioutput.h"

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
    const QCommandLineOption registry{QStringLiteral("registry"), cliText("The record of issued numbers (as for run)."),
                                      cliText("setting")};
    const QCommandLineOption csv{QStringLiteral("csv"), cliText("CSV (RFC 4180) instead of a table.")};
    const QCommandLineOption prefix{QStringLiteral("prefix"), cliText("Only batches whose URL prefix holds this text."),
                                    cliText("text")};
    const QCommandLineOption device{QStringLiteral("device"), cliText("Only batches that hold this device number."),
                                    cliText("number")};
    const QCommandLineOption station{QStringLiteral("station"),
                                     cliText("Only batches of this station (its name as recorded)."), cliText("name")};
    const QCommandLineOption user{QStringLiteral("user"), cliText("Only batches of this operating-system user."),
                                  cliText("name")};
    const QCommandLineOption from{QStringLiteral("from"),
                                  cliText("Only batches started on or after this day (YYYY-MM-DD)."), cliText("day")};
    const QCommandLineOption to{QStringLiteral("to"),
                                cliText("Only batches started on or before this day (YYYY-MM-DD)."), cliText("day")};
    const QCommandLineOption limit{QStringLiteral("limit"), cliText("At most this many batches."), cliText("count")};

    HistoryOptions()
    {
        parser.setApplicationDescription(cliText("Lists the batches of the record of issued numbers, newest first."));
        parser.addHelpOption();
        parser.addOptions({registry, csv, prefix, device, station, user, from, to, limit});
    }
};

int bad(const QString &why)
{
    cliSay(why + cliText("\nTry 'zentavo-batch history --help' for the options."));
    return ExitBadOptions;
}

// The filter the options give; false with *why naming the option when one is wrong.
bool filterOf(const HistoryOptions &o, HistoryFilter *filter, QString *why)
{
    const QCommandLineParser &parser = o.parser;
    filter->prefixContains = parser.value(o.prefix);
    filter->station = parser.value(o.station);
    filter->osUser = parser.value(o.user);
    bool ok = true;
    if (parser.isSet(o.device)) {
        filter->device = parser.value(o.device).toLongLong(&ok);
        if (!ok || filter->device < 0) {
            *why = cliText("--device must be a device number, not \"%1\"").arg(parser.value(o.device));
            return false;
        }
    }
    for (const QCommandLineOption *day : {&o.from, &o.to}) {
        if (!parser.isSet(*day))
            continue;
        const QDate date = QDate::fromString(parser.value(*day), Qt::ISODate);
        if (!date.isValid()) {
            *why = cliText("--%1 must be a day as YYYY-MM-DD, not \"%2\"")
                       .arg(day->names().constFirst(), parser.value(*day));
            return false;
        }
        if (day == &o.from)
            filter->startedFrom = QDateTime(date, QTime(0, 0)).toUTC();
        else
            filter->startedBefore = QDateTime(date.addDays(1), QTime(0, 0)).toUTC();
    }
    if (parser.isSet(o.limit)) {
        filter->limit = parser.value(o.limit).toInt(&ok);
        if (!ok || filter->limit < 1) {
            *why = cliText("--limit must be a whole number from 1 on, not \"%1\"").arg(parser.value(o.limit));
            return false;
        }
    }
    return true;
}

} // namespace

QString historyFirstPositional(const QStringList &arguments)
{
    HistoryOptions o;
    if (!o.parser.parse(arguments) || o.parser.positionalArguments().isEmpty())
        return QString();
    return o.parser.positionalArguments().constFirst();
}

int historyCommand(const QStringList &arguments)
{
    HistoryOptions o;
    if (!o.parser.parse(arguments))
        return bad(o.parser.errorText());
    if (o.parser.isSet(QStringLiteral("help"))) {
        cliPrint(stdout, o.parser.helpText());
        return ExitDone;
    }
    if (!o.parser.positionalArguments().isEmpty())
        return bad(cliText("unexpected argument \"%1\"").arg(o.parser.positionalArguments().constFirst()));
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
    if (!readJournal(journalFileFor(parsed.location), filter, &journal, &error))
        cliSay(cliText("this station's journal could not be read: %1").arg(error));
    if (!journal.isEmpty()) {
        result.records += journal;
        std::stable_sort(result.records.begin(), result.records.end(),
                         [](const BatchRecord &a, const BatchRecord &b) { return a.startedAt > b.startedAt; });
        if (filter.limit > 0 && result.records.size() > filter.limit)
            result.records.resize(filter.limit);
    }
    cliPrint(stdout, o.parser.isSet(o.csv) ? historyCsv(result.records) : historyTable(result.records));
    return ExitDone;
}
