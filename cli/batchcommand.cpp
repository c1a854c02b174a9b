/*
 * Turns the run command's arguments into a BatchCommand, or into a help, version or error result.
 * One table of options drives it: the same entries feed the parser, the --help text and the
 * filling of the command. parseRunOptions parses first, then commandOf lays the given values over
 * the form's start values, and checkRunOptions validates them and reads what has no setter, the
 * numbers and the label placement. The reading and checking helpers answer with a string: empty
 * means nothing is wrong, other text is the message for the user.
 */
#include "cli/batchcommand.h"

#include "cli/clioutput.h"
#include "cli/helpcolumns.h"

#include "generation/formstart.h"
#include "generation/batchcheck.h"
#include "generation/errorcorrection.h"
#include "generation/uitext.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QVector>

#include <functional>

namespace {

// One option of the run command, as --help lists it.
struct RunOption
{
    // Without the leading dashes, as QCommandLineParser wants it. The name is also the key for
    // later lookups, so a rename here must be carried into checkRunOptions and readNumbers, which
    // ask for options by literal text.
    QString name;
    QString valueName; // empty: a switch
    QString help;
    // What the option sets in the command when it is given, with its value; none for the numbers,
    // which the validation reads within their ranges.
    std::function<void(BatchCommand &, const QString &)> set;
};

using Command = BatchCommand;
using Value = const QString &;

// The form's fields and switches, with the form's start values as defaults.
QVector<RunOption> formOptions()
{
    // Read here only to show the defaults; commandOf takes them from the same function, so the
    // help and the real defaults agree. In the texts, arg fills the lowest-numbered place first:
    // for --start the first call fills both %1 with the start number, the second fills %2 with the
    // last device number.
    const BatchSettings form = formstart::batch();
    return {
        {QStringLiteral("url"), UiText::tr("前缀"), UiText::tr("代码文本的 URL 前缀（默认：%1）。").arg(form.urlPrefix),
         [](Command &c, Value v) { c.settings.urlPrefix = v; }},
        {QStringLiteral("start"), UiText::tr("编号"),
         UiText::tr("第一个设备编号，0 到 %2；或 next：登记册中从 %1 起第一个空闲的开始值（默认：%1）。")
             .arg(form.startNumber)
             .arg(kLastDeviceNumber),
         [](Command &c, Value v) { c.startNext = v == QLatin1String("next"); }},
        {QStringLiteral("devices"), UiText::tr("数量"),
         UiText::tr("设备数量，0 到 %1（默认：%2）。").arg(kLastDeviceNumber).arg(form.deviceCount), nullptr},
        {QStringLiteral("ports"), UiText::tr("数量"),
         UiText::tr("每台设备的端口数，0 到 255；铁塔方案下 255 表示每台设备一张标签（默认：%1）。")
             .arg(form.portCount),
         nullptr},
        {QStringLiteral("id-byte"), UiText::tr("字节"),
         UiText::tr("设备识别码（一个字节），0 到 255（默认：%1）。").arg(form.idByte), nullptr},
        {QStringLiteral("separator"), UiText::tr("文字"),
         UiText::tr("十六进制代码中端口部分前的隔离符号（默认：%1）。").arg(form.separator),
         [](Command &c, Value v) { c.settings.separator = v; }},
        {QStringLiteral("tower"), QString(), UiText::tr("铁塔方案：设备和端口用十进制数字，编号以厂商代码开头。"),
         [](Command &c, Value) { c.settings.tower = true; }},
        {QStringLiteral("vendor"), UiText::tr("代码"),
         UiText::tr("铁塔方案的厂商代码（默认：%1）。").arg(form.vendorCode),
         [](Command &c, Value v) { c.settings.vendorCode = v; }},
        {QStringLiteral("no-decimal"), QString(), UiText::tr("列表行不带十进制部分。"),
         [](Command &c, Value) { c.settings.decimalPart = false; }},
        {QStringLiteral("no-port-codes"), QString(),
         UiText::tr("不带端口后缀：每台设备一个十六进制代码，编号不带端口。"),
         [](Command &c, Value) { c.settings.portCodes = false; }},
        {QStringLiteral("no-ff-line"), QString(), UiText::tr("列表中不列整机的 FF 行。"),
         [](Command &c, Value) { c.settings.ffLine = false; }},
        {QStringLiteral("no-ff-tail"), QString(), UiText::tr("FF 行和 FF 标签不带末尾的“ff”。"),
         [](Command &c, Value) { c.settings.ffTail = false; }},
        {QStringLiteral("framed"), QString(), UiText::tr("带边框的标签（默认：无边框）。"),
         [](Command &c, Value) { c.options.borderless = false; }},
        {QStringLiteral("no-pictures"), QString(), UiText::tr("不写标签图片：只生成列表。"),
         [](Command &c, Value) { c.options.savePictures = false; }},
        {QStringLiteral("company"), UiText::tr("名称"),
         UiText::tr("带边框标签上的公司名称（默认：%1）。").arg(formstart::company()),
         [](Command &c, Value v) { c.company = v; }},
        {QStringLiteral("number-font"), UiText::tr("字体"),
         UiText::tr("两种标签上印出的编号的字体，写成“字体族,磅数”或只写字体族"
                    "（默认：标签各自的字体）。"),
         [](Command &c, Value v) { c.numberFont = v; }},
        {QStringLiteral("no-auto-size"), QString(), UiText::tr("印出的编号不随标签自动缩放。"),
         [](Command &c, Value) { c.autoSize = false; }},
        {QStringLiteral("ecc"), UiText::tr("等级"),
         UiText::tr("二维码的纠错等级：L（损坏约 7 % 仍可读出）、M（15 %）、"
                    "Q（25 %）或 H（30 %）；等级越高，二维码越大、模块越小（默认：L）。"),
         [](Command &c, Value v) { errorCorrectionFromLetter(v.trimmed(), &c.settings.errorCorrection); }},
    };
}

// Where the batch's files go, its record, and its labels for the printer.
QVector<RunOption> outputOptions()
{
    // --reissue and --station are trimmed as they are stored, so a value of blanks reaches the
    // validation as empty and is refused there. Paths are kept as typed.
    QVector<RunOption> options = {
        {QStringLiteral("out"), UiText::tr("目录"),
         UiText::tr("在其中建立 二维码/<编号>/ 的文件夹（默认：当前文件夹）。"),
         [](Command &c, Value v) { c.outDir = v; }},
        {QStringLiteral("list"), UiText::tr("文件"),
         UiText::tr("把代码文本的列表写入这个文件，格式与窗口保存的相同（- 表示标准输出）。"),
         [](Command &c, Value v) { c.listPath = v; }},
        {QStringLiteral("manifest"), UiText::tr("文件"),
         UiText::tr("每写一张图片写一行 CSV：代码、编号、端口、路径、大小、SHA-256、回读结果。"),
         [](Command &c, Value v) { c.manifestPath = v; }},
        {QStringLiteral("replace"), QString(),
         UiText::tr(
             "替换以前的批次留在本批次路径上的图片（不加此选项时这样的批次会被拒绝，状态 3；--reissue 也会替换）。"),
         [](Command &c, Value) { c.replacePictures = true; }},
        {QStringLiteral("quiet"), QString(), UiText::tr("不显示进度行。"), [](Command &c, Value) { c.quiet = true; }},
        {QStringLiteral("registry"), UiText::tr("位置"),
         UiText::tr(
             "已发编号登记册：postgresql://user@host:port/db、postgresql:///db?host=/socket/dir，或一个 SQLite "
             "文件：绝对路径、~/路径，或 ./路径（在设置文件所在的文件夹 ~/.config/zentavo "
             "中）（默认：ZENTAVO_REGISTRY、设置文件的 registry 键，或 ~/.local/share/zentavo/registry.sqlite）。"),
         [](Command &c, Value v) { c.registry = v; }},
        {QStringLiteral("no-registry"), QString(), UiText::tr("不在已发编号登记册中登记，也不对照它检查。"),
         [](Command &c, Value) { c.noRegistry = true; }},
        {QStringLiteral("offline"), QString(),
         UiText::tr("连不上已发编号登记册时，把批次记在本工作站的日志里，一旦能连上就登记进去（在下一批时，或用 "
                    "zentavo-batch sync）。"),
         [](Command &c, Value) { c.offline = true; }},
        {QStringLiteral("reissue"), UiText::tr("原因"), UiText::tr("写入已经发放过的编号；原因随批次一起登记。"),
         [](Command &c, Value v) { c.reissueReason = v.trimmed(); }},
        {QStringLiteral("station"), UiText::tr("名称"),
         UiText::tr("本工作站在已发编号登记册中的名称（默认：设置文件的 station 键，或主机名）。"),
         [](Command &c, Value v) { c.station = v.trimmed(); }},
        {QStringLiteral("pdf"), UiText::tr("文件"),
         UiText::tr("全部标签写完后，另把本批次的标签写成矢量 PDF（- 表示标准输出）。"),
         [](Command &c, Value v) { c.pdfPath = v; }},
        {QStringLiteral("print"), UiText::tr("打印机"),
         UiText::tr("全部标签写完后，另在这台打印机（CUPS）上打印本批次的标签。"),
         [](Command &c, Value v) { c.printer = v; }},
    };
    // The labels' size and placement: read in the validation, which knows whether they go anywhere.
    for (const QString &name : labelPrintOptionNames())
        options.append({name, UiText::tr("值"), UiText::tr("--pdf 和 --print 的标签：见下文。"), nullptr});
    return options;
}

// The run command's options, in --help order.
QVector<RunOption> runOptions()
{
    return formOptions() + outputOptions();
}

// The word run is declared for the help text alone. The command word is gone before the parser
// sees the arguments, so a positional argument that does turn up is refused in parseRunOptions.
void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        UiText::tr("不开窗口，为一批充电设备生成二维码标签：图片、列表和回读都与窗口的批次相同，\n"
                   "默认值是表单的初始值。\n"
                   "命令：run（默认，可省略）、history（已发编号登记册）、check\n"
                   "（本批次的设备在登记册中是否空闲）。"));
    parser.addPositionalArgument(QStringLiteral("run"), UiText::tr("命令：run，生成一个批次（默认）。"),
                                 QStringLiteral("[run]"));
}

// An option built with a value name takes a value; one built without is a switch. An empty
// valueName in the table therefore changes how the command line is read, not just its help.
QCommandLineOption commandLineOption(const RunOption &option)
{
    return option.valueName.isEmpty() ? QCommandLineOption(option.name, option.help)
                                      : QCommandLineOption(option.name, option.help, option.valueName);
}

// QCommandLineParser refuses a name that is already taken, so the table's names must differ from
// each other and from those of the help and version options added before them.
void addOptions(QCommandLineParser &parser, const QVector<RunOption> &options)
{
    for (const RunOption &option : options)
        parser.addOption(commandLineOption(option));
}

// The help, the descriptions of the options in columns.
QString helpOf(const QCommandLineParser &parser, const QVector<RunOption> &options)
{
    QVector<HelpEntry> entries;
    // Built by the same function as the parser's own options, so the names in the entries match
    // those in the parser's help text.
    for (const RunOption &option : options)
        entries << helpEntry(commandLineOption(option));
    return helpInColumns(parser.helpText(), entries);
}

// The form's start values, then what each option given sets.
BatchCommand commandOf(const QCommandLineParser &parser, const QVector<RunOption> &options)
{
    BatchCommand c;
    c.settings = formstart::batch();
    c.company = formstart::company();
    c.autoSize = formstart::autoSize;
    c.outDir = QStringLiteral(".");
    // Runs after the defaults are in place, since the setters overwrite them. An option given
    // twice counts with its last value: --url a --url b leaves b. For a switch the value is empty
    // and its setter ignores it.
    for (const RunOption &option : options) {
        if (option.set && parser.isSet(option.name))
            option.set(c, parser.value(option.name));
    }
    // The form reads check_num and check_ff_qr into both the settings and the label switches.
    c.options.decimalSuffix = c.settings.portCodes;
    // Both copies come after the loop because --no-port-codes and --no-ff-tail change the settings
    // in it: with --no-ff-tail, ffTail is false by now and hexSuffix follows. Copied earlier, the
    // label switches would keep the start values.
    c.options.hexSuffix = c.settings.ffTail;
    return c;
}

// The form's spin boxes: a value outside their range is refused, not clamped.
QString readNumber(const QCommandLineParser &parser, const QString &name, int low, int high, int &value)
{
    // Not given: value keeps the form's start value, and the empty string says all is well.
    if (!parser.isSet(name))
        return QString();
    const QString given = parser.value(name);
    bool ok = false;
    // Read as 64 bits so that a number too large for int is compared with the range instead of
    // wrapping. Empty text, 1.5 or a number beyond 64 bits leaves ok false. For --ports, 255
    // passes and 256 is refused.
    const qlonglong number = given.trimmed().toLongLong(&ok);
    // The user's own text is filled in last, so a %1 typed in it is not taken for a place to fill.
    if (!ok || number < low || number > high)
        return UiText::tr("--%1 必须是 %2 到 %3 的整数，不能是“%4”").arg(name).arg(low).arg(high).arg(given);
    // Both bounds are ints, so the cast loses nothing after the range test.
    value = int(number);
    return QString();
}

QString readNumbers(const QCommandLineParser &parser, BatchCommand &c)
{
    struct Number
    {
        const char *name;
        int high;
        // Where the number goes, inside the command; null: this option is not read as a number.
        int *value;
    };
    // With --start next there is no number to read, and the null pointer keeps readNumber from
    // refusing the word. The setter compares exactly, so Next is read as a number and refused.
    const Number numbers[] = {
        {"start", kLastDeviceNumber, c.startNext ? nullptr : &c.settings.startNumber},
        {"devices", kLastDeviceNumber, &c.settings.deviceCount},
        {"ports", 255, &c.settings.portCount},
        {"id-byte", 255, &c.settings.idByte},
    };
    for (const Number &number : numbers) {
        const QString why = number.value
            ? readNumber(parser, QString::fromLatin1(number.name), 0, number.high, *number.value)
            : QString();
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

// The one validation step: the first thing wrong with the options, in plain words naming the option.
QString checkRunOptions(const QCommandLineParser &parser, BatchCommand &c)
{
    const auto given = [&parser](const char *name) { return parser.isSet(QString::fromLatin1(name)); };
    // More than a check: this stores the numbers in c, as setLabelPrintOption below stores the
    // placement. Without this step the batch would run with the form's start values whatever
    // numbers were given.
    const QString numbers = readNumbers(parser, c);
    if (!numbers.isEmpty())
        return numbers;
    // The setter in formOptions drops the result of the conversion, so the letter is converted
    // again here, into a throwaway, to learn whether it is valid.
    ErrorCorrection level;
    if (given("ecc") && !errorCorrectionFromLetter(parser.value(QStringLiteral("ecc")).trimmed(), &level))
        return UiText::tr("--ecc 必须是 L、M、Q 或 H，不能是“%1”").arg(parser.value(QStringLiteral("ecc")));
    if (given("number-font") && c.numberFont.trimmed().isEmpty())
        return UiText::tr("--number-font 需要一个字体，例如“Liberation Sans,40”");
    // outDir starts as the current folder, so it is empty only when --out was given an empty
    // value; the parser need not be asked.
    if (c.outDir.isEmpty())
        return UiText::tr("--out 需要一个文件夹");
    // An empty listPath also stands for no list, so the parser has to tell an empty value from an
    // option left out. The same holds for --manifest, --pdf and --print.
    if (given("list") && c.listPath.isEmpty())
        return UiText::tr("--list 需要一个文件，或用 - 表示标准输出");
    // Unlike --list and --pdf, the manifest cannot go to standard output, so - is refused too.
    if (given("manifest") && (c.manifestPath.isEmpty() || c.manifestPath == QLatin1String("-")))
        return UiText::tr("--manifest 需要一个文件");
    if (given("station") && c.station.isEmpty())
        return UiText::tr("--station 需要工作站的名称");
    if (given("reissue") && c.reissueReason.isEmpty())
        return UiText::tr("--reissue 需要说明重新写入这些编号的原因");
    // Each of these options works with the record that --no-registry turns off, so the combination
    // is refused rather than one side being ignored.
    if (c.noRegistry && (given("registry") || given("reissue") || c.startNext || c.offline))
        return UiText::tr("--no-registry 不能与 --registry、--reissue、--start next 或 --offline 同用");
    if (c.startNext && given("reissue"))
        return UiText::tr("--start next 和 --reissue 不能同用");
    if (given("pdf") && c.pdfPath.isEmpty())
        return UiText::tr("--pdf 需要一个文件");
    if (given("print") && c.printer.isEmpty())
        return UiText::tr("--print 需要打印机的名称");
    for (const QString &name : labelPrintOptionNames()) {
        if (!parser.isSet(name))
            continue;
        // Size and placement have no effect without a PDF or a printer, so such an option on its
        // own is an error.
        if (c.pdfPath.isEmpty() && c.printer.isEmpty())
            return UiText::tr("--%1 要与 --pdf 或 --print 同用").arg(name);
        const QString why = setLabelPrintOption(c.print, name, parser.value(name));
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

// Starts from a fresh ParsedRun, so a command that failed its checks does not travel to the caller
// along with the error.
ParsedRun failed(const QString &why)
{
    ParsedRun parsed;
    parsed.what = ParsedRun::Error;
    parsed.error = why;
    return parsed;
}

} // namespace

QString defaultUrlPrefix()
{
    return formstart::batch().urlPrefix;
}

ParsedRun parseRunOptions(const QStringList &arguments)
{
    // One table for the parser, the help and the command, so an option cannot be accepted without
    // also being listed.
    const QVector<RunOption> options = runOptions();
    QCommandLineParser parser;
    describe(parser);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    addOptions(parser, options);

    ParsedRun parsed;
    // parse only reports a failure; process would print its own message and end the program,
    // leaving the caller no say in the text or exit status.
    if (!parser.parse(arguments))
        return failed(parser.errorText());
    // Help and version are answered before the values are checked: --help --ports 999 shows the
    // help. An unknown option still fails first, in parse.
    if (parser.isSet(help)) {
        parsed.what = ParsedRun::Help;
        parsed.helpText = helpOf(parser, options) + QLatin1Char('\n') + UiText::tr("--pdf 和 --print 的标签：\n")
            + labelPrintOptionsHelp();
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.what = ParsedRun::Version;
        return parsed;
    }
    // The bare word is handed over beside the message, so the caller can look at it without taking
    // the text apart. For the words foo bar it is foo.
    if (!parser.positionalArguments().isEmpty()) {
        parsed = failed(UiText::tr("多余的参数“%1”").arg(parser.positionalArguments().constFirst()));
        parsed.stray = parser.positionalArguments().constFirst();
        return parsed;
    }
    parsed.command = commandOf(parser, options);
    // parsed.what still has its initial value Run here, so with no complaint the filled command is
    // returned as it stands.
    const QString why = checkRunOptions(parser, parsed.command);
    return why.isEmpty() ? parsed : failed(why);
}
