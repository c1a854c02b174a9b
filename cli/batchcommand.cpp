#include "batchcommand.h"

#include "generation/urlpresets.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// The command line's own words are English, for scripts and logs; the batch's refusals and
// failures come in the window's words.
QString text(const char *source)
{
    return QString::fromUtf8(source);
}

// The form's spin boxes: a value outside their range is refused, not clamped.
bool readNumber(const QCommandLineParser &parser, const QCommandLineOption &option, int low, int high, int &value,
                QString &error)
{
    if (!parser.isSet(option))
        return true;
    const QString given = parser.value(option);
    bool ok = false;
    const qlonglong number = given.trimmed().toLongLong(&ok);
    if (!ok || number < low || number > high) {
        error = text("--%1 must be a whole number from %2 to %3, not \"%4\"")
                    .arg(option.names().constLast())
                    .arg(low)
                    .arg(high)
                    .arg(given);
        return false;
    }
    value = int(number);
    return true;
}

} // namespace

QString defaultUrlPrefix()
{
    return urlpresets::presetText(urlpresets::presets[0]);
}

ParsedRun parseRunOptions(const QStringList &arguments)
{
    const BatchSettings form; // the form's start values
    const LabelOptions formOptions;
    const QString formCompany = QStringLiteral("Norvane");
    const QString formSeparator = QStringLiteral("/");
    const QString formVendor = QStringLiteral("WKLB");

    QCommandLineParser parser;
    parser.setApplicationDescription(text(
        "Makes the QR code labels of a batch of charging devices without a window: the same pictures,\n"
        "list and read-back as the window's batch, with the form's start values as defaults.\n"
        "Commands: run (the default; may be left out), history (the record of issued numbers), check\n"
        "(whether the batch's devices are free in it)."));
    parser.addPositionalArgument(QStringLiteral("run"), text("The command: run, one batch (the default)."),
                                 QStringLiteral("[run]"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    const QCommandLineOption url(QStringLiteral("url"), text("URL prefix of the code texts (default: %1).").arg(defaultUrlPrefix()),
                                 text("prefix"));
    const QCommandLineOption start(QStringLiteral("start"), text("First device number, 0 to 99999999, or next: the first free start of the record of issued numbers from %1 on (default: %1).").arg(form.startNumber),
                                   text("number"));
    const QCommandLineOption devices(QStringLiteral("devices"), text("Number of devices, 0 to 99999999 (default: %1).").arg(form.deviceCount),
                                     text("count"));
    const QCommandLineOption ports(QStringLiteral("ports"),
                                   text("Ports per device, 0 to 255; 255 in the tower scheme: one label per device (default: %1).")
                                       .arg(form.portCount),
                                   text("count"));
    const QCommandLineOption idByte(QStringLiteral("id-byte"), text("Device identification byte, 0 to 255 (default: %1).").arg(form.idByte),
                                    text("byte"));
    const QCommandLineOption separator(QStringLiteral("separator"),
                                       text("Separator before the port part of a hexadecimal code (default: %1).").arg(formSeparator),
                                       text("text"));
    const QCommandLineOption tower(QStringLiteral("tower"), text("Tower scheme: decimal device and port digits, the number led by the vendor code."));
    const QCommandLineOption vendor(QStringLiteral("vendor"), text("Vendor code of the tower scheme (default: %1).").arg(formVendor),
                                    text("code"));
    const QCommandLineOption noDecimal(QStringLiteral("no-decimal"), text("List lines without their decimal part."));
    const QCommandLineOption noPortCodes(QStringLiteral("no-port-codes"),
                                         text("No port suffix: one hexadecimal code per device, numbers without the port."));
    const QCommandLineOption noFfLine(QStringLiteral("no-ff-line"), text("No FF line for the whole device in the list."));
    const QCommandLineOption noFfTail(QStringLiteral("no-ff-tail"), text("The FF line and FF label without their \"ff\" tail."));
    const QCommandLineOption framed(QStringLiteral("framed"), text("Framed labels (default: borderless)."));
    const QCommandLineOption noPictures(QStringLiteral("no-pictures"), text("Write no label pictures: the list only."));
    const QCommandLineOption company(QStringLiteral("company"), text("Company name on the framed label (default: %1).").arg(formCompany),
                                     text("name"));
    const QCommandLineOption numberFont(QStringLiteral("number-font"),
                                        text("Font of the printed number on both layouts, as \"Family,points\" or a family alone\n"
                                             "(default: the labels' own fonts)."),
                                        text("font"));
    const QCommandLineOption noAutoSize(QStringLiteral("no-auto-size"), text("Do not scale the printed number to its label."));
    const QCommandLineOption out(QStringLiteral("out"), text("Folder under which 二维码/<number>/ is made (default: the current folder)."),
                                 text("folder"));
    const QCommandLineOption list(QStringLiteral("list"), text("Write the list of code texts to this file, as the window saves it (- : standard output)."),
                                  text("file"));
    const QCommandLineOption manifest(QStringLiteral("manifest"),
                                      text("Write a CSV row per written picture: code, number, port, path, size, SHA-256, read back."),
                                      text("file"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), text("No progress line."));
    const QCommandLineOption registry(QStringLiteral("registry"),
                                      text("The record of issued numbers: postgresql://user@host:port/db, "
                                           "postgresql:///db?host=/socket/dir, or an SQLite file (default: "
                                           "ZENTAVO_REGISTRY, the settings file's registry key, or "
                                           "~/.local/share/zentavo/registry.sqlite)."),
                                      text("setting"));
    const QCommandLineOption noRegistry(QStringLiteral("no-registry"),
                                        text("Record nothing and check nothing against the record of issued numbers."));
    const QCommandLineOption pdf(QStringLiteral("pdf"),
                                 text("Also write the batch's labels as a vector PDF, once every label is written."),
                                 text("file"));
    const QCommandLineOption printTo(QStringLiteral("print"),
                                     text("Also print the batch's labels on this printer (CUPS), once every label is written."),
                                     text("printer"));
    QList<QCommandLineOption> printOptions;
    for (const QString &name : labelPrintOptionNames())
        printOptions << QCommandLineOption(name, text("Labels for --pdf and --print: see below."), text("value"));
    const QCommandLineOption reissue(QStringLiteral("reissue"),
                                     text("Write numbers that were issued already; the reason is recorded with the batch."),
                                     text("reason"));
    parser.addOptions({url, start, devices, ports, idByte, separator, tower, vendor, noDecimal, noPortCodes, noFfLine,
                       noFfTail, framed, noPictures, company, numberFont, noAutoSize, out, list, manifest, quiet,
                       registry, noRegistry, reissue, pdf, printTo});
    parser.addOptions(printOptions);

    ParsedRun parsed;
    if (!parser.parse(arguments)) {
        parsed.what = ParsedRun::Error;
        parsed.error = parser.errorText();
        return parsed;
    }
    if (parser.isSet(help)) {
        parsed.what = ParsedRun::Help;
        parsed.helpText = parser.helpText() + QLatin1Char('\n') + text("The labels for --pdf and --print:\n") + labelPrintOptionsHelp();
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.what = ParsedRun::Version;
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty()) {
        parsed.what = ParsedRun::Error;
        parsed.error = text("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());
        return parsed;
    }

    BatchCommand &c = parsed.command;
    BatchSettings &s = c.settings;
    QString error;
    c.startNext = parser.value(start) == QLatin1String("next");
    if ((!c.startNext && !readNumber(parser, start, 0, 99999999, s.startNumber, error)) || !readNumber(parser, devices, 0, 99999999, s.deviceCount, error)
        || !readNumber(parser, ports, 0, 255, s.portCount, error) || !readNumber(parser, idByte, 0, 255, s.idByte, error)) {
        parsed.what = ParsedRun::Error;
        parsed.error = error;
        return parsed;
    }
    s.urlPrefix = parser.isSet(url) ? parser.value(url) : defaultUrlPrefix();
    s.separator = parser.isSet(separator) ? parser.value(separator) : formSeparator;
    s.vendorCode = parser.isSet(vendor) ? parser.value(vendor) : formVendor;
    s.decimalPart = !parser.isSet(noDecimal);
    s.portCodes = !parser.isSet(noPortCodes);
    s.tower = parser.isSet(tower);
    s.ffLine = !parser.isSet(noFfLine);
    s.ffTail = !parser.isSet(noFfTail);

    // The form reads check_num and check_ff_qr into both the settings and the label switches.
    c.options = formOptions;
    c.options.decimalSuffix = s.portCodes;
    c.options.hexSuffix = s.ffTail;
    c.options.borderless = !parser.isSet(framed);
    c.options.savePictures = !parser.isSet(noPictures);

    c.company = parser.isSet(company) ? parser.value(company) : formCompany;
    c.numberFont = parser.value(numberFont);
    if (parser.isSet(numberFont) && c.numberFont.trimmed().isEmpty()) {
        parsed.what = ParsedRun::Error;
        parsed.error = text("--number-font needs a font, such as \"Liberation Sans,40\"");
        return parsed;
    }
    c.autoSize = !parser.isSet(noAutoSize);
    c.outDir = parser.isSet(out) ? parser.value(out) : QStringLiteral(".");
    if (c.outDir.isEmpty()) {
        parsed.what = ParsedRun::Error;
        parsed.error = text("--out needs a folder");
        return parsed;
    }
    c.listPath = parser.value(list);
    c.manifestPath = parser.value(manifest);
    if (parser.isSet(list) && c.listPath.isEmpty()) {
        parsed.what = ParsedRun::Error;
        parsed.error = text("--list needs a file, or - for standard output");
        return parsed;
    }
    if (parser.isSet(manifest) && (c.manifestPath.isEmpty() || c.manifestPath == QLatin1String("-"))) {
        parsed.what = ParsedRun::Error;
        parsed.error = text("--manifest needs a file");
        return parsed;
    }
    c.quiet = parser.isSet(quiet);
    c.registry = parser.value(registry);
    c.noRegistry = parser.isSet(noRegistry);
    c.reissueReason = parser.value(reissue).trimmed();
    const auto refuse = [&parsed](const QString &why) {
        parsed.what = ParsedRun::Error;
        parsed.error = why;
        return parsed;
    };
    if (parser.isSet(reissue) && c.reissueReason.isEmpty())
        return refuse(text("--reissue needs the reason why the numbers are written again"));
    if (c.noRegistry && (parser.isSet(registry) || parser.isSet(reissue) || c.startNext))
        return refuse(text("--no-registry cannot go with --registry, --reissue or --start next"));
    if (c.startNext && parser.isSet(reissue))
        return refuse(text("--start next and --reissue cannot go together"));
    c.pdfPath = parser.value(pdf);
    c.printer = parser.value(printTo);
    if (parser.isSet(pdf) && c.pdfPath.isEmpty())
        return refuse(text("--pdf needs a file"));
    if (parser.isSet(printTo) && c.printer.isEmpty())
        return refuse(text("--print needs a printer's name"));
    for (const QCommandLineOption &option : printOptions) {
        if (!parser.isSet(option))
            continue;
        if (c.pdfPath.isEmpty() && c.printer.isEmpty())
            return refuse(text("--%1 goes with --pdf or --print").arg(option.names().constFirst()));
        const QString why = setLabelPrintOption(c.print, option.names().constFirst(), parser.value(option));
        if (!why.isEmpty())
            return refuse(why);
    }
    return parsed;
}
