/*
 * Ends a batch record by hand from the command line. closeCommand checks the whole command line
 * before it opens the record, so a wrong option gives ExitBadOptions with the record untouched;
 * failures to open or close the record give ExitRegistry. CloseOptions holds the parser and its
 * options, and both entry points build it anew.
 */
#include "cli/closecommand.h"

#include "cli/batchcommand.h"
#include "cli/clioutput.h"
#include "cli/commandparser.h"
#include "cli/helpcolumns.h"

#include "generation/uitext.h"

#include "registry/batchregistry.h"

#include <QCommandLineParser>

namespace {

// The options are members so that closeCommand can look them up by object. They are initialized
// before the constructor's body runs, which hands them to the parser.
struct CloseOptions
{
    QCommandLineParser parser;
    QVector<HelpEntry> help; // the options' whole descriptions, for --help
    const QCommandLineOption registry{QStringLiteral("registry"), UiText::tr("已发编号登记册（与 run 相同）。"),
                                      UiText::tr("位置")};
    const QCommandLineOption
        lastDevice{QStringLiteral("last-device"),
                   UiText::tr("标签已写好的最后一台设备：其后的设备退回。不加此选项时，本批次的所有设备仍算已发放。"),
                   UiText::tr("编号")};
    const QCommandLineOption reason{QStringLiteral("reason"),
                                    UiText::tr("手动结束这条记录的原因；没有 --last-device 时必须给出。"),
                                    UiText::tr("文字")};

    CloseOptions()
    {
        parser.setApplicationDescription(
            UiText::tr("手动结束仍在进行中的批次记录（zentavo-batch history 显示为进行中或已中断）。"));
        parser.addHelpOption();
        parser.addPositionalArgument(UiText::tr("记录号"), UiText::tr("记录的编号，与 history 显示的相同。"));
        const QList<QCommandLineOption> options{registry, lastDevice, reason};
        parser.addOptions(options);
        help = helpEntries(options);
    }
};

int bad(const QString &why)
{
    cliSay(why + UiText::tr("\n运行“zentavo-batch close --help”查看选项。"));
    return ExitBadOptions;
}

} // namespace

QString closeFirstPositional(const QStringList &arguments)
{
    // Needs the full set of options: only then is the word after --reason known to be its value
    // and not a positional argument.
    CloseOptions o;
    return firstPositionalOf(o.parser, arguments);
}

int closeCommand(const QStringList &arguments)
{
    CloseOptions o;
    if (!o.parser.parse(arguments))
        return bad(o.parser.errorText());
    if (o.parser.isSet(QStringLiteral("help"))) {
        cliPrint(stdout, helpInColumns(o.parser.helpText(), o.help));
        return ExitDone;
    }
    const QStringList positional = o.parser.positionalArguments();
    bool ok = positional.size() == 1;
    // The conversion overwrites ok, so 12x fails here just as a missing or second argument does; 0
    // converts but is refused by the test on id.
    const qint64 id = ok ? positional.constFirst().toLongLong(&ok) : 0;
    if (!ok || id <= 0)
        return bad(UiText::tr("close 需要一个记录号，与 history 显示的相同"));
    // -1 stands for no last device. Device 0 is a valid answer, so the tests below ask for last <
    // 0, not for zero.
    qint64 last = -1;
    if (o.parser.isSet(o.lastDevice)) {
        last = o.parser.value(o.lastDevice).toLongLong(&ok);
        if (!ok || last < 0)
            return bad(UiText::tr("--last-device 必须是设备编号，不能是“%1”").arg(o.parser.value(o.lastDevice)));
    }
    QString note = o.parser.value(o.reason).trimmed();
    if (note.isEmpty() && last < 0)
        return bad(UiText::tr("close 需要 --last-device 编号（标签已写好的最后一台设备）或 --reason 文字"));
    // Only reached without a reason when a last device was given, so the note is never empty.
    if (note.isEmpty())
        note = UiText::tr("标签写到设备 %1 为止").arg(last);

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
             last < 0 ? UiText::tr("批次记录 %1 已结束；其所有设备仍算已发放\n").arg(id)
                      : UiText::tr("批次记录 %1 已在设备 %2 之后结束\n").arg(id).arg(last));
    return ExitDone;
}
