// The batch's labels as a PDF: rendered by poppler and read by two decoders, label by label in
// batch order, for both layouts, on a roll and on sheets, at several sizes; the page count, the
// page size and the label places match the layout options; the pages are vectors with real text;
// every refusal writes nothing, and a failed write keeps an older PDF of that name.

#include "tests/print/pdftools.h"

#include "generation/batchcomposer.h"
#include "generation/labelnaming.h"
#include "labels/labelcanvashost.h"
#include "labels/qrwidget.h"
#include "pictures/qrdecode.h"
#include "print/labeldocument.h"
#include "print/labelprint.h"
#include "tests/support/qrtestsupport.h"
#include "tests/support/testbatches.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// The _data slots put these types into test table columns, which hold them as QVariant values, so
// the meta-type system must know them; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(BatchSettings)
Q_DECLARE_METATYPE(LabelPrintOptions)

namespace {

// Hexadecimal port codes of the form's first URL preset: 3 devices x 2 ports, and the FF label
// of each device.
BatchSettings hexBatch(int devices = 3)
{
    // Each device gives three labels, its two ports and FF, so hexBatch(1) has 3 and hexBatch(3)
    // has 9.
    return formBatch(devices, 2);
}

// Tower codes: decimal labels, which the framed label shows with their port number.
BatchSettings towerBatch(int devices = 2)
{
    BatchSettings s = hexBatch(devices);
    s.tower = true;
    s.portCount = 3;
    return s;
}

LabelOptions layout(bool borderless)
{
    LabelOptions options;
    options.borderless = borderless;
    options.savePictures = false;
    return options;
}

// One gap serves both directions, and -1 goes to the options when a test names none. Zero rows and
// columns are for the "filled" sheets, where the document works out how many labels fit.
LabelPrintOptions sheet(LabelPrintOptions::Media media, int rows, int columns, double gap = -1)
{
    LabelPrintOptions print;
    print.media = media;
    print.rows = rows;
    print.columns = columns;
    print.gapAcrossMm = print.gapDownMm = gap;
    return print;
}

LabelPrintOptions sized(LabelPrintOptions print, double width, double height)
{
    print.labelSizeMm = QSizeF(width, height);
    return print;
}

// Each edge is rounded by itself, so two places that share an edge share no pixel. QRect's corner
// points are inclusive, hence the -1: at 300 dpi the span from 12 to 52 mm has its edges at 142
// and 614, which makes pixels 142 to 613, 472 wide.
QRect toPixels(const QRectF &mm, int dpi)
{
    const double k = dpi / 25.4;
    return QRect(QPoint(int(std::lround(mm.left() * k)), int(std::lround(mm.top() * k))),
                 QPoint(int(std::lround(mm.right() * k)) - 1, int(std::lround(mm.bottom() * k)) - 1));
}

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase() first, and calls a test
// once per row of the slot that has its name with _data added. Each test writes a PDF through
// writeLabelPdf() or provokes its refusal, then examines what is on disk. The canvases and m_dir
// are shared by the tests; those that list a folder's contents make a folder of their own.
class TestLabelPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyLabelDecodes_data();
    void everyLabelDecodes();
    void sheetPlacesMatchTheOptions();
    void pagesAreVectorsWithText();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void refusedSizesNameTheSizeThatPasses_data();
    void refusedSizesNameTheSizeThatPasses();
    void failedWriteLeavesNoFile();
    void failedWriteKeepsTheOlderPdf();
    void stoppedDrawingWritesNothing();

private:
    // Set in initTestCase(). The drawings reuse the same canvases, so a state left behind by one
    // of them would show in the next.
    LabelCanvasHost *m_host = nullptr;
    QTemporaryDir m_dir;
};

void TestLabelPdf::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_host = new LabelCanvasHost();
    // A single word, so pdftotext gives it as one word that pagesAreVectorsWithText() can look for
    // on each page.
    m_host->canvases().framed.companyName->setText(QStringLiteral("Norvane"));
}

void TestLabelPdf::everyLabelDecodes_data()
{
    QTest::addColumn<BatchSettings>("settings");
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<LabelPrintOptions>("print");
    QTest::addColumn<int>("dpi");
    using M = LabelPrintOptions::Media;
    QTest::newRow("borderless roll, default size, 300 dpi") << hexBatch() << true << LabelPrintOptions() << 300;
    QTest::newRow("borderless roll, default size, 600 dpi") << hexBatch() << true << LabelPrintOptions() << 600;
    QTest::newRow("borderless roll, 60x70 mm, 300 dpi") << hexBatch() << true << sized({}, 60, 70) << 300;
    QTest::newRow("framed roll, default size, 300 dpi") << towerBatch() << false << LabelPrintOptions() << 300;
    QTest::newRow("framed roll, 40x30 mm, 600 dpi") << hexBatch() << false << sized({}, 40, 30) << 600;
    // Fifteen labels on 12 places: two pages, the second with three labels and nine places that
    // must stay white.
    QTest::newRow("borderless A4 3x4, 600 dpi") << hexBatch(5) << true << sheet(M::A4, 3, 4) << 600;
    QTest::newRow("borderless A4 filled, 20x24 mm, 300 dpi")
        << hexBatch(2) << true << sized(sheet(M::A4, 0, 0), 20, 24) << 300;
    QTest::newRow("framed Letter 4x2, 70x45 mm, 300 dpi")
        << towerBatch(3) << false << sized(sheet(M::Letter, 4, 2, 5), 70, 45) << 300;
    QTest::newRow("framed A4 filled, 600 dpi") << hexBatch(4) << false << sheet(M::A4, 0, 0) << 600;
    // The batch's error-correction level in every printed symbol.
    const auto at = [](BatchSettings settings, ErrorCorrection level) {
        settings.errorCorrection = level;
        return settings;
    };
    QTest::newRow("level M, borderless roll, default size, 300 dpi")
        << at(hexBatch(), ErrorCorrection::M) << true << LabelPrintOptions() << 300;
    QTest::newRow("level Q, borderless roll, default size, 300 dpi")
        << at(hexBatch(), ErrorCorrection::Q) << true << LabelPrintOptions() << 300;
    QTest::newRow("level H, framed roll, default size, 300 dpi")
        << at(towerBatch(), ErrorCorrection::H) << false << LabelPrintOptions() << 300;
    QTest::newRow("level Q, framed A4 filled, 600 dpi")
        << at(hexBatch(4), ErrorCorrection::Q) << false << sheet(M::A4, 0, 0) << 600;
}

// Writes the batch, works out which page and place each label belongs to, renders the pages and
// cuts each label out; both decoders then have to read its code from the cutting. A label drawn in
// the wrong order or place fails here even if its symbol is sound.
void TestLabelPdf::everyLabelDecodes()
{
    QFETCH(BatchSettings, settings);
    QFETCH(bool, borderless);
    QFETCH(LabelPrintOptions, print);
    QFETCH(int, dpi);

    const QString pdf = m_dir.filePath(QStringLiteral("labels.pdf"));
    const LabelPrintResult result = writeLabelPdf(pdf, settings, layout(borderless), print, m_host->canvases());
    QVERIFY2(result.ok, qPrintable(result.message));

    const QStringList codes = codesOf(settings);
    // Built from the arguments the writer got, so its places are the ones the labels should stand
    // in.
    const LabelDocument document(settings, layout(borderless), print, m_host->canvases());
    const QVector<QRectF> places = document.placesMm();
    const int perPage = places.size();
    // Division rounded up: 15 codes at 12 a page give (15 + 11) / 12 = 2 pages. On a roll, with
    // one place per page, the count is that of the codes.
    const int pageCount = (codes.size() + perPage - 1) / perPage;
    QCOMPARE(result.labels, qint64(codes.size()));
    QCOMPARE(result.pages, qint64(pageCount));

    QString error;
    QCOMPARE(pdfPageCount(pdf, &error), pageCount);
    const QSizeF expectedPage = print.media == LabelPrintOptions::Media::Roll
        ? (print.labelSizeMm.isEmpty() ? defaultLabelSizeMm(borderless) : print.labelSizeMm)
        : (print.media == LabelPrintOptions::Media::A4 ? QSizeF(210, 297) : QSizeF(215.9, 279.4));
    const QSizeF pageMm = pdfPageSizeMm(pdf, &error);
    // The tolerance is a little over half a point (1 point is 0.353 mm), so a page size rounded to
    // whole points still passes.
    QVERIFY2(std::abs(pageMm.width() - expectedPage.width()) < 0.2
                 && std::abs(pageMm.height() - expectedPage.height()) < 0.2,
             qPrintable(QStringLiteral("page %1x%2 mm").arg(pageMm.width()).arg(pageMm.height())));
    if (print.media != LabelPrintOptions::Media::Roll && print.rows > 0)
        QCOMPARE(perPage, print.rows * print.columns);

    const QVector<QImage> pages = renderPdf(pdf, dpi, &error);
    QVERIFY2(pages.size() == pageCount, qPrintable(error));
    for (int i = 0; i < codes.size(); ++i) {
        const QImage &page = pages.at(i / perPage);
        // Label i stands on page i / perPage at place i % perPage: with 12 a page, label 13 is on
        // the second page at place 1. The cut runs along the label's edge, so white of a tenth of
        // an inch (30 pixels at 300 dpi) is put round it for the decoders.
        const QImage label = withQuietZone(page.copy(toPixels(places.at(i % perPage), dpi)), dpi / 10);
        const QrReading zxing = decodeQr(label);
        QVERIFY2(zxing.found, qPrintable(QStringLiteral("label %1: ZXing found nothing").arg(i)));
        QCOMPARE(QString::fromUtf8(zxing.bytes), codes.at(i));
        QCOMPARE(zxing.level, errorCorrectionLetter(settings.errorCorrection));
        // The comparison with a list of one also fails when zbar finds a second symbol in the
        // cutting, such as a neighbour's.
        QCOMPARE(zbarRead(label), QStringList{codes.at(i)});
    }
    // The canvases' symbols go back to their own level once the labels are drawn.
    QCOMPARE(m_host->canvases().borderless.symbol->errorCorrection(), QrLevel::L);
    QCOMPARE(m_host->canvases().framed.symbol->errorCorrection(), QrLevel::L);
    // The places after the last label of the last page stay white.
    for (int slot = (codes.size() - 1) % perPage + 1; slot < perPage; ++slot)
        QVERIFY(isAllWhite(pages.last().copy(toPixels(places.at(slot), dpi))));
}

// Each label's printed number lies inside its place, page after page, row by row.
void TestLabelPdf::sheetPlacesMatchTheOptions()
{
    const BatchSettings settings = hexBatch(3); // 9 labels: 2 pages of 2 x 3
    LabelPrintOptions print = sized(sheet(LabelPrintOptions::Media::A4, 2, 3, 6), 40, 45);
    print.marginTopMm = 15;
    print.marginLeftMm = 12;
    const QString pdf = m_dir.filePath(QStringLiteral("places.pdf"));
    const LabelPrintResult result = writeLabelPdf(pdf, settings, layout(true), print, m_host->canvases());
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.pages, qint64(2));

    QString error;
    const QVector<PdfWord> words = pdfWords(pdf, &error);
    QVERIFY2(!words.isEmpty(), qPrintable(error));
    // The borderless label prints the number and its port suffix, as its picture does.
    QStringList printed;
    // Steps of other types are passed over; the label steps come in the order in which the labels
    // are printed.
    for (const BatchStep &step : composeBatch(settings))
        if (step.type == BatchStep::Label)
            printed << labelTexts(step.call.kind, step.call.number, step.call.port, true, QString()).borderlessNumber;
    QCOMPARE(printed.size(), 9);
    QCOMPARE(words.size(), 9);
    for (int i = 0; i < printed.size(); ++i) {
        const int row = (i % 6) / 3, column = i % 3;
        // The pitch is the label plus the 6 mm gap, 46 mm across and 51 mm down, counted from the
        // margins. Label 4 is on the first page in row 1, column 1, at 58,66 mm; label 7 is on the
        // second page in row 0, column 1, at 58,15 mm.
        const QRectF place(12 + column * 46, 15 + row * 51, 40, 45);
        int found = 0;
        for (const PdfWord &word : words) {
            if (word.page == i / 6 && word.text == printed.at(i) && place.contains(word.boxMm))
                ++found;
        }
        // Zero means the number is missing or out of place, two or more that it is printed
        // repeatedly in the same place.
        QVERIFY2(found == 1,
                 qPrintable(QStringLiteral("label %1 (%2) not inside %3,%4 on page %5")
                                .arg(i)
                                .arg(printed.at(i))
                                .arg(place.x())
                                .arg(place.y())
                                .arg(i / 6 + 1)));
    }
    // Nine labels, nine numbers: no word outside the places.
    for (const PdfWord &word : words) {
        bool inside = false;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                inside |= QRectF(12 + column * 46, 15 + row * 51, 40, 45).contains(word.boxMm);
        QVERIFY2(inside, qPrintable(word.text));
    }
}

// Examines the file's structure where everyLabelDecodes() examines its look: a label pasted in as
// a bitmap could decode there but fails here.
void TestLabelPdf::pagesAreVectorsWithText()
{
    const BatchSettings settings = hexBatch(1);
    const QString pdf = m_dir.filePath(QStringLiteral("vector.pdf"));
    const LabelPrintResult result =
        writeLabelPdf(pdf, settings, layout(false), LabelPrintOptions(), m_host->canvases());
    QVERIFY2(result.ok, qPrintable(result.message));
    QString error;
    QCOMPARE(pdfImageCount(pdf, &error), 0);
    // Every text of the framed label is text on its own page: the company name, the printed
    // number and the port number, as the picture shows them.
    const QVector<PdfWord> words = pdfWords(pdf, &error);
    // Counts label steps only; with the default roll's one label per page it is the page of the
    // current label.
    int page = 0;
    for (const BatchStep &step : composeBatch(settings)) {
        if (step.type != BatchStep::Label)
            continue;
        const LabelTexts texts = labelTexts(step.call.kind, step.call.number, step.call.port, true, QString());
        QStringList onPage;
        for (const PdfWord &word : words)
            if (word.page == page)
                onPage << word.text;
        QVERIFY2(onPage.contains(QStringLiteral("Norvane")) && onPage.contains(texts.framedNumber)
                     && onPage.contains(texts.portText),
                 qPrintable(onPage.join(QLatin1Char(' ')) + QStringLiteral(" / ") + texts.framedNumber
                            + QLatin1Char(' ') + texts.portText));
        ++page;
    }
    QCOMPARE(page, 3);
    // The fonts travel with the file.
    const QString fonts = QString::fromUtf8(runTool(QStringLiteral("pdffonts"), {pdf}, &error));
    const QStringList lines = fonts.trimmed().split(QLatin1Char('\n')).mid(2);
    // Without a font line the loop below would check nothing and pass.
    QVERIFY2(!lines.isEmpty(), qPrintable(fonts));
    for (const QString &line : lines)
        QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(fonts)); // the "emb" column
}

void TestLabelPdf::refusalsWriteNothing_data()
{
    QTest::addColumn<BatchSettings>("settings");
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<LabelPrintOptions>("print");
    QTest::addColumn<QString>("says");
    using M = LabelPrintOptions::Media;
    BatchSettings beyond = hexBatch(2);
    // 0xffffff is 16777215, the number the message has to name; the second device would need
    // 16777216, which takes a seventh hexadecimal digit.
    beyond.startNumber = 0xffffff;
    QTest::newRow("two devices, one code") << beyond << true << LabelPrintOptions() << QStringLiteral("16777215");
    BatchSettings tooLong = hexBatch(1);
    // A QR symbol holds at most 2953 bytes, in version 40 at level L, so a prefix of 3000
    // characters cannot fit whatever follows it.
    tooLong.urlPrefix = QString(3000, QLatin1Char('a'));
    QTest::newRow("code too long for a symbol") << tooLong << true << LabelPrintOptions() << QStringLiteral("2953");
    BatchSettings empty = hexBatch(0);
    QTest::newRow("no labels") << empty << true << LabelPrintOptions() << QStringLiteral("没有标签");
    QTest::newRow("modules under 0.25 mm") << hexBatch() << true << sized({}, 6, 7) << QStringLiteral("0.25");
    QTest::newRow("gap under the quiet zone") << hexBatch() << true << sheet(M::A4, 2, 2, 1) << QStringLiteral("静区");
    QTest::newRow("label larger than the sheet")
        << hexBatch() << false << sized(sheet(M::A4, 0, 0), 200, 50) << QStringLiteral("放不下");
    QTest::newRow("rows beyond the sheet") << hexBatch() << false << sheet(M::Letter, 9, 1) << QStringLiteral("9 行");
}

// Tries the refused batch over an existing PDF and under a new name, as a writer that opened its
// target before checking would empty the one or create the other.
void TestLabelPdf::refusalsWriteNothing()
{
    QFETCH(BatchSettings, settings);
    QFETCH(bool, borderless);
    QFETCH(LabelPrintOptions, print);
    QFETCH(QString, says);

    // A folder of this row's own, so that its listing at the end shows only what this test left
    // there.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    const QString fresh = dir.filePath(QStringLiteral("fresh.pdf"));
    {
        // The block closes the file, and so flushes the old text, before the writer gets the path.
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("%PDF-1.4 the older labels\n");
    }
    for (const QString &path : {pdf, fresh}) {
        const LabelPrintResult result = writeLabelPdf(path, settings, layout(borderless), print, m_host->canvases());
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(says), qPrintable(result.message));
    }
    QCOMPARE(fileBytes(pdf), QByteArray("%PDF-1.4 the older labels\n"));
    // Hidden files are listed too, so a temporary file left behind under a dotted name would show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"labels.pdf"});
    // Printing is refused the same way, before any printer is looked up.
    const LabelPrintResult printed =
        printLabels(QStringLiteral("zentavo-no-such-printer"), settings, layout(borderless), print, m_host->canvases());
    QVERIFY(!printed.ok);
    // The printer name is made up, so the same words in the message show that the batch and
    // options were judged first.
    QVERIFY2(printed.message.contains(says), qPrintable(printed.message));
}

// A refused size names the size that would pass, and that size passes.
void TestLabelPdf::refusedSizesNameTheSizeThatPasses_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<LabelPrintOptions>("print");
    // The name given to setLabelPrintOption(); it also decides whether the test looks in the
    // message for one number or for a width and height.
    QTest::addColumn<QString>("option");
    using M = LabelPrintOptions::Media;
    QTest::newRow("borderless label size") << true << sized({}, 6, 7) << QStringLiteral("label-size");
    QTest::newRow("framed label size") << false << sized(sheet(M::A4, 0, 0), 16, 10) << QStringLiteral("label-size");
    // One edge long enough, the other far too short: the size named keeps the long edge, within
    // the largest size a label may have.
    QTest::newRow("wide and very low label") << false << sized({}, 600, 0.5) << QStringLiteral("label-size");
    QTest::newRow("high and very narrow label") << true << sized({}, 0.5, 600) << QStringLiteral("label-size");
    // With one row only the gaps across count, with one column only those down, so this row and
    // the next each test one direction.
    QTest::newRow("gap across") << true << sized(sheet(M::A4, 1, 3, 0), 50, 58) << QStringLiteral("gap");
    QTest::newRow("gap down") << false << sheet(M::Letter, 3, 1, 0.5) << QStringLiteral("gap");
}

// Takes the size out of the refusal's text, sets it as an option, and expects the same batch to be
// accepted, written and decoded.
void TestLabelPdf::refusedSizesNameTheSizeThatPasses()
{
    QFETCH(bool, borderless);
    QFETCH(LabelPrintOptions, print);
    QFETCH(QString, option);
    // Three labels, which fill the 1 x 3 and 3 x 1 grids, so that the neighbours at the least gap
    // are really there.
    const BatchSettings settings = hexBatch(1);
    const LabelDocument refused(settings, layout(borderless), print, m_host->canvases());
    QVERIFY(!refused.refusal().isEmpty());
    // The last size in the message is the one to type.
    const QRegularExpression sizes(option == QLatin1String("gap") ? QStringLiteral("至少 ([0-9.]+) 毫米")
                                                                  : QStringLiteral("至少 ([0-9.]+x[0-9.]+) 毫米"));
    const QRegularExpressionMatch named = sizes.match(refused.refusal());
    QVERIFY2(named.hasMatch(), qPrintable(refused.refusal()));
    LabelPrintOptions fixed = print;
    // The text goes in as the message spells it, so this also checks that the named form is one
    // the option accepts; an empty return means it was.
    QCOMPARE(setLabelPrintOption(fixed, option, named.captured(1)), QString());
    const LabelDocument passes(settings, layout(borderless), fixed, m_host->canvases());
    QVERIFY2(passes.refusal().isEmpty(), qPrintable(passes.refusal()));
    if (option == QLatin1String("label-size"))
        QVERIFY(passes.smallestModuleMm() >= 0.25);

    const QString pdf = m_dir.filePath(QStringLiteral("fixed.pdf"));
    const LabelPrintResult result = writeLabelPdf(pdf, settings, layout(borderless), fixed, m_host->canvases());
    QVERIFY2(result.ok, qPrintable(result.message));
    QString error;
    const QVector<QImage> pages = renderPdf(pdf, 600, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    // Side by side at the least gap, each label still reads alone.
    const QStringList codes = codesOf(settings);
    for (int i = 0; i < codes.size(); ++i) {
        const int perPage = passes.placesMm().size();
        const QImage label =
            withQuietZone(pages.at(i / perPage).copy(toPixels(passes.placesMm().at(i % perPage), 600)), 60);
        QCOMPARE(QString::fromUtf8(decodeQr(label).bytes), codes.at(i));
    }
}

void TestLabelPdf::failedWriteLeavesNoFile()
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("labels"));
    {
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a file where the folder should be");
    }
    // A path through a plain file cannot be created by any user, root included, whereas a folder
    // without write permission would not stop root.
    const QString pdf = notAFolder + QStringLiteral("/batch.pdf");
    const LabelPrintResult result =
        writeLabelPdf(pdf, hexBatch(), layout(true), LabelPrintOptions(), m_host->canvases());
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QDir::toNativeSeparators(pdf)), qPrintable(result.message));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"labels"});
}

// A file system that fills up under the write: the older PDF stays whole and nothing else is left.
void TestLabelPdf::failedWriteKeepsTheOlderPdf()
{
    QTemporaryDir dir;
    QString error;
    // Mounting needs privileges, and without them the test is skipped. mount prints nothing when
    // it succeeds, which runTool() reports as an empty array and not a null one.
    if (runTool(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=96k"),
                 QStringLiteral("tmpfs"), dir.path()},
                &error)
            .isNull())
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here: ") + error));
    const QString pdf = dir.filePath(QStringLiteral("batch.pdf"));
    // 26 bytes repeated 100 times are 2600 bytes, which the 96 KiB hold easily, so the space runs
    // out only under the new file.
    const QByteArray older = QByteArray("%PDF-1.4 the older labels\n").repeated(100);
    {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(older), qint64(older.size()));
    }
    // About 150 labels: far more than the 96 KiB hold.
    const LabelPrintResult result =
        writeLabelPdf(pdf, hexBatch(50), layout(false), LabelPrintOptions(), m_host->canvases());
    // The older file and the listing are read while the file system is still mounted, and it is
    // unmounted before the results are checked: a failing QVERIFY2 or QCOMPARE returns at once and
    // would leave the mount on the temporary folder.
    const QByteArray kept = fileBytes(pdf);
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    runTool(QStringLiteral("umount"), {dir.path()}, &error);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QDir::toNativeSeparators(pdf)), qPrintable(result.message));
    QCOMPARE(kept, older);
    QCOMPARE(left, QStringList{"batch.pdf"});
}

// A stop asked for between two labels (a signal) ends the drawing there: no new file, the older
// one as it was, and the result says it stopped.
void TestLabelPdf::stoppedDrawingWritesNothing()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("batch.pdf"));
    const QString fresh = dir.filePath(QStringLiteral("fresh.pdf"));
    const QByteArray older("%PDF-1.4 the older labels\n");
    {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(older);
    }
    for (const QString &path : {pdf, fresh}) {
        int asked = 0;
        // The callback answers no five times and yes at the sixth call, so of the 60 labels five
        // are drawn before the stop.
        const LabelPrintResult result = writeLabelPdf(path, hexBatch(20), layout(false), LabelPrintOptions(),
                                                      m_host->canvases(), [&asked] { return ++asked > 5; });
        QVERIFY(!result.ok);
        QVERIFY(result.stopped);
        QCOMPARE(asked, 6); // asked before each label, and no more once it said stop
        QVERIFY2(result.message.contains(QDir::toNativeSeparators(path)), qPrintable(result.message));
        QVERIFY2(result.message.contains(QStringLiteral("6")), qPrintable(result.message));
    }
    QCOMPARE(fileBytes(pdf), older);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"batch.pdf"});
    // Asked and never stopping, the whole document is written.
    const LabelPrintResult whole = writeLabelPdf(fresh, hexBatch(20), layout(false), LabelPrintOptions(),
                                                 m_host->canvases(), [] { return false; });
    QVERIFY2(whole.ok && !whole.stopped, qPrintable(whole.message));
    QCOMPARE(whole.labels, qint64(codesOf(hexBatch(20)).size()));
}

// QTEST_MAIN creates the application object before it runs the tests, and the widgets in the
// canvases need one; the .moc include after it is there because a class with Q_OBJECT is defined
// in a .cpp file.
QTEST_MAIN(TestLabelPdf)
#include "tst_labelpdf.moc"
