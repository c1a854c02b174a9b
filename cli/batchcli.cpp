#include "cli/batchcli.h"

#include "cli/batchcommand.h"
#include "cli/clioutput.h"
#include "cli/registryadmin.h"
#include "cli/registrycommands.h"
#include "cli/runcommand.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

int badOptions(const QString &why)
{
    cliPrint(stderr, QStringLiteral("zentavo-batch: %1\n").arg(why)
                      + cliText("Try 'zentavo-batch --help' for the options.\n"));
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
        cliPrint(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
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
};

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
    // Further commands join this table; a first word that is not an option names one.
    const Command commands[] = {
        {"run", runCommand},
        {"history", historyCommand},
        {"check", checkCommand},
        {"registry", registryAdminCommand},
    };

    QStringList rest = arguments;
    const QString program = rest.isEmpty() ? QStringLiteral("zentavo-batch") : rest.takeFirst();
    const Command *chosen = &commands[0];
    if (!rest.isEmpty() && !rest.constFirst().startsWith(QLatin1Char('-'))) {
        const QString word = rest.takeFirst();
        chosen = nullptr;
        for (const Command &command : commands) {
            if (word == QLatin1String(command.name))
                chosen = &command;
        }
        if (!chosen)
            return badOptions(cliText("unknown command \"%1\" (the commands: run, history, check, registry)").arg(word));
    }
    return chosen->run(QStringList{program} + rest);
}
