#include "cli/batchcli.h"

#include "cli/batchcommand.h"
#include "cli/clioutput.h"
#include "cli/closecommand.h"
#include "cli/registryadmin.h"
#include "cli/historycommand.h"
#include "cli/registrycommands.h"
#include "cli/runcommand.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

int badOptions(const QString &why)
{
    cliPrint(stderr,
             QStringLiteral("zentavo-batch: %1\n").arg(why) + cliText("Try 'zentavo-batch --help' for the options.\n"));
    return ExitBadOptions;
}

int runCommand(const QStringList &arguments)
{
    const ParsedRun parsed = parseRunOptions(arguments);
    switch (parsed.what) {
    case ParsedRun::Error:
        return badOptions(parsed.error);
    case ParsedRun::Help:
        cliPrint(stdout, parsed.helpText + QLatin1Char('\n') + exitStatusHelp());
        return ExitDone;
    case ParsedRun::Version:
        cliPrint(stdout,
                 QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                               QCoreApplication::applicationVersion()));
        return ExitDone;
    case ParsedRun::Run:
        break;
    }
    return runBatchCommand(parsed.command);
}

struct Command
{
    const char *name;
    std::function<int(const QStringList &)> run; // gets the program name and the command's own arguments
    // The first argument that the command's options leave over, from the same arguments.
    std::function<QString(const QStringList &)> firstPositional;
};

QString runFirstPositional(const QStringList &arguments)
{
    const ParsedRun parsed = parseRunOptions(arguments);
    const QString lead = cliText("unexpected argument \"");
    if (parsed.what != ParsedRun::Error || !parsed.error.startsWith(lead) || !parsed.error.endsWith(QLatin1Char('"')))
        return QString();
    return parsed.error.mid(lead.size(), parsed.error.size() - lead.size() - 1);
}

// Where the command word stands among the arguments after the program's name: the first
// command name that the command's own options leave over (so that in `--registry X history`
// it is "history", while in `--company history` it is the company's name); -1 for none.
int commandWordAt(const QStringList &rest, const Command *commands, int count)
{
    // A stand-in no option value or file name is, put where the word was.
    const QString marker = QStringLiteral("\x01command-word");
    for (int i = 0; i < rest.size(); ++i) {
        for (int c = 0; c < count; ++c) {
            if (rest[i] != QLatin1String(commands[c].name))
                continue;
            QStringList marked = rest;
            marked[i] = marker;
            if (commands[c].firstPositional(QStringList{QStringLiteral("zentavo-batch")} + marked) == marker)
                return i;
        }
    }
    return -1;
}

} // namespace

QString exitStatusHelp()
{
    return cliText("Exit status:\n"
                   "  0  every label was written and read back, and the list and manifest were written\n"
                   "  1  the batch stopped mid-way (the file and why on standard error), or the list or\n"
                   "     manifest could not be written\n"
                   "  2  bad options: nothing was done\n"
                   "  3  the batch was refused before anything was written (the reason on standard error)\n"
                   "  4  interrupted by SIGINT or SIGTERM: stopped after the label in hand; the list and\n"
                   "     manifest of what was written are still written\n"
                   "  5  the devices were issued already (the record says by whom): nothing was written;\n"
                   "     --start next or --reissue REASON\n"
                   "  6  the record of issued numbers could not be reached or updated (the reason on\n"
                   "     standard error); --no-registry runs without it\n");
}

int batchCommandLine(const QStringList &arguments)
{
    // Further commands join this table. The command word may stand anywhere among the options
    // (`zentavo-batch --registry X history`); without one, the batch runs.
    const Command commands[] = {
        {"run", runCommand, runFirstPositional},       {"history", historyCommand, historyFirstPositional},
        {"check", checkCommand, runFirstPositional},   {"registry", registryAdminCommand, registryAdminFirstPositional},
        {"close", closeCommand, closeFirstPositional}, {"sync", syncCommand, syncFirstPositional},
    };
    const int count = int(sizeof commands / sizeof commands[0]);

    QStringList rest = arguments;
    const QString program = rest.isEmpty() ? QStringLiteral("zentavo-batch") : rest.takeFirst();
    const Command *chosen = &commands[0];
    const int at = commandWordAt(rest, commands, count);
    if (at >= 0) {
        for (const Command &command : commands) {
            if (rest[at] == QLatin1String(command.name))
                chosen = &command;
        }
        rest.removeAt(at);
    } else if (!rest.isEmpty() && !rest.constFirst().startsWith(QLatin1Char('-'))) {
        return badOptions(cliText("unknown command \"%1\" (the commands: run, history, check, registry, close, sync)")
                              .arg(rest.constFirst()));
    }
    return chosen->run(QStringList{program} + rest);
}
