#include "cli/batchcommand.h"

#include "cli/clioutput.h"

#include "generation/urlpresets.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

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
        error = cliText("--%1 must be a whole number from %2 to %3, not \"%4\"")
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
    parser.setApplicationDescription(cliText(
        "Makes the QR code labels of a batch of charging devices without a window: the same pictures,\n"
        "list and read-back as the window's batch, with the form's start values as defaults.\n"
        "Commands: run (the default; may be left out), history (the record of issued numbers), check\n"
        "(whether the batch's devices are free in it)."));
    parser.addPositionalArgument(QStringLiteral("run"), cliText("The command: run, one batch (the default)."),
                                 QStringLiteral("[run]"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    const QCommandLineOption url(QStringLiteral("url"), cliText("URL prefix of the code texts (default: %1).").arg(defaultUrlPrefix()),
                                 cliText("prefix"));
    const QCommandLineOption start(QStringLiteral("start"), cliText("First device number, 0 to 99999999, or next: the first free start of the record of issued numbers from %1 on (default: %1).").arg(form.startNumber),
                                   cliText("number"));
    const QCommandLineOption devices(QStringLiteral("devices"), cliText("Number of devices, 0 to 99999999 (default: %1).").arg(form.deviceCount),
                                     cliText("count"));
    const QCommandLineOption ports(QStringLiteral("ports"),
                                   cliText("Ports per device, 0 to 255; 255 in the tower scheme: one label per device (default: %1).")
                                       .arg(form.portCount),
                                   cliText("count"));
    const QCommandLineOption idByte(QStringLiteral("id-byte"), cliText("Device identification byte, 0 to 255 (default: %1).").arg(form.idByte),
                                    cliText("byte"));
    const QCommandLineOption separator(QStringLiteral("separator"),
                                       cliText("Separator before the port part of a hexadecimal code (default: %1).").arg(formSeparator),
                                       cliText("text"));
    const QCommandLineOption tower(QStringLiteral("tower"), cliText("Tower scheme: decimal device and port digits, the number led by the vendor code."));
    const QCommandLineOption vendor(QStringLiteral("vendor"), cliText("Vendor code of the tower scheme (default: %1).").arg(formVendor),
                                    cliText("code"));
    const QCommandLineOption noDecimal(QStringLiteral("no-decimal"), cliText("List lines without their decimal part."));
    const QCommandLineOption noPortCodes(QStringLiteral("no-port-codes"),
                                         cliText("No port suffix: one hexadecimal code per device, numbers without the port."));
    const QCommandLineOption noFfLine(QStringLiteral("no-ff-line"), cliText("No FF line for the whole device in the list."));
    const QCommandLineOption noFfTail(QStringLiteral("no-ff-tail"), cliText("The FF line and FF label without their \"ff\" tail."));
    const QCommandLineOption framed(QStringLiteral("framed"), cliText("Framed labels (default: borderless)."));
    const QCommandLineOption noPictures(QStringLiteral("no-pictures"), cliText("Write no label pictures: the list only."));
    const QCommandLineOption company(QStringLiteral("company"), cliText("Company name on the framed label (default: %1).").arg(formCompany),
                                     cliText("name"));
    const QCommandLineOption numberFont(QStringLiteral("number-font"),
                                        cliText("Font of the printed number on both layouts, as \"Family,points\" or a family alone\n"
                                             "(default: the labels' own fonts)."),
                                        cliText("font"));
    const QCommandLineOption noAutoSize(QStringLiteral("no-auto-size"), cliText("Do not scale the printed number to its label."));
    const QCommandLineOption out(QStringLiteral("out"), cliText("Folder under which 二维码/<number>/ is made (default: the current folder)."),
                                 cliText("folder"));
    const QCommandLineOption list(QStringLiteral("list"), cliText("Write the list of code texts to this file, as the window saves it (- : standard output)."),
                                  cliText("file"));
    const QCommandLineOption manifest(QStringLiteral("manifest"),
                                      cliText("Write a CSV row per written picture: code, number, port, path, size, SHA-256, read back."),
                                      cliText("file"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), cliText("No progress line."));
    const QCommandLineOption registry(QStringLiteral("registry"),
                                      cliText("The record of issued numbers: postgresql://user@host:port/db, "
                                           "postgresql:///db?host=/socket/dir, or an SQLite file: an absolute path, "
                                           "~/path, or ./path for one in the settings file's folder (~/.config/zentavo) "
                                           "(default: ZENTAVO_REGISTRY, the settings file's registry key, or "
                                           "~/.local/share/zentavo/registry.sqlite)."),
                                      cliText("setting"));
    const QCommandLineOption noRegistry(QStringLiteral("no-registry"),
                                        cliText("Record nothing and check nothing against the record of issued numbers."));
    const QCommandLineOption offline(QStringLiteral("offline"),
                                     cliText("When the record of issued numbers cannot be reached, keep the batch in this "
                                             "station's journal and enter it into the record as soon as it can be reached "
                                             "(at the next batch, or zentavo-batch sync)."));
    const QCommandLineOption pdf(QStringLiteral("pdf"),
                                 cliText("Also write the batch's labels as a vector PDF, once every label is written."),
                                 cliText("file"));
    const QCommandLineOption printTo(QStringLiteral("print"),
                                     cliText("Also print the batch's labels on this printer (CUPS), once every label is written."),
                                     cliText("printer"));
    QList<QCommandLineOption> printOptions;
    for (const QString &name : labelPrintOptionNames())
        printOptions << QCommandLineOption(name, cliText("Labels for --pdf and --print: see below."), cliText("value"));
    const QCommandLineOption reissue(QStringLiteral("reissue"),
                                     cliText("Write numbers that were issued already; the reason is recorded with the batch."),
                                     cliText("reason"));
    const QCommandLineOption station(QStringLiteral("station"),
                                     cliText("The station's name in the record of issued numbers (default: the settings "
                                             "file's station key, or the host name)."),
                                     cliText("name"));
    parser.addOptions({url, start, devices, ports, idByte, separator, tower, vendor, noDecimal, noPortCodes, noFfLine,
                       noFfTail, framed, noPictures, company, numberFont, noAutoSize, out, list, manifest, quiet,
                       registry, noRegistry, offline, reissue, station, pdf, printTo});
    parser.addOptions(printOptions);

    ParsedRun parsed;
    if (!parser.parse(arguments)) {
        parsed.what = ParsedRun::Error;
        parsed.error = parser.errorText();
        return parsed;
    }
    if (parser.isSet(help)) {
        parsed.what = ParsedRun::Help;
        parsed.helpText = parser.helpText() + QLatin1Char('\n') + cliText("The labels for --pdf and --print:\n") + labelPrintOptionsHelp();
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.what = ParsedRun::Version;
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty()) {
        parsed.what = ParsedRun::Error;
        parsed.error = cliText("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());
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
        parsed.error = cliText("--number-font needs a font, such as \"Liberation Sans,40\"");
        return parsed;
    }
    c.autoSize = !parser.isSet(noAutoSize);
    c.outDir = parser.isSet(out) ? parser.value(out) : QStringLiteral(".");
    if (c.outDir.isEmpty()) {
        parsed.what = ParsedRun::Error;
        parsed.error = cliText("--out needs a folder");
        return parsed;
    }
    c.listPath = parser.value(list);
    c.manifestPath = parser.value(manifest);
    if (parser.isSet(list) && c.listPath.isEmpty()) {
        parsed.what = ParsedRun::Error;
        parsed.error = cliText("--list needs a file, or - for standard output");
        return parsed;
    }
    if (parser.isSet(manifest) && (c.manifestPath.isEmpty() || c.manifestPath == QLatin1String("-"))) {
        parsed.what = ParsedRun::Error;
        parsed.error = cliText("--manifest needs a file");
        return parsed;
    }
    c.quiet = parser.isSet(quiet);
    c.registry = parser.value(registry);
    c.noRegistry = parser.isSet(noRegistry);
    c.offline = parser.isSet(offline);
    c.reissueReason = parser.value(reissue).trimmed();
    c.station = parser.value(station).trimmed();
    if (parser.isSet(station) && c.station.isEmpty()) {
        parsed.what = ParsedRun::Error;
        parsed.error = cliText("--station needs the station's name");
        return parsed;
    }
    const auto refuse = [&parsed](const QString &why) {
        parsed.what = ParsedRun::Error;
        parsed.error = why;
        return parsed;
    };
    if (parser.isSet(reissue) && c.reissueReason.isEmpty())
        return refuse(cliText("--reissue needs the reason why the numbers are written again"));
    if (c.noRegistry && (parser.isSet(registry) || parser.isSet(reissue) || c.startNext || c.offline))
        return refuse(cliText("--no-registry cannot go with --registry, --reissue, --start next or --offline"));
    if (c.startNext && parser.isSet(reissue))
        return refuse(cliText("--start next and --reissue cannot go together"));
    c.pdfPath = parser.value(pdf);
    c.printer = parser.value(printTo);
    if (parser.isSet(pdf) && c.pdfPath.isEmpty())
        return refuse(cliText("--pdf needs a file"));
    if (parser.isSet(printTo) && c.printer.isEmpty())
        return refuse(cliText("--print needs a printer's name"));
    for (const QCommandLineOption &option : printOptions) {
        if (!parser.isSet(option))
            continue;
        if (c.pdfPath.isEmpty() && c.printer.isEmpty())
            return refuse(cliText("--%1 goes with --pdf or --print").arg(option.names().constFirst()));
        const QString why = setLabelPrintOption(c.print, option.names().constFirst(), parser.value(option));
        if (!why.isEmpty())
            return refuse(why);
    }
    return parsed;
}
