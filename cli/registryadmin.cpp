/*
 * Carries out the registry subcommands init and import, from the arguments to the exit status.
 * registryAdminCommand() parses with the options of RegistryOptions, answers --help, and picks the
 * subcommand by the first positional word; usage mistakes end in bad(). Each subcommand resolves
 * the registry setting with registrySettingInUse() before using it. Results are printed to
 * standard output, while failures are told through cliSay().
 */
#include "cli/registryadmin.h"

#include "cli/batchcommand.h"
#include "cli/clioutput.h"
#include "cli/commandparser.h"
#include "cli/helpcolumns.h"

#include "generation/uitext.h"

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
    cliSay(why + UiText::tr("\n运行“zentavo-batch registry --help”查看命令。"));
    return ExitBadOptions;
}

QString helpText()
{
    return UiText::tr("用法：zentavo-batch registry init [--registry 位置] [--stations 角色]\n"
                      "      zentavo-batch registry import 文件.sqlite [--registry 位置]\n"
                      "\n"
                      "init    由数据库的所有者运行一次，建立登记册：建表，在 PostgreSQL 上还给工作站的\n"
                      "        组角色（默认 zentavo_stations）授权：读取所有记录、登记批次、\n"
                      "        结束自己的批次。再运行一次不会改变任何东西。\n"
                      "import  把某个工作站的 SQLite 登记册中的批次登记到这个登记册，每批只登记一次；\n"
                      "        其编号在登记册中已属于别的批次的，列出来而不登记（退出状态 5）。\n");
}

int initCommand(const QCommandLineParser &parser, const QString &setting)
{
    // Only a missing option takes the default role; one given with an empty value is passed on
    // empty.
    const QString role =
        parser.isSet(QStringLiteral("stations")) ? parser.value(QStringLiteral("stations")) : defaultStationRole();
    // Resolved once, so that the registry set up and the one named in the message come from the
    // same text.
    const QString inUse = registrySettingInUse(setting);
    const RegistryInitResult result = initialiseRegistry(inUse, role);
    if (!result.ok) {
        cliSay(result.error);
        return ExitRegistry;
    }
    const QString where = parseRegistryLocation(inUse).location.describe();
    // No steps done means the registry was set up before. That still counts as success, so the
    // command can be repeated.
    if (result.done.isEmpty()) {
        cliPrint(stdout, UiText::tr("%1 已经建立过；没有做任何改动。\n").arg(where));
        return ExitDone;
    }
    QString out = UiText::tr("%1 已建立：\n").arg(where);
    for (const QString &line : result.done)
        out += QStringLiteral("  ") + line + QLatin1Char('\n');
    cliPrint(stdout, out);
    return ExitDone;
}

QString conflictText(const ImportConflict &conflict)
{
    // The placeholders follow the sentence, not the argument order. All six values go in with a
    // single arg() call, so a percent sign in a station or user name is not taken for a
    // placeholder.
    const BatchRecord &r = conflict.record;
    return UiText::tr("  %2 的设备 %1（%3 由 %5 在 %4 上开始）已登记给：\n"
                      "%6")
        .arg(r.devicesText(), r.family.describe(), r.startedAt.toUTC().toString(Qt::ISODate), r.station, r.osUser,
             historyTable(conflict.holders));
}

// Opens the target first, rules out that the source is the same file, and only then opens the
// source as a registry of its own. A source that cannot serve gives ExitRefused; a registry that
// fails to open, read or take the records gives ExitRegistry.
int importCommand(const QString &file, const QString &setting)
{
    const QFileInfo source(file);
    // Opening a file that is not there would make an empty record of it.
    if (!source.isFile()) {
        cliSay(UiText::tr("%1 不是文件：什么也没有导入。").arg(file));
        return ExitRefused;
    }
    BatchRegistry target;
    if (!target.open(registrySettingInUse(setting))) {
        cliSay(target.error());
        return ExitRegistry;
    }
    // Canonical paths resolve symbolic links and relative parts, so another way of writing the
    // target's path is recognised too. The source passed isFile() above, so its path is not the
    // empty one Qt gives for a missing file.
    if (target.location().engine == RegistryLocation::Engine::Sqlite
        && QFileInfo(target.location().sqlitePath).canonicalFilePath() == source.canonicalFilePath()) {
        cliSay(UiText::tr("%1 正是要导入的目标登记册：什么也没有导入。").arg(source.absoluteFilePath()));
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
    QString out = UiText::tr("从 %2 读出 %1 个批次：%3 个已登记到 %4，%5 个原已在其中，%6 个没有登记。\n")
                      .arg(records.records.size())
                      .arg(source.absoluteFilePath())
                      .arg(result.entered)
                      .arg(target.location().describe())
                      .arg(result.already)
                      .arg(result.conflicts.size());
    if (!result.conflicts.isEmpty()) {
        out += UiText::tr("以下批次没有登记，因为它们的编号已登记给别的批次：\n");
        for (const ImportConflict &conflict : result.conflicts)
            out += conflictText(conflict);
    }
    cliPrint(stdout, out);
    // Conflicts are a result, not a failure: the summary is printed either way, and the status
    // tells a script that some batches were left out.
    return result.conflicts.isEmpty() ? int(ExitDone) : int(ExitIssued);
}

// The registry command's options, for the command and for telling where its word stands.
struct RegistryOptions
{
    QCommandLineParser parser;
    QVector<HelpEntry> help; // the options' whole descriptions, for --help
    const QCommandLineOption registry{QStringLiteral("registry"), UiText::tr("已发编号登记册（与 run 相同）。"),
                                      UiText::tr("位置")};
    const QCommandLineOption stations{QStringLiteral("stations"),
                                      UiText::tr("init：工作站的组角色（默认 %1）。").arg(defaultStationRole()),
                                      UiText::tr("角色")};

    // The option members have initialisers, so they are complete before this body hands them to
    // the parser.
    RegistryOptions()
    {
        parser.setApplicationDescription(helpText());
        parser.addHelpOption();
        parser.addPositionalArgument(QStringLiteral("init|import"), UiText::tr("要做的事。"));
        const QList<QCommandLineOption> options{registry, stations};
        parser.addOptions(options);
        help = helpEntries(options);
    }
};

} // namespace

QString registryAdminFirstPositional(const QStringList &arguments)
{
    // Built from the same options as the command, so both agree on which options take a value: in
    // "--registry X init" the first positional is init, not X.
    RegistryOptions o;
    return firstPositionalOf(o.parser, arguments);
}

int registryAdminCommand(const QStringList &arguments)
{
    RegistryOptions o;
    QCommandLineParser &parser = o.parser;
    const QCommandLineOption &registry = o.registry;
    // parse() returns to the caller on an error or on --help, where process() would end the
    // program; both are therefore handled here.
    if (!parser.parse(arguments))
        return bad(parser.errorText());
    // Tested before the words are counted, so --help works without a subcommand.
    if (parser.isSet(QStringLiteral("help"))) {
        cliPrint(stdout, helpInColumns(parser.helpText(), o.help));
        return ExitDone;
    }
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty())
        return bad(UiText::tr("registry 需要一个命令：init 或 import"));
    const QString &what = words.constFirst();
    if (what == QLatin1String("init")) {
        if (words.size() > 1)
            return bad(UiText::tr("多余的参数“%1”").arg(words.at(1)));
        return initCommand(parser, parser.value(registry));
    }
    if (what == QLatin1String("import")) {
        // The count includes the word import itself, so one file makes 2. With three or more
        // words, the one at index 2 is the first surplus word and is named.
        if (words.size() != 2)
            return bad(words.size() < 2 ? UiText::tr("registry import 需要要导入的 SQLite 文件")
                                        : UiText::tr("多余的参数“%1”").arg(words.at(2)));
        return importCommand(words.at(1), parser.value(registry));
    }
    return bad(UiText::tr("未知的 registry 命令“%1”（可用命令：init、import）").arg(what));
}
