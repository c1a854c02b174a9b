#include "cli/closecommand.h"

#include "cli/batchcommand.h"
#include "cli/clioutput.h"

#include "registry/batchregistry.h"

#include <QCommandLineParser>

namespace {

struct CloseOptions
{
    QCommandLineParser parser;
    const QCommandLineOption registry{QStringLiteral("registry"), cliText("The record of issued numbers (as for run)."),
                                      cliText("setting")};
    const QCommandLineOption lastDevice{QStringLiteral("last-device"),
                                        cliText("The last device whose labels were written: the devices after it are "
                                                "given back. Without it every device of the batch stays issued."),
                                        cliText("number")};
    const QCommandLineOption reason{QStringLiteral("reason"),
                                    cliText("Why the record is closed by hand; needed without --last-device."),
                                    cliText("text")};

    CloseOptions()
    {
        parser.setApplicationDescription(
            cliText("Settles a batch record left running (zentavo-batch history shows it as "
                    "running or interrupted) by hand."));
        parser.addHelpOption();
        parser.addPositionalArgument(cliText("ID"), cliText("The record's number, as history shows it."));
        parser.addOptions({registry, lastDevice, reason});
    }
};

int bad(const QString &why)
{
    cliSay(why + cliText("\nTry 'zentavo-batch close --help' for the options."));
    return ExitBadOptions;
}

} // namespace

QString closeFirstPositional(const QStringList &arguments)
{
    CloseOptions o;
    if (!o.parser.parse(arguments) || o.parser.positionalArguments().isEmpty())
        return QString();
    return o.parser.positionalArguments().constFirst();
}

int closeCommand(const QStringList &arguments)
{
    CloseOptions o;
    if (!o.parser.parse(arguments))
        return bad(o.parser.errorText());
    if (o.parser.isSet(QStringLiteral("help"))) {
        cliPrint(stdout, o.parser.helpText());
        return ExitDone;
    }
    const QStringList positional = o.parser.positionalArguments();
    bool ok = positional.size() == 1;
    const qint64 id = ok ? positional.constFirst().toLongLong(&ok) : 0;
    if (!ok || id <= 0)
        return bad(cliText("close takes one record number, as history shows it"));
    qint64 last = -1;
    if (o.parser.isSet(o.lastDevice)) {
        last = o.parser.value(o.lastDevice).toLongLong(&ok);
        if (!ok || last < 0)
            return bad(cliText("--last-device must be a device number, not \"%1\"").arg(o.parser.value(o.lastDevice)));
    }
    QString note = o.parser.value(o.reason).trimmed();
    if (note.isEmpty() && last < 0)
        return bad(cliText("close needs --last-device N (the last device whose labels were written) or --reason TEXT"));
    if (note.isEmpty())
        note = cliText("the labels end at device %1").arg(last);

    BatchRegistry registry;
    if (!registry.open(registrySettingInUse(o.parser.value(o.registry)))) {
        cliSay(registry.error());
        return ExitRegistry;
    }
    if (!registry.closeByHand(id, last, note)) {
        cliSay(registry.error());
        return ExitRegistry;
    }
    cliPrint(stdout,
             last < 0 ? cliText("batch record %1 closed; all its devices stay issued\n").arg(id)
                      : cliText("batch record %1 closed after device %2\n").arg(id).arg(last));
    return ExitDone;
}
