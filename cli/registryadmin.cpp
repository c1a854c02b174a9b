#include "cli/registryadmin.h"

#include "cli/batchcommand.h"
#include "cli/clioutput.h"

#include "registry/batchregistry.h"
#include "registry/historyformat.h"
#include "registry/registryinit.h"
#include "registry/registrylocation.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

int bad(const QString &why)
{
    cliSay(why + cliText("\nTry 'zentavo-batch registry --help' for the commands."));
    return ExitBadOptions;
}

QString helpText()
{
    return cliText("Usage: zentavo-batch registry init [--registry SETTING] [--stations ROLE]\n"
                   "       zentavo-batch registry import FILE.sqlite [--registry SETTING]\n"
                   "\n"
                   "init    sets up the record once, run by the database's owner: its tables and, on\n"
                   "        PostgreSQL, the rights of the stations' group role (default zentavo_stations):\n"
                   "        read every record, record batches, end their own. Run again, it changes nothing.\n"
                   "import  enters the batches of a station's SQLite record into this record, each once;\n"
                   "        batches whose numbers the record holds already for another batch are listed\n"
                   "        and not entered (exit status 5).\n");
}

int initCommand(const QCommandLineParser &parser, const QString &setting)
{
    const QString role =
        parser.isSet(QStringLiteral("stations")) ? parser.value(QStringLiteral("stations")) : defaultStationRole();
    const QString inUse = registrySettingInUse(setting);
    const RegistryInitResult result = initialiseRegistry(inUse, role);
    if (!result.ok) {
        cliSay(result.error);
        return ExitRegistry;
    }
    const QString where = parseRegistryLocation(inUse).location.describe();
    if (result.done.isEmpty()) {
        cliPrint(stdout, cliText("%1 is set up already; nothing was changed.\n").arg(where));
        return ExitDone;
    }
    QString out = cliText("%1 is set up:\n").arg(where);
    for (const QString &line : result.done)
        out += QStringLiteral("  ") + line + QLatin1Char('\n');
    cliPrint(stdout, out);
    return ExitDone;
}

QString conflictText(const ImportConflict &conflict)
{
    const BatchRecord &r = conflict.record;
    return cliText("  devices %1 of %2, started %3 on %4 by %5, are recorded already for:\n%6")
        .arg(r.devicesText(), r.family.describe(), r.startedAt.toUTC().toString(Qt::ISODate), r.station, r.osUser,
             historyTable(conflict.holders));
}

int importCommand(const QString &file, const QString &setting)
{
    const QFileInfo source(file);
    // Opening a file that is not there would make an empty record of it.
    if (!source.isFile()) {
        cliSay(cliText("%1 is not a file: nothing was imported.").arg(file));
        return ExitRefused;
    }
    BatchRegistry target;
    if (!target.open(registrySettingInUse(setting))) {
        cliSay(target.error());
        return ExitRegistry;
    }
    if (target.location().engine == RegistryLocation::Engine::Sqlite
        && QFileInfo(target.location().sqlitePath).canonicalFilePath() == source.canonicalFilePath()) {
        cliSay(cliText("%1 is the record that it would be imported into: nothing was imported.")
                   .arg(source.absoluteFilePath()));
        return ExitRefused;
    }
    BatchRegistry station;
    if (!station.open(source.absoluteFilePath())) {
        cliSay(station.error());
        return ExitRegistry;
    }
    HistoryResult records = station.history();
    if (!records.ok) {
        cliSay(records.error);
        return ExitRegistry;
    }
    // The history comes newest first; the record takes them in the order they were issued.
    std::reverse(records.records.begin(), records.records.end());
    const ImportResult result = target.importRecords(records.records);
    if (!result.ok) {
        cliSay(result.error);
        return ExitRegistry;
    }
    QString out = cliText("%1 batches read from %2: %3 entered into %4, %5 there already, %6 not entered.\n")
                      .arg(records.records.size())
                      .arg(source.absoluteFilePath())
                      .arg(result.entered)
                      .arg(target.location().describe())
                      .arg(result.already)
                      .arg(result.conflicts.size());
    if (!result.conflicts.isEmpty()) {
        out += cliText("Not entered, as their numbers are recorded for other batches:\n");
        for (const ImportConflict &conflict : result.conflicts)
            out += conflictText(conflict);
    }
    cliPrint(stdout, out);
    return result.conflicts.isEmpty() ? int(ExitDone) : int(ExitIssued);
}

// The registry command's options, for the command and for telling where its word stands.
struct RegistryOptions
{
    QCommandLineParser parser;
    const QCommandLineOption registry{QStringLiteral("registry"), cliText("The record of issued numbers (as for run)."),
                                      cliText("setting")};
    const QCommandLineOption stations{QStringLiteral("stations"),
                                      cliText("init: the stations' group role (default %1).").arg(defaultStationRole()),
                                      cliText("role")};

    RegistryOptions()
    {
        parser.setApplicationDescription(helpText());
        parser.addHelpOption();
        parser.addPositionalArgument(QStringLiteral("init|import"), cliText("What to do."));
        parser.addOptions({registry, stations});
    }
};

} // namespace

QString registryAdminFirstPositional(const QStringList &arguments)
{
    RegistryOptions o;
    if (!o.parser.parse(arguments) || o.parser.positionalArguments().isEmpty())
        return QString();
    return o.parser.positionalArguments().constFirst();
}

int registryAdminCommand(const QStringList &arguments)
{
    RegistryOptions o;
    QCommandLineParser &parser = o.parser;
    const QCommandLineOption &registry = o.registry;
    if (!parser.parse(arguments))
        return bad(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        cliPrint(stdout, parser.helpText());
        return ExitDone;
    }
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty())
        return bad(cliText("registry needs a command: init or import"));
    const QString &what = words.constFirst();
    if (what == QLatin1String("init")) {
        if (words.size() > 1)
            return bad(cliText("unexpected argument \"%1\"").arg(words.at(1)));
        return initCommand(parser, parser.value(registry));
    }
    if (what == QLatin1String("import")) {
        if (words.size() != 2)
            return bad(words.size() < 2 ? cliText("registry import needs the SQLite file to import")
                                        : cliText("unexpected argument \"%1\"").arg(words.at(2)));
        return importCommand(words.at(1), parser.value(registry));
    }
    return bad(cliText("unknown registry command \"%1\" (the commands: init, import)").arg(what));
}
