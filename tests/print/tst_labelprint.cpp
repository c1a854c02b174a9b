// Printing the batch's labels as their vector PDF to a real CUPS server that the test starts, with
// the cups-pdf printer: the printed file exists and every label in it reads back, in batch order;
// a refused batch, an unknown printer and a stopped one send no job.

#include "tests/print/cupsserver.h"
#include "tests/print/pdftools.h"
#include "tests/support/testbatches.h"

#include "generation/batchcomposer.h"
#include "labels/labelcanvashost.h"
#include "pictures/qrdecode.h"
#include "print/labelprint.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

#include <algorithm>

Q_DECLARE_METATYPE(LabelPrintOptions)

namespace {

BatchSettings hexBatch(int devices)
{
    return formBatch(devices, 2);
}

LabelOptions layout(bool borderless)
{
    LabelOptions options;
    options.borderless = borderless;
    return options;
}

} // namespace

class TestLabelPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void printedLabelsDecode_data();
    void printedLabelsDecode();
    void refusedPrintSendsNoJob();

private:
    CupsServer m_server;
    LabelCanvasHost *m_host = nullptr;
};

void TestLabelPrint::initTestCase()
{
    // Before Qt's print support first asks CUPS for its printers.
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    m_host = new LabelCanvasHost();
    m_host->canvases().framed.companyName->setText(QStringLiteral("Norvane"));
}

void TestLabelPrint::init()
{
    QDir out(m_server.outputFolder());
    for (const QString &file : out.entryList(QDir::Files))
        out.remove(file);
}

void TestLabelPrint::printedLabelsDecode_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<LabelPrintOptions>("print");
    QTest::addColumn<int>("perPage");
    QTest::newRow("borderless roll") << true << LabelPrintOptions() << 1;
    // A page wider than high.
    QTest::newRow("framed roll") << false << LabelPrintOptions() << 1;
    LabelPrintOptions sheet;
    sheet.media = LabelPrintOptions::Media::A4;
    sheet.rows = 2;
    sheet.columns = 2;
    QTest::newRow("framed A4 2x2") << false << sheet << 4;
}

void TestLabelPrint::printedLabelsDecode()
{
    QFETCH(bool, borderless);
    QFETCH(LabelPrintOptions, print);
    QFETCH(int, perPage);
    const BatchSettings settings = hexBatch(2); // 6 labels
    const LabelPrintResult result =
        printLabels(m_server.printerName(), settings, layout(borderless), print, m_host->canvases());
    QVERIFY2(result.ok, qPrintable(result.message));
    const QString printed = m_server.waitForPrintedPdf();
    QVERIFY2(!printed.isEmpty(), qPrintable(m_server.error()));

    const QStringList codes = codesOf(settings);
    const int pageCount = (codes.size() + perPage - 1) / perPage;
    QString error;
    QCOMPARE(pdfPageCount(printed, &error), pageCount);
    // The printer got the vector pages of the label PDF: no pictures, the label fonts embedded, and
    // pages of the label's (or the sheet's) size.
    QCOMPARE(pdfImageCount(printed, &error), 0);
    const QVector<PdfFont> fonts = pdfFonts(printed, &error);
    QVERIFY2(!fonts.isEmpty(), qPrintable(error));
    for (const PdfFont &font : fonts)
        QVERIFY2(font.embedded, qPrintable(font.name));
    const QSizeF pageMm = pdfPageSizeMm(printed, &error);
    const QSizeF expectedMm =
        print.media == LabelPrintOptions::Media::A4 ? QSizeF(210, 297) : defaultLabelSizeMm(borderless);
    QVERIFY2(qAbs(pageMm.width() - expectedMm.width()) < 0.5 && qAbs(pageMm.height() - expectedMm.height()) < 0.5,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(pageMm.width()).arg(pageMm.height())));
    const QVector<QImage> pages = renderPdf(printed, 300, &error);
    QVERIFY2(pages.size() == pageCount, qPrintable(error));
    for (int p = 0; p < pageCount; ++p) {
        QStringList expected = codes.mid(p * perPage, perPage);
        QStringList read = zbarRead(pages.at(p));
        std::sort(expected.begin(), expected.end());
        std::sort(read.begin(), read.end());
        QCOMPARE(read, expected);
        if (perPage == 1)
            QCOMPARE(QString::fromUtf8(decodeQr(pages.at(p)).bytes), codes.at(p));
    }
}

void TestLabelPrint::refusedPrintSendsNoJob()
{
    BatchSettings beyond = hexBatch(2);
    beyond.startNumber = 0xffffff;
    const LabelPrintResult refused =
        printLabels(m_server.printerName(), beyond, layout(true), LabelPrintOptions(), m_host->canvases());
    QVERIFY(!refused.ok);
    QVERIFY2(refused.message.contains(QStringLiteral("16777215")), qPrintable(refused.message));

    const LabelPrintResult unknown = printLabels(QStringLiteral("zentavo-no-such-printer"), hexBatch(1), layout(true),
                                                 LabelPrintOptions(), m_host->canvases());
    QVERIFY(!unknown.ok);
    QVERIFY2(unknown.message.contains(QStringLiteral("zentavo-no-such-printer"))
                 && unknown.message.contains(m_server.printerName()),
             qPrintable(unknown.message));

    // A stopped printer is named and gets nothing.
    QVERIFY(m_server.setPrinterEnabled(false));
    const LabelPrintResult stopped =
        printLabels(m_server.printerName(), hexBatch(1), layout(true), LabelPrintOptions(), m_host->canvases());
    QVERIFY(m_server.setPrinterEnabled(true));
    QVERIFY(!stopped.ok);
    QVERIFY2(stopped.message.contains(m_server.printerName()) && stopped.message.contains(QStringLiteral("停止")),
             qPrintable(stopped.message));

    // None of them reached the print system: a whole batch printed after them is its first job.
    QVERIFY(printLabels(m_server.printerName(), hexBatch(1), layout(true), LabelPrintOptions(), m_host->canvases()).ok);
    const QString printed = m_server.waitForPrintedPdf();
    QVERIFY2(!printed.isEmpty(), qPrintable(m_server.error()));
    QCOMPARE(QDir(m_server.outputFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    QString error;
    QCOMPARE(pdfPageCount(printed, &error), 3);
}

QTEST_MAIN(TestLabelPrint)
#include "tst_labelprint.moc"
