#include "cli/batchcommand.h"

#include "cli/clioutput.h"

#include "generation/formstart.h"
#include "generation/batchcheck.h"
#include "generation/errorcorrection.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QVector>

#include <functional>

namespace {

// One option of the run command, as --help lists it.
struct RunOption
{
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
    const BatchSettings form = formstart::batch();
    return {
        {cliText("url"), cliText("prefix"), cliText("URL prefix of the code texts (default: %1).").arg(form.urlPrefix),
         [](Command &c, Value v) { c.settings.urlPrefix = v; }},
        {cliText("start"), cliText("number"),
         cliText("First device number, 0 to %2, or next: the first free start of the record of issued numbers from %1 "
                 "on (default: %1).")
             .arg(form.startNumber)
             .arg(kLastDeviceNumber),
         [](Command &c, Value v) { c.startNext = v == QLatin1String("next"); }},
        {cliText("devices"), cliText("count"),
         cliText("Number of devices, 0 to %1 (default: %2).").arg(kLastDeviceNumber).arg(form.deviceCount), nullptr},
        {cliText("ports"), cliText("count"),
         cliText("Ports per device, 0 to 255; 255 in the tower scheme: one label per device (default: %1).")
             .arg(form.portCount),
         nullptr},
        {cliText("id-byte"), cliText("byte"),
         cliText("Device identification byte, 0 to 255 (default: %1).").arg(form.idByte), nullptr},
        {cliText("separator"), cliText("text"),
         cliText("Separator before the port part of a hexadecimal code (default: %1).").arg(form.separator),
         [](Command &c, Value v) { c.settings.separator = v; }},
        {cliText("tower"), QString(),
         cliText("Tower scheme: decimal device and port digits, the number led by the vendor code."),
         [](Command &c, Value) { c.settings.tower = true; }},
        {cliText("vendor"), cliText("code"),
         cliText("Vendor code of the tower scheme (default: %1).").arg(form.vendorCode),
         [](Command &c, Value v) { c.settings.vendorCode = v; }},
        {cliText("no-decimal"), QString(), cliText("List lines without their decimal part."),
         [](Command &c, Value) { c.settings.decimalPart = false; }},
        {cliText("no-port-codes"), QString(),
         cliText("No port suffix: one hexadecimal code per device, numbers without the port."),
         [](Command &c, Value) { c.settings.portCodes = false; }},
        {cliText("no-ff-line"), QString(), cliText("No FF line for the whole device in the list."),
         [](Command &c, Value) { c.settings.ffLine = false; }},
        {cliText("no-ff-tail"), QString(), cliText("The FF line and FF label without their \"ff\" tail."),
         [](Command &c, Value) { c.settings.ffTail = false; }},
        {cliText("framed"), QString(), cliText("Framed labels (default: borderless)."),
         [](Command &c, Value) { c.options.borderless = false; }},
        {cliText("no-pictures"), QString(), cliText("Write no label pictures: the list only."),
         [](Command &c, Value) { c.options.savePictures = false; }},
        {cliText("company"), cliText("name"),
         cliText("Company name on the framed label (default: %1).").arg(formstart::company()),
         [](Command &c, Value v) { c.company = v; }},
        {cliText("number-font"), cliText("font"),
         cliText("Font of the printed number on both layouts, as \"Family,points\" or a family alone\n"
                 "(default: the labels' own fonts)."),
         [](Command &c, Value v) { c.numberFont = v; }},
        {cliText("no-auto-size"), QString(), cliText("Do not scale the printed number to its label."),
         [](Command &c, Value) { c.autoSize = false; }},
        {cliText("ecc"), cliText("level"),
         cliText(
             "Error-correction level of the QR symbols: L (a symbol reads with about 7 % of it damaged), M (15 %),\n"
             "Q (25 %) or H (30 %); a higher level gives a larger symbol with smaller modules (default: L)."),
         [](Command &c, Value v) { errorCorrectionFromLetter(v.trimmed(), &c.settings.errorCorrection); }},
    };
}

// Where the batch's files go, its record, and its labels for the printer.
QVector<RunOption> outputOptions()
{
    QVector<RunOption> options = {
        {cliText("out"), cliText("folder"),
         cliText("Folder under which 二维码/<number>/ is made (default: the current folder)."),
         [](Command &c, Value v) { c.outDir = v; }},
        {cliText("list"), cliText("file"),
         cliText("Write the list of code texts to this file, as the window saves it (- : standard output)."),
         [](Command &c, Value v) { c.listPath = v; }},
        {cliText("manifest"), cliText("file"),
         cliText("Write a CSV row per written picture: code, number, port, path, size, SHA-256, read back."),
         [](Command &c, Value v) { c.manifestPath = v; }},
        {cliText("replace"), QString(),
         cliText("Replace the pictures an earlier batch left at this batch's paths (without it such a batch is "
                 "refused, status 3; --reissue replaces them too)."),
         [](Command &c, Value) { c.replacePictures = true; }},
        {cliText("quiet"), QString(), cliText("No progress line."), [](Command &c, Value) { c.quiet = true; }},
        {cliText("registry"), cliText("setting"),
         cliText("The record of issued numbers: postgresql://user@host:port/db, postgresql:///db?host=/socket/dir, "
                 "or an SQLite file: an absolute path, ~/path, or ./path for one in the settings file's folder "
                 "(~/.config/zentavo) (default: ZENTAVO_REGISTRY, the settings file's registry key, or "
                 "~/.local/share/zentavo/registry.sqlite)."),
         [](Command &c, Value v) { c.registry = v; }},
        {cliText("no-registry"), QString(),
         cliText("Record nothing and check nothing against the record of issued numbers."),
         [](Command &c, Value) { c.noRegistry = true; }},
        {cliText("offline"), QString(),
         cliText("When the record of issued numbers cannot be reached, keep the batch in this station's journal and "
                 "enter it into the record as soon as it can be reached (at the next batch, or zentavo-batch sync)."),
         [](Command &c, Value) { c.offline = true; }},
        {cliText("reissue"), cliText("reason"),
         cliText("Write numbers that were issued already; the reason is recorded with the batch."),
         [](Command &c, Value v) { c.reissueReason = v.trimmed(); }},
        {cliText("station"), cliText("name"),
         cliText("The station's name in the record of issued numbers (default: the settings file's station key, or "
                 "the host name)."),
         [](Command &c, Value v) { c.station = v.trimmed(); }},
        {cliText("pdf"), cliText("file"),
         cliText("Also write the batch's labels as a vector PDF, once every label is written (- : standard output)."),
         [](Command &c, Value v) { c.pdfPath = v; }},
        {cliText("print"), cliText("printer"),
         cliText("Also print the batch's labels on this printer (CUPS), once every label is written."),
         [](Command &c, Value v) { c.printer = v; }},
    };
    // The labels' size and placement: read in the validation, which knows whether they go anywhere.
    for (const QString &name : labelPrintOptionNames())
        options.append({name, cliText("value"), cliText("Labels for --pdf and --print: see below."), nullptr});
    return options;
}

// The run command's options, in --help order.
QVector<RunOption> runOptions()
{
    return formOptions() + outputOptions();
}

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        cliText("Makes the QR code labels of a batch of charging devices without a window: the same pictures,\n"
                "list and read-back as the window's batch, with the form's start values as defaults.\n"
                "Commands: run (the default; may be left out), history (the record of issued numbers), check\n"
                "(whether the batch's devices are free in it)."));
    parser.addPositionalArgument(QStringLiteral("run"), cliText("The command: run, one batch (the default)."),
                                 QStringLiteral("[run]"));
}

void addOptions(QCommandLineParser &parser, const QVector<RunOption> &options)
{
    for (const RunOption &option : options) {
        parser.addOption(option.valueName.isEmpty() ? QCommandLineOption(option.name, option.help)
                                                    : QCommandLineOption(option.name, option.help, option.valueName));
    }
}

// The form's start values, then what each option given sets.
BatchCommand commandOf(const QCommandLineParser &parser, const QVector<RunOption> &options)
{
    BatchCommand c;
    c.settings = formstart::batch();
    c.company = formstart::company();
    c.autoSize = formstart::autoSize;
    c.outDir = QStringLiteral(".");
    for (const RunOption &option : options) {
        if (option.set && parser.isSet(option.name))
            option.set(c, parser.value(option.name));
    }
    // The form reads check_num and check_ff_qr into both the settings and the label switches.
    c.options.decimalSuffix = c.settings.portCodes;
    c.options.hexSuffix = c.settings.ffTail;
    return c;
}

// The form's spin boxes: a value outside their range is refused, not clamped.
QString readNumber(const QCommandLineParser &parser, const QString &name, int low, int high, int &value)
{
    if (!parser.isSet(name))
        return QString();
    const QString given = parser.value(name);
    bool ok = false;
    const qlonglong number = given.trimmed().toLongLong(&ok);
    if (!ok || number < low || number > high)
        return cliText("--%1 must be a whole number from %2 to %3, not \"%4\"").arg(name).arg(low).arg(high).arg(given);
    value = int(number);
    return QString();
}

QString readNumbers(const QCommandLineParser &parser, BatchCommand &c)
{
    struct Number
    {
        const char *name;
        int high;
        int *value;
    };
    const Number numbers[] = {
        {"start", kLastDeviceNumber, c.startNext ? nullptr : &c.settings.startNumber},
        {"devices", kLastDeviceNumber, &c.settings.deviceCount},
        {"ports", 255, &c.settings.portCount},
        {"id-byte", 255, &c.settings.idByte},
    };
    for (const Number &number : numbers) {
        const QString why =
            number.value ? readNumber(parser, cliText(number.name), 0, number.high, *number.value) : QString();
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

// The one validation step: the first thing wrong with the options, in plain words naming the option.
QString checkRunOptions(const QCommandLineParser &parser, BatchCommand &c)
{
    const auto given = [&parser](const char *name) { return parser.isSet(cliText(name)); };
    const QString numbers = readNumbers(parser, c);
    if (!numbers.isEmpty())
        return numbers;
    ErrorCorrection level;
    if (given("ecc") && !errorCorrectionFromLetter(parser.value(cliText("ecc")).trimmed(), &level))
        return cliText("--ecc must be L, M, Q or H, not \"%1\"").arg(parser.value(cliText("ecc")));
    if (given("number-font") && c.numberFont.trimmed().isEmpty())
        return cliText("--number-font needs a font, such as \"Liberation Sans,40\"");
    if (c.outDir.isEmpty())
        return cliText("--out needs a folder");
    if (given("list") && c.listPath.isEmpty())
        return cliText("--list needs a file, or - for standard output");
    if (given("manifest") && (c.manifestPath.isEmpty() || c.manifestPath == QLatin1String("-")))
        return cliText("--manifest needs a file");
    if (given("station") && c.station.isEmpty())
        return cliText("--station needs the station's name");
    if (given("reissue") && c.reissueReason.isEmpty())
        return cliText("--reissue needs the reason why the numbers are written again");
    if (c.noRegistry && (given("registry") || given("reissue") || c.startNext || c.offline))
        return cliText("--no-registry cannot go with --registry, --reissue, --start next or --offline");
    if (c.startNext && given("reissue"))
        return cliText("--start next and --reissue cannot go together");
    if (given("pdf") && c.pdfPath.isEmpty())
        return cliText("--pdf needs a file");
    if (given("print") && c.printer.isEmpty())
        return cliText("--print needs a printer's name");
    for (const QString &name : labelPrintOptionNames()) {
        if (!parser.isSet(name))
            continue;
        if (c.pdfPath.isEmpty() && c.printer.isEmpty())
            return cliText("--%1 goes with --pdf or --print").arg(name);
        const QString why = setLabelPrintOption(c.print, name, parser.value(name));
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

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
    const QVector<RunOption> options = runOptions();
    QCommandLineParser parser;
    describe(parser);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    addOptions(parser, options);

    ParsedRun parsed;
    if (!parser.parse(arguments))
        return failed(parser.errorText());
    if (parser.isSet(help)) {
        parsed.what = ParsedRun::Help;
        parsed.helpText = parser.helpText() + QLatin1Char('\n') + cliText("The labels for --pdf and --print:\n")
            + labelPrintOptionsHelp();
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.what = ParsedRun::Version;
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty())
        return failed(cliText("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst()));
    parsed.command = commandOf(parser, options);
    const QString why = checkRunOptions(parser, parsed.command);
    return why.isEmpty() ? parsed : failed(why);
}
