#include "cli/batchcli.h"

#include "cli/batchcommand.h"
#include "cli/clioutput.h"
#include "cli/closecommand.h"
#include "cli/registryadmin.h"
#include "cli/historycommand.h"
#include "cli/registrycommands.h"
#include "cli/runcommand.h"

#include "generation/uitext.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

int badOptions(const QString &why)
{
    cliPrint(stderr,
             QStringLiteral("zentavo-batch: %1\n").arg(why) + UiText::tr("运行“zentavo-batch --help”查看选项。\n"));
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
    return parseRunOptions(arguments).stray;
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
    return UiText::tr("退出状态：\n"
                      "  0  每张标签都已写入并回读无误，列表和清单也已写入\n"
                      "  1  批次中途停止（文件和原因见标准错误），或列表、清单无法写入\n"
                      "  2  选项有误：什么也没有做\n"
                      "  3  批次在写入任何内容之前被拒绝（原因见标准错误）\n"
                      "  4  被 SIGINT 或 SIGTERM 中断：在手头这张标签之后停止；\n"
                      "     已写内容的列表和清单照常写入\n"
                      "  5  这些设备已经发放过（登记册写明由谁发放）：什么也没有写；\n"
                      "     请用 --start next 或 --reissue 原因\n"
                      "  6  无法连接或更新已发编号登记册（原因见标准错误）；\n"
                      "     --no-registry 可不用登记册运行\n");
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
        return badOptions(
            UiText::tr("未知命令“%1”（可用命令：run、history、check、registry、close、sync）").arg(rest.constFirst()));
    }
    return chosen->run(QStringList{program} + rest);
}
