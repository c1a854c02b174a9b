// zentavo-batch run as the real executable: the same pictures and list as the window for the
// same settings, every exit status, the signals, the manifest against the files on disk, the
// progress line; and the window's executable started from the command line.

#include "tests/support/windowdriver.h"

#include "generation/batchcomposer.h"
#include "labels/batchrefusals.h"
#include "generation/urlpresets.h"
#include "pictures/qrdecode.h"
#include "tests/support/testfiles.h"
#include "tests/support/zbardecode.h"
#include "tests/support/batchprocess.h"
#include "tests/support/englishtexts.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <signal.h>

namespace {

// The form's fields as both front ends take them.
struct Form
{
    BatchSettings s = defaults();
    bool borderless = true;
    bool pictures = true;
    bool autoSize = true;
    QString company = QStringLiteral("Norvane");
    QString font; // "Family,points", or empty for the labels' own fonts

    // The settings that the command line must assume by itself when an option is left out. The
    // exitStatuses rows pass only a few options and compute the expected refusal from these
    // defaults, so a default changed in the program has to be changed here as well.
    static BatchSettings defaults()
    {
        BatchSettings s;
        s.urlPrefix = urlpresets::presetText(urlpresets::presets[0]);
        s.separator = QStringLiteral("/");
        s.vendorCode = QStringLiteral("WKLB");
        return s;
    }
};

// Turns the form into arguments. The eight options with a value are written out even at their
// defaults, which gives 16 strings for a plain Form; the switches are added only where a field
// departs from its default, because a switch can state only the departure.
QStringList cliArguments(const Form &f)
{
    const BatchSettings &s = f.s;
    QStringList a{QStringLiteral("--url"),       s.urlPrefix,
                  QStringLiteral("--start"),     QString::number(s.startNumber),
                  QStringLiteral("--devices"),   QString::number(s.deviceCount),
                  QStringLiteral("--ports"),     QString::number(s.portCount),
                  QStringLiteral("--id-byte"),   QString::number(s.idByte),
                  QStringLiteral("--separator"), s.separator,
                  QStringLiteral("--vendor"),    s.vendorCode,
                  QStringLiteral("--company"),   f.company};
    if (s.tower)
        a << QStringLiteral("--tower");
    if (!s.decimalPart)
        a << QStringLiteral("--no-decimal");
    if (!s.portCodes)
        a << QStringLiteral("--no-port-codes");
    if (!s.ffLine)
        a << QStringLiteral("--no-ff-line");
    if (!s.ffTail)
        a << QStringLiteral("--no-ff-tail");
    if (!f.borderless)
        a << QStringLiteral("--framed");
    if (!f.pictures)
        a << QStringLiteral("--no-pictures");
    if (!f.autoSize)
        a << QStringLiteral("--no-auto-size");
    if (!f.font.isEmpty())
        a << QStringLiteral("--number-font") << f.font;
    // Level L is left out, so the rows at L also check that the command line takes L when nothing
    // is said.
    if (s.errorCorrection != ErrorCorrection::L)
        a << QStringLiteral("--ecc") << errorCorrectionLetter(s.errorCorrection);
    return a;
}

// The window's side of cliArguments: the same Form is set on the widgets, found by their object
// names. A field added to Form has to go into both functions, or sameFilesAsTheWindow would
// compare two different batches.
void fillWindow(WindowDriver &d, const Form &f)
{
    const BatchSettings &s = f.s;
    d.spin("spin_endpoints")->setValue(s.portCount);
    d.spin("spin_devs")->setValue(s.deviceCount);
    d.spin("spin_start_value")->setValue(s.startNumber);
    d.spin("spin_be")->setValue(s.idByte);
    d.setText("combo_url", s.urlPrefix);
    d.setText("combo_pin", s.separator);
    d.setText("combo_vmk", s.vendorCode);
    d.setChecked("check_dec", s.decimalPart);
    d.setChecked("check_num", s.portCodes);
    d.setChecked("check_vmkj", s.tower);
    d.setChecked("check_ff_data", s.ffLine);
    d.setChecked("check_ff_qr", s.ffTail);
    d.setChecked("check_save_qr", f.pictures);
    d.setChecked("check_velmar_use", f.borderless);
    d.setChecked("check_auto_size", f.autoSize);
    d.widget<QLineEdit>("edit_name")->setText(f.company);
    if (!f.font.isEmpty()) {
        // The size is optional: "Liberation Serif,30" gives that family at 30 points, a bare
        // family name gives 12 points.
        const QStringList parts = f.font.split(QLatin1Char(','));
        d.chooseNumberFont(QFont(parts.at(0), parts.value(1, QStringLiteral("12")).toInt()));
    }
    // The level is the menu's: 设置 → 纠错等级.
    QAction *level =
        d.window.findChild<QAction *>(QStringLiteral("action_ecc_") + errorCorrectionLetter(s.errorCorrection));
    // The action is looked up by name, for example action_ecc_H for level H. Without this check a
    // renamed action would be triggered through a null pointer.
    QVERIFY(level);
    level->trigger();
}

struct Run
{
    // Stays -1 when the program did not start, did not finish in time or crashed. The tests expect
    // statuses from 0 to 4, so such a run cannot pass for a result.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The command line's environment: no display and no platform named, as on a server; and a
// record of issued numbers of its own for every run, as these runs issue the same numbers again.
QProcessEnvironment headless()
{
    // Static, so one folder serves the whole test program and is removed at its end, while the
    // counter gives each call a new file name: registry-1.sqlite, registry-2.sqlite and so on.
    static QTemporaryDir registries;
    static int runs = 0;
    QProcessEnvironment env = englishEnvironment();
    // These come from the environment the tests were started in. Left in place, they would let a
    // program reach the tester's display, and the runs would no longer show what happens without
    // one.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("ZENTAVO_REGISTRY"),
               registries.filePath(QStringLiteral("registry-%1.sqlite").arg(++runs)));
    return env;
}

// Runs a program to its end and collects its status and both outputs. The default argument is
// evaluated anew at each call, so every run that names no environment gets a fresh registry from
// headless().
Run runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &env = headless())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Run run;
    // A program that cannot be started also ends up here, as does one still running after 300
    // seconds; the QProcess destructor kills the latter. The outputs then stay empty.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

Run runBatch(const QStringList &arguments)
{
    return runProgram(QStringLiteral(ZENTAVO_BATCH_PATH), arguments);
}

// Every file below `root`, relative to it, sorted; hidden ones too.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    // Hidden files are asked for because a temporary file left behind may begin with a dot, and
    // the tests want to see it. A root that does not exist gives an empty list.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // The order in which a directory is read is not defined. Sorting lets two trees, or a tree and
    // a manifest, be compared as plain lists.
    files.sort();
    return files;
}

// The expected list, composed in the test's own process from the same settings. Only the steps of
// type Line carry a line of the list; the others are passed over.
QStringList composedList(const BatchSettings &settings)
{
    QStringList lines;
    for (const BatchStep &step : composeBatch(settings)) {
        if (step.type == BatchStep::Line)
            lines << step.line;
    }
    return lines;
}

QStringList linesOf(const QString &path)
{
    const QString text = QString::fromUtf8(fileBytes(path));
    // Splitting an empty text would give one empty line, so an empty file is answered with no
    // lines. A line feed at the end of the file would show up as an additional empty entry: "a\nb"
    // gives two lines, "a\nb\n" gives three.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// The code a picture file carries, read with ZXing from Qt's own decoding of the file.
QString decodedCode(const QString &path)
{
    const QImage image(path);
    // Each failure comes back as a readable text instead of an empty string. The caller's
    // comparison with the manifest's code then fails and prints which step went wrong.
    if (image.isNull())
        return QStringLiteral("<not a picture>");
    const QrReading reading = decodeQr(image.convertToFormat(QImage::Format_RGB32));
    return reading.found ? QString::fromUtf8(reading.bytes) : QStringLiteral("<no symbol>");
}

// RFC 4180 records: fields split at commas outside quotes, quoted fields unquoted.
QList<QStringList> parseCsv(const QByteArray &bytes, bool &wellFormed)
{
    // The scan goes byte by byte and decodes a field only when it is complete. That works for
    // UTF-8, where the bytes of commas, quotes and line ends do not occur inside a longer
    // character.
    QList<QStringList> rows;
    QStringList row;
    QByteArray field;
    bool quoted = false;
    // An empty file counts as well formed here; checkManifest refuses it by its missing header.
    // Any other file must end in CRLF, since a last record without one is not added to the rows.
    wellFormed = bytes.isEmpty() || bytes.endsWith("\r\n");
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote. The field "a,""b""" is read as
            // a,"b": the comma is kept as text, each pair gives one quote, and the last single
            // quote closes the field. This test must come before the one for a single quote, or
            // the first of a pair would end the field.
            if (c == '"' && i + 1 < bytes.size() && bytes.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << QString::fromUtf8(field);
            // A line end closes a record only outside quotes, and only as CR and LF together. The
            // last field has no comma after it, so it is added here before the row is stored, and
            // the line feed is skipped with the carriage return.
            field.clear();
        } else if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
            row << QString::fromUtf8(field);
            field.clear();
            rows << row;
            row.clear();
            ++i;
        } else if (c == '\n') {
            wellFormed = false; // a bare line feed ends no record
            field += c;
        } else {
            field += c;
        }
    }
    return rows;
}

// The tests read the columns by index: 0 is the code, 1 the number, 2 the port, 3 the path, 4 the
// size, 5 the hash, 6 the read-back and 7 the level. A column inserted or moved here shifts all
// those indexes.
const QStringList manifestHeader{QStringLiteral("code"),      QStringLiteral("number"), QStringLiteral("port"),
                                 QStringLiteral("path"),      QStringLiteral("size"),   QStringLiteral("sha256"),
                                 QStringLiteral("read_back"), QStringLiteral("ecc")};

// Checks every row of the manifest at `manifestPath` against the file it names below `out`, and
// that every picture below `out` has its row, each of the error-correction `level`. Returns the
// rows without the header.
QList<QStringList> checkManifest(const QString &manifestPath, const QString &out,
                                 const QString &level = QStringLiteral("L"))
{
    bool wellFormed = false;
    QList<QStringList> rows = parseCsv(fileBytes(manifestPath), wellFormed);
    // The checks sit in a lambda because QVERIFY and QCOMPARE leave by a plain return, which a
    // function with a return value does not allow. A failed check marks the test as failed but
    // ends only the lambda; the rows are still returned.
    [&] {
        QVERIFY2(wellFormed, "every record ends in CRLF");
        QVERIFY(!rows.isEmpty());
        // Removes the header as it compares it, so the loop below and the caller see only labels.
        QCOMPARE(rows.takeFirst(), manifestHeader);
        QStringList named;
        for (const QStringList &row : qAsConst(rows)) {
            QCOMPARE(row.size(), manifestHeader.size());
            QCOMPARE(row.at(7), level);
            const QString path = out + QLatin1Char('/') + row.at(3);
            const QByteArray bytes = fileBytes(path);
            QVERIFY2(!bytes.isEmpty(), qPrintable(path));
            QCOMPARE(row.at(4), QString::number(bytes.size()));
            // Size and hash are computed from the file as it is now on disk, so a picture altered
            // after its write must be recorded in its altered state.
            QCOMPARE(row.at(5),
                     QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
            // The folder is named by the first eight characters of the number: both 1300000101 and
            // 13000001ff belong in 二维码/13000001.
            QVERIFY(row.at(3).startsWith(QStringLiteral("二维码/") + row.at(1).left(8)));
            named << row.at(3);
        }
        named.sort();
        // The two sorted lists must be equal, which covers both directions: a picture without a
        // row, a row without a picture, and also a picture named by two rows, which would make the
        // list of names longer.
        QCOMPARE(named, filesBelow(out).filter(QRegularExpression(QStringLiteral("\\.jpg$"))));
    }();
    return rows;
}

} // namespace

// Makes Form a type that QVariant can hold, so that a whole form can be one column of a test
// table. The macro specialises a Qt template and therefore stands at global scope, after the type
// is complete.
Q_DECLARE_METATYPE(Form)

class TestBatchCommand : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the suffix _data first to fill the table, then the slot of the
    // same name once for each row. The suffix must follow a rename of the test.
    void sameFilesAsTheWindow_data();
    void sameFilesAsTheWindow();
    void exitStatuses_data();
    void exitStatuses();
    void folderThatCannotBeMadeStopsMidWay();
    void spoiledPictureIsCaughtByTheReadBack();
    void signalStopsAfterTheLabelInHand_data();
    void signalStopsAfterTheLabelInHand();
    void manifestMatchesTheFiles();
    void everyLabelHasTheLevel_data();
    void everyLabelHasTheLevel();
    void listToStandardOutput_data();
    void listToStandardOutput();
    void progressLineOnlyOnATerminal_data();
    void progressLineOnlyOnATerminal();
    void helpAndVersion_data();
    void helpAndVersion();
    void withoutDisplaySaysSo_data();
    void withoutDisplaySaysSo();
};

void TestBatchCommand::sameFilesAsTheWindow_data()
{
    QTest::addColumn<Form>("form");
    // Each row starts from fresh defaults with its number of devices, and then only the named
    // differences are applied. A change made for one row cannot reach the next.
    auto row = [](const char *name, int devices, std::function<void(Form &)> change) {
        Form f;
        f.s.deviceCount = devices;
        change(f);
        QTest::newRow(name) << f;
    };
    row("hex, borderless", 2, [](Form &) {});
    row("hex, framed", 2, [](Form &f) { f.borderless = false; });
    row("tower, borderless", 2, [](Form &f) {
        f.s.tower = true;
        f.s.portCount = 4;
    });
    row("tower, framed", 2, [](Form &f) {
        f.s.tower = true;
        f.s.portCount = 4;
        f.s.vendorCode = QStringLiteral("QMTR");
        f.borderless = false;
    });
    // 255 is the highest number of ports that the form takes, as the refusal of 256 in
    // exitStatuses shows.
    row("tower, 255 ports, framed", 3, [](Form &f) {
        f.s.tower = true;
        f.s.portCount = 255;
        f.borderless = false;
    });
    row("hex, no decimal part", 2, [](Form &f) { f.s.decimalPart = false; });
    row("hex device codes, borderless", 3, [](Form &f) { f.s.portCodes = false; });
    row("hex device codes, framed", 3, [](Form &f) {
        f.s.portCodes = false;
        f.borderless = false;
    });
    row("hex, no FF line", 2, [](Form &f) { f.s.ffLine = false; });
    row("hex, no FF tail, framed", 2, [](Form &f) {
        f.s.ffTail = false;
        f.borderless = false;
    });
    row("hex, no FF tail, borderless", 2, [](Form &f) { f.s.ffTail = false; });
    row("start, id byte, separator, URL", 2, [](Form &f) {
        f.s.startNumber = 99;
        f.s.idByte = 200;
        f.s.separator = QStringLiteral(":");
        // Comma, question mark, quotes and ampersand go through unescaped: QProcess hands the
        // arguments to the program directly, with no shell that would interpret them.
        f.s.urlPrefix = QStringLiteral("https://example.org/a,b?c=\"d\"&e=");
    });
    row("company, framed", 1, [](Form &f) {
        // Text beyond ASCII has to survive the way through the command line's arguments and come
        // out in the same picture as text set on the widget.
        f.company = QStringLiteral("Acme 充电");
        f.borderless = false;
    });
    row("number font, borderless", 1, [](Form &f) { f.font = QStringLiteral("Liberation Serif,30"); });
    row("number font, framed", 1, [](Form &f) {
        f.font = QStringLiteral("Liberation Serif,22");
        f.borderless = false;
    });
    row("number not scaled, framed", 1, [](Form &f) {
        f.autoSize = false;
        f.borderless = false;
    });
    row("no pictures", 5, [](Form &f) { f.pictures = false; });
    row("level M, hex, framed", 2, [](Form &f) {
        f.s.errorCorrection = ErrorCorrection::M;
        f.borderless = false;
    });
    row("level Q, hex, borderless", 2, [](Form &f) { f.s.errorCorrection = ErrorCorrection::Q; });
    row("level H, tower, framed", 2, [](Form &f) {
        f.s.tower = true;
        f.s.portCount = 4;
        f.s.errorCorrection = ErrorCorrection::H;
        f.borderless = false;
    });
    // Past the size the command line keeps: the list is streamed into its file.
    row("no pictures, streamed list", 12000, [](Form &f) { f.pictures = false; });
}

// Makes the same batch twice, first with the command line in its own process, then with a window
// in this one, and compares the results byte by byte. Each front end writes below its own
// temporary root, so only the relative paths have to agree.
void TestBatchCommand::sameFilesAsTheWindow()
{
    QFETCH(Form, form);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString out = work.filePath(QStringLiteral("out"));
    const QString cliList = work.filePath(QStringLiteral("cli.txt"));
    const QString windowList = work.filePath(QStringLiteral("window.txt"));

    const Run run =
        runBatch(cliArguments(form) << QStringLiteral("--out") << out << QStringLiteral("--list") << cliList);
    QVERIFY2(run.status == 0, run.err.constData());

    WindowDriver d;
    // Must exist before the click: it collects the texts of the message boxes, and a text found
    // afterwards means that the window did not simply complete the batch.
    ModalAnswerer answerer;
    fillWindow(d, form);
    d.clickStart();
    QVERIFY2(answerer.messageTexts.isEmpty(), qPrintable(answerer.messageTexts.join(QLatin1Char('\n'))));
    d.saveListAs(windowList);

    QCOMPARE(fileBytes(cliList), fileBytes(windowList));
    // The line above shows only that both front ends agree. This one ties the list to
    // composeBatch, so a deviation that both share is noticed too.
    QCOMPARE(linesOf(cliList), composedList(form.s));

    const QStringList windowFiles = filesBelow(d.root.path());
    QCOMPARE(filesBelow(out), windowFiles);
    // Pictures must exist exactly when the form asks for them. Without this check two empty trees
    // would agree and the loop below would have nothing to compare.
    QCOMPARE(windowFiles.isEmpty(), !form.pictures);
    for (const QString &file : windowFiles) {
        const QByteArray ours = fileBytes(out + QLatin1Char('/') + file);
        // Two empty arrays would compare as equal, so an empty picture has to fail before the
        // comparison.
        QVERIFY2(!ours.isEmpty(), qPrintable(file));
        QVERIFY2(ours == fileBytes(d.root.filePath(file)), qPrintable(file + QStringLiteral(" differs")));
    }
}

void TestBatchCommand::exitStatuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // a part of standard error

    // Asks the label library in this process for the refusal text, which the program's standard
    // error must then contain. The texts match only because main() installs the English ones here,
    // as the programs get an English environment. The default LabelOptions stand for a command
    // line without label options.
    auto refusal = [](const BatchSettings &s) {
        LabelOptions o;
        return labelBatchRefusal(s, o);
    };
    BatchSettings range = Form::defaults();
    // Two devices from 16777215 on would be numbered 16777215 and 16777216, and the second is past
    // the limit. One device with this start would still be within it.
    range.startNumber = 16777215;
    range.deviceCount = 2;
    QTest::newRow("refused: hex numbers beyond 16777215")
        << QStringList{QStringLiteral("--start"), QStringLiteral("16777215"), QStringLiteral("--devices"),
                       QStringLiteral("2")}
        << 3 << refusal(range);
    BatchSettings vendor = Form::defaults();
    vendor.tower = true;
    // The vendor code becomes part of the tower number, and a slash in it would split the folder's
    // name into two path levels.
    vendor.vendorCode = QStringLiteral("A/B");
    QTest::newRow("refused: a number that cannot name a folder")
        << QStringList{QStringLiteral("--tower"), QStringLiteral("--vendor"), QStringLiteral("A/B")} << 3
        << refusal(vendor);
    BatchSettings longUrl = Form::defaults();
    // The largest QR symbol holds 2953 bytes at level L, so 3000 bytes of prefix are too many
    // before the number is even added.
    longUrl.urlPrefix = QString(3000, QLatin1Char('u'));
    QTest::newRow("refused: a code no QR symbol holds")
        << QStringList{QStringLiteral("--url"), longUrl.urlPrefix} << 3 << refusal(longUrl);
    // The tower number with its vendor code is wider than its label at the chosen font.
    QTest::newRow("refused: a number the label would cut")
        << QStringList{QStringLiteral("--tower"), QStringLiteral("--no-auto-size")} << 3
        << QStringLiteral("is wider than its place on the label");
    // @blocked@ is a regular file where the output's folder must go (the test makes it outside its
    // work folder): a folder that cannot be made, also for root.
    QTest::newRow("refused: a list that cannot be written")
        << QStringList{QStringLiteral("--list"), QStringLiteral("@blocked@/list.txt")} << 3
        << QStringLiteral("@blocked@/list.txt");
    QTest::newRow("refused: a manifest that cannot be written")
        << QStringList{QStringLiteral("--manifest"), QStringLiteral("@blocked@/m.csv")} << 3
        << QStringLiteral("@blocked@/m.csv");

    // 256 is the first value above the range. The rows with status 2 are arguments that are not
    // understood, the rows with status 3 are batches that are understood but refused.
    QTest::newRow("bad: ports beyond the form's range")
        << QStringList{QStringLiteral("--ports"), QStringLiteral("256")} << 2
        << QStringLiteral("--ports must be a whole number from 0 to 255");
    QTest::newRow("bad: negative start") << QStringList{QStringLiteral("--start"), QStringLiteral("-1")} << 2
                                         << QStringLiteral("--start must be a whole number from 0 to 99999999");
    QTest::newRow("bad: devices not a number")
        << QStringList{QStringLiteral("--devices"), QStringLiteral("ten")} << 2 << QStringLiteral("\"ten\"");
    QTest::newRow("bad: id byte too large")
        << QStringList{QStringLiteral("--id-byte"), QStringLiteral("300")} << 2 << QStringLiteral("--id-byte");
    QTest::newRow("bad: unknown option") << QStringList{QStringLiteral("--colour")} << 2 << QStringLiteral("colour");
    // Works only because exitStatuses puts the row's arguments last: with anything after it,
    // --devices would take that as its value.
    QTest::newRow("bad: value missing") << QStringList{QStringLiteral("--devices")} << 2 << QStringLiteral("devices");
    QTest::newRow("bad: unknown command") << QStringList{QStringLiteral("print")} << 2 << QStringLiteral("print");
    QTest::newRow("bad: a stray argument")
        << QStringList{QStringLiteral("run"), QStringLiteral("extra")} << 2 << QStringLiteral("extra");
    QTest::newRow("bad: no such font") << QStringList{QStringLiteral("--number-font"),
                                                      QStringLiteral("No Such Face,20")}
                                       << 2 << QStringLiteral("No Such Face");
    // A size no label holds is refused at once, before a fitting could start from it.
    QTest::newRow("bad: a font of 50000 points")
        << QStringList{QStringLiteral("--number-font"), QStringLiteral("Liberation Sans,50000")} << 2
        << QStringLiteral("50000 points is not a label size: give 6 to 200 points");
    // The font description gives no point size (-1) but 90000 pixels. At 96 pixels to the inch
    // that is 90000 × 72 / 96 = 67500 points, the figure the message must name.
    QTest::newRow("bad: a font of 90000 pixels")
        << QStringList{QStringLiteral("--number-font"), QStringLiteral("Liberation Sans,-1,90000,5,50,0,0,0,0,0")} << 2
        << QStringLiteral("67500 points is not a label size");
    QTest::newRow("bad: a font of 3 points")
        << QStringList{QStringLiteral("--number-font"), QStringLiteral("Liberation Sans,3")} << 2
        << QStringLiteral("3 points is not a label size");
    QTest::newRow("bad: no such level") << QStringList{QStringLiteral("--ecc"), QStringLiteral("X")} << 2
                                        << QStringLiteral("--ecc must be L, M, Q or H, not \"X\"");
    QTest::newRow("bad: a level of two letters") << QStringList{QStringLiteral("--ecc"), QStringLiteral("LM")} << 2
                                                 << QStringLiteral("--ecc must be L, M, Q or H");
    // 1300 bytes fit a symbol at L, not at H: the refusal names the level that would do.
    BatchSettings atH = Form::defaults();
    // The largest symbol holds 1273 bytes at H, so 1300 are refused there, while the 2953 at L
    // leave ample room.
    atH.urlPrefix = QString(1300, QLatin1Char('u'));
    atH.errorCorrection = ErrorCorrection::H;
    QTest::newRow("refused: a code no symbol at H holds")
        << QStringList{QStringLiteral("--url"), atH.urlPrefix, QStringLiteral("--ecc"), QStringLiteral("H")} << 3
        << refusal(atH);
    QTest::newRow("done: level q in lower case")
        << QStringList{QStringLiteral("--ecc"), QStringLiteral("q")} << 0 << QString();
    // With no arguments of its own, this row runs with just the --out and --list that the test
    // adds.
    QTest::newRow("done: the form's defaults") << QStringList{} << 0 << QString();
    QTest::newRow("done: run named") << QStringList{QStringLiteral("run"), QStringLiteral("--devices"),
                                                    QStringLiteral("2")}
                                     << 0 << QString();
}

void TestBatchCommand::exitStatuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    // The blocking file lives in a second folder because the last check wants the work folder to
    // hold no file at all.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString blocked = elsewhere.filePath(QStringLiteral("blocker"));
    QFile blocker(blocked);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The real path is known only now, so the marker is replaced in the fetched copies, in the
    // arguments as well as in the expected message.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("@blocked@"), blocked);
    message.replace(QStringLiteral("@blocked@"), blocked);
    const QString out = work.filePath(QStringLiteral("out"));
    const QString list = work.filePath(QStringLiteral("list.txt"));
    // The row's own arguments last, as it gives them, after its command word.
    QStringList own = arguments;
    QStringList all;
    // A first argument without a leading dash is a command word and has to stay in front of the
    // options. The row {run, --devices, 2} becomes: run --out … --list … --devices 2.
    if (!own.isEmpty() && !own.constFirst().startsWith(QLatin1Char('-')))
        all << own.takeFirst();
    all << QStringLiteral("--out") << out;
    // A row that tests --list itself gives its own path, and the option must not be given twice.
    if (!arguments.contains(QStringLiteral("--list")))
        all << QStringLiteral("--list") << list;
    // The row's arguments close the line, so that an option whose value is missing really has
    // nothing behind it.
    all << own;

    const Run run = runBatch(all);
    QCOMPARE(run.status, status);
    const QString err = QString::fromLocal8Bit(run.err);
    // The rows that succeed have an empty message, which every text contains, so for them this
    // check has no effect.
    QVERIFY2(err.contains(message), qPrintable(err));
    if (status == 0) {
        QVERIFY(!filesBelow(out).isEmpty());
        QVERIFY(QFileInfo::exists(list));
        return;
    }
    // Refused or not understood: nothing was written, nothing half-made is left.
    QVERIFY2(!message.isEmpty(), "a status other than 0 says why");
    QVERIFY(!QFileInfo::exists(out));
    // Not even an empty output folder may exist, and the search below the work folder also finds
    // hidden temporary files, beside the list as well.
    QCOMPARE(filesBelow(work.path()), QStringList());
}

void TestBatchCommand::folderThatCannotBeMadeStopsMidWay()
{
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out"));
    const QString list = work.filePath(QStringLiteral("list.txt"));
    const QString manifest = work.filePath(QStringLiteral("manifest.csv"));
    // A regular file where the second device's number folder must go.
    QVERIFY(QDir().mkpath(out + QStringLiteral("/二维码")));
    // Device 13000001 can be made, 13000002 cannot, and 13000003 comes after the stop. So the
    // batch fails with one device finished and one not begun.
    const QString blocker = out + QStringLiteral("/二维码/13000002");
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    }

    const Run run = runBatch({QStringLiteral("--devices"), QStringLiteral("3"), QStringLiteral("--out"), out,
                              QStringLiteral("--list"), list, QStringLiteral("--manifest"), manifest});
    QCOMPARE(run.status, 1);
    const QString err = QString::fromLocal8Bit(run.err);
    QVERIFY2(err.contains(QStringLiteral("The folder \"%1\" cannot be made").arg(blocker)), qPrintable(err));

    // The first device is whole, read back and listed; nothing of the later ones is written.
    const QList<QStringList> rows = checkManifest(manifest, out);
    // One device with the default ten ports gives ten port labels and its FF label, 11 rows in
    // all.
    QCOMPARE(rows.size(), 11);
    for (const QStringList &row : rows) {
        QVERIFY(row.at(3).startsWith(QStringLiteral("二维码/13000001/")));
        QCOMPARE(row.at(6), QStringLiteral("yes"));
        QCOMPARE(decodedCode(out + QLatin1Char('/') + row.at(3)), row.at(0));
    }
    const QStringList lines = linesOf(list);
    BatchSettings all = Form::defaults();
    all.deviceCount = 3;
    QVERIFY(lines.size() >= 11);
    // How far the list got beyond the first device is left open. Its lines must be the beginning
    // of the full list for three devices, with none missing, added or out of order.
    QCOMPARE(lines, composedList(all).mid(0, lines.size()));
}

void TestBatchCommand::spoiledPictureIsCaughtByTheReadBack()
{
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out"));
    const QString manifest = work.filePath(QStringLiteral("manifest.csv"));
    const QString folder = out + QStringLiteral("/二维码/13000002");
    // Made before the batch because the spoiler sets its watch on this very folder and cannot do
    // so while it is missing.
    QVERIFY(QDir().mkpath(folder));
    const QString spoiled = folder + QStringLiteral("/1300000205.jpg");

    // Another program at work in the folder overwrites one picture between its write and its
    // read-back.
    QProcess spoiler;
    spoiler.start(QStringLiteral(PICTURE_SPOILER_PATH), {folder, QStringLiteral("1300000205.jpg")});
    QVERIFY(spoiler.waitForStarted());
    // The spoiler prints "ready" only once its watch is set. If it ends without a word, its exit
    // status tells the two cases apart: 3 means that the system offers no fanotify, which skips
    // the test, and anything else fails it.
    if (!spoiler.waitForReadyRead(20000)) {
        spoiler.waitForFinished(5000);
        if (spoiler.exitCode() == 3)
            QSKIP(qPrintable(QStringLiteral("fanotify is not available here: ")
                             + QString::fromLocal8Bit(spoiler.readAllStandardError())));
        QFAIL("the spoiler did not start");
    }
    // The batch may start only after this line; a picture opened before the watch exists would go
    // unspoiled.
    QCOMPARE(spoiler.readLine().trimmed(), QByteArray("ready"));

    const Run run = runBatch({QStringLiteral("--devices"), QStringLiteral("3"), QStringLiteral("--out"), out,
                              QStringLiteral("--manifest"), manifest});
    // Killed only after the batch has ended, as it would otherwise run on. The spoiler flushes its
    // "spoiled" line before it lets the open go on, so the line is already in the pipe at this
    // point and can be read below.
    spoiler.kill();
    spoiler.waitForFinished();
    QVERIFY2(spoiler.readAllStandardOutput().contains("spoiled"), "the spoiler overwrote the picture");

    QCOMPARE(run.status, 1);
    const QString err = QString::fromLocal8Bit(run.err);
    QVERIFY2(err.contains(QStringLiteral("The picture file \"%1\"").arg(spoiled)), qPrintable(err));

    // The manifest lists it, as on disk, as not read back; the pictures before it were.
    const QList<QStringList> rows = checkManifest(manifest, out);
    // Turns true at the row of the spoiled picture and stays so. Rows before it must say yes, that
    // row and all after it no, because the batch stops at the failed read-back.
    bool seen = false;
    for (const QStringList &row : rows) {
        if (out + QLatin1Char('/') + row.at(3) == spoiled)
            seen = true;
        if (!seen)
            QCOMPARE(row.at(6), QStringLiteral("yes"));
        else
            QCOMPARE(row.at(6), QStringLiteral("no"));
    }
    // If the picture had no row, the loop would have seen only rows that say yes and would have
    // passed.
    QVERIFY(seen);
}

void TestBatchCommand::signalStopsAfterTheLabelInHand_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void TestBatchCommand::signalStopsAfterTheLabelInHand()
{
    QFETCH(int, signal);
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out"));
    const QString list = work.filePath(QStringLiteral("list.txt"));
    const QString manifest = work.filePath(QStringLiteral("manifest.csv"));
    // At 11 labels for each device this is 220000 labels, enough for the signal to arrive long
    // before the batch is done.
    const int devices = 20000;

    // Not runProgram, which returns only after the end: the signal has to be sent while the
    // process is running.
    QProcess process;
    process.setProcessEnvironment(headless());
    process.start(QStringLiteral(ZENTAVO_BATCH_PATH),
                  {QStringLiteral("--devices"), QString::number(devices), QStringLiteral("--out"), out,
                   QStringLiteral("--list"), list, QStringLiteral("--manifest"), manifest});
    QVERIFY(process.waitForStarted());
    // Signalled once the batch is well under way.
    QTRY_VERIFY_WITH_TIMEOUT(QDir(out + QStringLiteral("/二维码/13000003")).exists(), 120000);
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(120000));
    // A program that lets the signal take its default action ends as CrashExit. NormalExit with
    // status 4 shows that it caught the signal and wound the batch up itself.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 4);
    QVERIFY2(err.contains(QStringLiteral("The batch was cancelled")), qPrintable(err));

    // Nothing half-written: every file under a label's name is whole and decodes to its code;
    // no temporary file is left, beside the pictures or beside the list.
    const QList<QStringList> rows = checkManifest(manifest, out);
    // The signal was sent once the third device's folder existed, so the 2 × 11 labels of the
    // first two devices must be there. The upper bound shows that the batch did stop early.
    QVERIFY(rows.size() >= 22);
    QVERIFY(rows.size() < devices * 11);
    for (const QStringList &row : rows) {
        QCOMPARE(decodedCode(out + QLatin1Char('/') + row.at(3)), row.at(0));
        QCOMPARE(row.at(6), QStringLiteral("yes"));
    }
    for (const QString &file : filesBelow(out))
        QVERIFY2(file.endsWith(QStringLiteral(".jpg")) && !QFileInfo(file).fileName().startsWith(QLatin1Char('.')),
                 qPrintable(file));
    // The pattern keeps only paths without a slash, that is the files lying directly in the work
    // folder. A temporary file left beside the list or the manifest would appear here as a third
    // name.
    QCOMPARE(filesBelow(work.path()).filter(QRegularExpression(QStringLiteral("^[^/]*$"))),
             QStringList({QStringLiteral("list.txt"), QStringLiteral("manifest.csv")}));

    // The list holds the lines of what was made, in order.
    BatchSettings all = Form::defaults();
    all.deviceCount = devices;
    const QStringList lines = linesOf(list);
    // With pictures on, the list has at least one line for each picture in the manifest. Its exact
    // length depends on when the signal arrived, so the comparison below takes just as many lines
    // of the full list.
    QVERIFY(lines.size() >= rows.size());
    QCOMPARE(lines, composedList(all).mid(0, lines.size()));
}

void TestBatchCommand::manifestMatchesTheFiles()
{
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out"));
    const QString manifest = work.filePath(QStringLiteral("manifest.csv"));
    // Commas and quotes in the code texts: the fields must be quoted.
    const QString prefix = QStringLiteral("http://example.org/a,\"b\"/");
    const Run run = runBatch({QStringLiteral("--url"), prefix, QStringLiteral("--devices"), QStringLiteral("3"),
                              QStringLiteral("--ports"), QStringLiteral("4"), QStringLiteral("--framed"),
                              QStringLiteral("--out"), out, QStringLiteral("--manifest"), manifest});
    QVERIFY2(run.status == 0, run.err.constData());

    const QList<QStringList> rows = checkManifest(manifest, out);
    // Three devices with four port labels and one FF label each: 3 × 5 = 15.
    QCOMPARE(rows.size(), 15);
    for (const QStringList &row : rows) {
        QVERIFY(row.at(0).startsWith(prefix));
        // The code from the parsed field is compared with the one in the picture, so a comma or
        // quote that was wrongly escaped in the manifest shows up as a difference.
        QCOMPARE(decodedCode(out + QLatin1Char('/') + row.at(3)), row.at(0));
        QCOMPARE(row.at(6), QStringLiteral("yes"));
    }
    // The port labels print their port, the device's FF label 0.
    QCOMPARE(rows.at(0).mid(1, 3),
             QStringList({QStringLiteral("1300000101"), QStringLiteral("1"),
                          QStringLiteral("二维码/13000001/1300000101.jpg")}));
    // Row 4 follows the first device's four port labels, rows 0 to 3. The number ends in ff, but
    // the picture's name is that of the device alone.
    QCOMPARE(rows.at(4).mid(1, 3),
             QStringList(
                 {QStringLiteral("13000001ff"), QStringLiteral("0"), QStringLiteral("二维码/13000001/13000001.jpg")}));
}

void TestBatchCommand::everyLabelHasTheLevel_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("framed");
    // Four levels in two layouts give eight rows, so a level that reads badly in just one layout
    // is named by its row.
    for (const char *level : {"L", "M", "Q", "H"}) {
        QTest::addRow("%s, borderless", level) << QString::fromLatin1(level) << false;
        QTest::addRow("%s, framed", level) << QString::fromLatin1(level) << true;
    }
}

// Every label written at a level reads back, with ZXing and with zbar, to the code its manifest
// row names, and ZXing finds that level in the symbol's format bits; the manifest names the level.
void TestBatchCommand::everyLabelHasTheLevel()
{
    QFETCH(QString, level);
    QFETCH(bool, framed);
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out"));
    const QString manifest = work.filePath(QStringLiteral("manifest.csv"));
    QStringList arguments{QStringLiteral("--devices"),  QStringLiteral("2"),
                          QStringLiteral("--ports"),    QStringLiteral("3"),
                          QStringLiteral("--ecc"),      level,
                          QStringLiteral("--out"),      out,
                          QStringLiteral("--manifest"), manifest};
    if (framed)
        arguments << QStringLiteral("--framed");
    const Run run = runBatch(arguments);
    QVERIFY2(run.status == 0, run.err.constData());

    // The level goes in here because checkManifest otherwise expects L in each row.
    const QList<QStringList> rows = checkManifest(manifest, out, level);
    // Two devices with three port labels and one FF label each: 2 × 4 = 8.
    QCOMPARE(rows.size(), 8);
    for (const QStringList &row : rows) {
        const QImage picture = QImage(out + QLatin1Char('/') + row.at(3)).convertToFormat(QImage::Format_RGB32);
        const QrReading zxing = decodeQr(picture);
        QVERIFY2(zxing.found, qPrintable(row.at(3)));
        QCOMPARE(QString::fromUtf8(zxing.bytes), row.at(0));
        // Reading the right text is not enough, since a symbol made at another level would give
        // the same text. The level found in the symbol itself has to be the one asked for.
        QCOMPARE(zxing.level, level);
        // The second decoder is independent of the first, so the labels are not judged by one
        // library's tolerance alone.
        const ZbarReading zbar = decodeWithZbar(picture);
        QVERIFY2(zbar.found, qPrintable(row.at(3)));
        QCOMPARE(QString::fromUtf8(zbar.bytes), row.at(0));
    }
}

void TestBatchCommand::listToStandardOutput_data()
{
    QTest::addColumn<int>("devices");
    // The two rows stand on either side of the size up to which the program keeps the list in
    // memory, since the output takes a different way in each case.
    QTest::newRow("kept, then written") << 4;
    QTest::newRow("streamed") << 12000;
}

void TestBatchCommand::listToStandardOutput()
{
    QFETCH(int, devices);
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("list.txt"));
    // Without pictures the batch needs no output folder, and 12000 devices stay quick enough to
    // run twice.
    const QStringList batch{QStringLiteral("--devices"), QString::number(devices), QStringLiteral("--no-pictures")};
    const Run toFile = runBatch(QStringList(batch) << QStringLiteral("--list") << file);
    // A single dash as the file name sends the list to standard output, which must then carry the
    // list and nothing else to equal the file.
    const Run toStdout = runBatch(QStringList(batch) << QStringLiteral("--list") << QStringLiteral("-"));
    QCOMPARE(toFile.status, 0);
    QCOMPARE(toStdout.status, 0);
    QVERIFY(toStdout.out == fileBytes(file));
    // The last line has no line feed, so there is one fewer than lines: 4 × 11 - 1 = 43 for the
    // short list, 131999 for the long one.
    QCOMPARE(toStdout.out.count('\n'), devices * 11 - 1);
}

void TestBatchCommand::progressLineOnlyOnATerminal_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("shown");
    QTest::newRow("terminal") << true << false << true;
    // Quiet has to win even where the line would otherwise be drawn.
    QTest::newRow("terminal, --quiet") << true << true << false;
    QTest::newRow("pipe") << false << false << false;
}

void TestBatchCommand::progressLineOnlyOnATerminal()
{
    QFETCH(bool, terminal);
    QFETCH(bool, quiet);
    QFETCH(bool, shown);
    QTemporaryDir work;
    QStringList arguments{QStringLiteral("--devices"), QStringLiteral("20"), QStringLiteral("--out"), work.path()};
    if (quiet)
        arguments << QStringLiteral("--quiet");
    Run run;
    if (terminal) {
        // script(1) gives the program a terminal for its standard streams.
        QString command = QStringLiteral(ZENTAVO_BATCH_PATH);
        // script hands the command to a shell, so each argument is put in single quotes. This
        // holds for arguments that contain no single quote themselves.
        for (const QString &argument : arguments)
            command += QStringLiteral(" '") + argument + QLatin1Char('\'');
        // The option e passes on the program's own exit status, without which the status check
        // below would say nothing about the batch. The recording that script makes goes to
        // /dev/null.
        run = runProgram(QStringLiteral("script"), {QStringLiteral("-qfec"), command, QStringLiteral("/dev/null")});
        run.err = run.out; // the terminal carries both
    } else {
        run = runBatch(arguments);
    }
    QCOMPARE(run.status, 0);
    const QString err = QString::fromLocal8Bit(run.err);
    // 20 devices at 11 labels each make 220, so this is the state of the line at the end of the
    // batch.
    QCOMPARE(err.contains(QStringLiteral("220 / 220 labels")), shown);
    QCOMPARE(err.contains(QStringLiteral("labels/s")), shown);
    if (shown)
        QVERIFY2(err.contains(QLatin1Char('\r')), "the line is redrawn in place");
}

void TestBatchCommand::helpAndVersion_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::newRow("zentavo-batch") << QStringLiteral(ZENTAVO_BATCH_PATH) << QStringLiteral("zentavo-batch");
    QTest::newRow("zentavo") << QStringLiteral(ZENTAVO_WINDOW_PATH) << QStringLiteral("zentavo");
}

void TestBatchCommand::helpAndVersion()
{
    QFETCH(QString, program);
    QFETCH(QString, name);
    // Runs in the headless environment, so the window's executable too has to answer --version and
    // --help without a display.
    const Run version = runProgram(program, {QStringLiteral("--version")});
    QCOMPARE(version.status, 0);
    // The literal with the space and ZENTAVO_VERSION are joined by the preprocessor's string
    // concatenation, giving the name, a space and the version the test was built with.
    QCOMPARE(QString::fromLocal8Bit(version.out).trimmed(), name + QStringLiteral(" " ZENTAVO_VERSION));
    const Run help = runProgram(program, {QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    const QString text = QString::fromLocal8Bit(help.out);
    QVERIFY2(text.contains(QStringLiteral("--version")) && text.contains(QStringLiteral("--help")), qPrintable(text));
    if (name == QLatin1String("zentavo-batch")) {
        // The last entry is no option but the heading under which the help explains the exit
        // statuses.
        for (const char *option :
             {"--url",    "--start",       "--devices",    "--ports",         "--id-byte",      "--separator",
              "--tower",  "--vendor",      "--no-decimal", "--no-port-codes", "--no-ff-line",   "--no-ff-tail",
              "--framed", "--no-pictures", "--company",    "--number-font",   "--no-auto-size", "--out",
              "--list",   "--manifest",    "--quiet",      "Exit status"})
            QVERIFY2(text.contains(QLatin1String(option)), option);
    }
}

void TestBatchCommand::withoutDisplaySaysSo_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, empty: not set
    QTest::addColumn<int>("status");
    // The same lack of a display ends in different statuses: 1 from the window's executable, 3
    // from the command line, where 3 stands for a batch refused before it began.
    QTest::newRow("window, no platform named") << QStringLiteral(ZENTAVO_WINDOW_PATH) << QString() << 1;
    QTest::newRow("window, xcb") << QStringLiteral(ZENTAVO_WINDOW_PATH) << QStringLiteral("xcb") << 1;
    QTest::newRow("command line, xcb named") << QStringLiteral(ZENTAVO_BATCH_PATH) << QStringLiteral("xcb") << 3;
}

void TestBatchCommand::withoutDisplaySaysSo()
{
    QFETCH(QString, program);
    QFETCH(QString, platform);
    QFETCH(int, status);
    QTemporaryDir work;
    QProcessEnvironment env = headless();
    // headless() has already removed the variable, so an empty platform simply leaves it unset.
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    const Run run = runProgram(program, {QStringLiteral("--out"), work.path()}, env);
    QCOMPARE(run.status, status);
    const QString err = QString::fromLocal8Bit(run.err);
    // Exactly one line feed: the user gets one line that says what is wrong, without further
    // messages from Qt around it.
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY2(err.contains(QStringLiteral(": no display can be reached")), qPrintable(err));
    QCOMPARE(filesBelow(work.path()), QStringList());
}

// Not QTEST_MAIN: it sets Qt::AA_Use96Dpi, under which the window's pictures would carry another
// resolution in their JPEG header than the program's (and the command line's) do. The window here
// runs as in the program.
int main(int argc, char *argv[])
{
    // Has to exist before any test builds a WindowDriver, as widgets cannot be made without an
    // application object.
    QApplication app(argc, argv);
    // In English, as the command line speaks under the locale its runs get here: the refusals the
    // test makes itself read as the program's.
    if (!installEnglishTexts())
        return 1;
    TestBatchCommand test;
    // Done by hand here because QTEST_MAIN is not used; it tells Qt Test where this source lies,
    // for finding test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_batchcommand.moc"
