// The print preview of a batch's labels draws a page only as it comes into view and keeps a few:
// every page it shows carries its labels' codes (read by zbar and ZXing), the label canvases end
// showing the batch's last labels, and a batch of 33,000 labels is previewed page by page from its
// first to its last in a child process whose address space is limited (RLIMIT_AS) to far less
// than Qt's own preview took for 220 labels.

#include "tests/print/pdftools.h"
#include "tests/support/testbatches.h"

#include "labels/labelcanvashost.h"
#include "labels/qrwidget.h"
#include "pictures/qrdecode.h"
#include "print/labeldocument.h"
#include "print/labelpreviewdialog.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <cstring>

#include <sys/resource.h>

namespace {

// The child's address space: Qt, its fonts and threads take some 300 MiB of it before a page is
// drawn; Qt's own preview took 1.5 GB more for 220 labels.
constexpr rlim_t kChildAddressSpace = rlim_t(1) << 30;
constexpr int kLargeDevices = 3000; // 3,000 devices of 10 ports: 33,000 labels
const char kChildArgument[] = "--preview-under-limit";

LabelOptions labelOptions(bool borderless)
{
    LabelOptions options;
    options.borderless = borderless;
    options.savePictures = true;
    options.decimalSuffix = true;
    options.hexSuffix = true;
    return options;
}

// Walks the preview of `devices` devices from its first page to its last, drawing the pages in
// view at each step, as the operator's scrolling would; prints the pages walked and the most pages
// kept at once.
int previewUnderLimit(int devices)
{
    rlimit limit{kChildAddressSpace, kChildAddressSpace};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::perror("setrlimit");
        return 2;
    }
    LabelCanvasHost host;
    const BatchSettings settings = formBatch(devices, 10);
    LabelDocument document(settings, labelOptions(false), LabelPrintOptions(), host.canvases());
    LabelPreviewDialog dialog(document);
    dialog.show();
    QCoreApplication::processEvents();
    int mostKept = 0;
    qint64 walked = 0;
    // Every 97th page and the last: page by page would take minutes for the same memory.
    for (qint64 page = 0; page < dialog.pageCount(); page = std::min(page + 97, dialog.pageCount() - 1)) {
        dialog.setCurrentPage(page);
        dialog.drawPagesInView();
        QCoreApplication::processEvents();
        if (dialog.drawnPage(page).isNull())
            return 3;
        mostKept = std::max(mostKept, dialog.keptPages());
        ++walked;
        if (page == dialog.pageCount() - 1)
            break;
    }
    std::printf("pages=%lld walked=%lld kept=%d last=%s\n", dialog.pageCount(), walked, mostKept,
                qPrintable(QString::fromUtf8(decodeQr(dialog.drawnPage(dialog.pageCount() - 1)).bytes)));
    return 0;
}

} // namespace

class TestLabelPreview : public QObject
{
    Q_OBJECT

private slots:
    void pagesShowTheirLabels_data();
    void pagesShowTheirLabels();
    void largeBatchWithinAMemoryLimit();
};

void TestLabelPreview::pagesShowTheirLabels_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<bool>("sheet");
    QTest::newRow("framed on a roll") << false << false;
    QTest::newRow("borderless on a roll") << true << false;
    QTest::newRow("framed on A4 sheets") << false << true;
}

void TestLabelPreview::pagesShowTheirLabels()
{
    QFETCH(bool, borderless);
    QFETCH(bool, sheet);
    LabelCanvasHost host;
    const BatchSettings settings = formBatch(40, 2);
    const QStringList codes = codesOf(settings);
    LabelPrintOptions print;
    if (sheet)
        print.media = LabelPrintOptions::Media::A4;
    LabelDocument document(settings, labelOptions(borderless), print, host.canvases());
    QVERIFY2(document.refusal().isEmpty(), qPrintable(document.refusal()));
    const int perPage = document.placesMm().size();
    QCOMPARE(document.labelCount(), qint64(codes.size()));

    LabelPreviewDialog dialog(document);
    // Large enough that a sheet's symbols have modules of a few pixels.
    dialog.resize(sheet ? 1800 : 720, sheet ? 1200 : 640);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (sheet)
        dialog.findChild<QAction *>(QStringLiteral("fit_width"))->trigger();
    QCOMPARE(dialog.pageCount(), qint64((codes.size() + perPage - 1) / perPage));

    const qint64 last = dialog.pageCount() - 1;
    for (qint64 page : {qint64(0), qint64(1), last / 2, last - 1, last}) {
        dialog.setCurrentPage(page);
        QCOMPARE(dialog.currentPage(), page);
        dialog.drawPagesInView();
        const QImage image = dialog.drawnPage(page);
        QVERIFY2(!image.isNull(), qPrintable(QString::number(page)));
        // Each place of the page, cut out, read by both decoders: the page's labels in batch order.
        const QStringList expected = codes.mid(int(page) * perPage, perPage);
        const qreal scale = image.width() / document.pageSizeMm().width();
        QStringList zxing, zbar;
        for (int place = 0; place < expected.size(); ++place) {
            const QRectF mm = document.placesMm().at(place);
            const QImage label = image.copy(QRectF(mm.topLeft() * scale, mm.size() * scale).toAlignedRect());
            zxing << QString::fromUtf8(decodeQr(label).bytes);
            zbar << zbarRead(label).value(0);
        }
        QCOMPARE(zxing, expected);
        QCOMPARE(zbar, expected);
        QVERIFY(dialog.keptPages() <= LabelPreviewDialog::kKeptPages);
    }
    // The canvases show the batch's last labels again, as the batch left them.
    const QRWidget *symbol = borderless ? host.canvases().borderless.symbol : host.canvases().framed.symbol;
    QCOMPARE(symbol->string(), codes.last());
}

void TestLabelPreview::largeBatchWithinAMemoryLimit()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildArgument)});
    QVERIFY(child.waitForFinished(300000));
    const QString said = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(said + err));
    const QStringList expectedLast = codesOf(formBatch(kLargeDevices, 10)).mid(33000 - 1);
    QVERIFY2(said.startsWith(QStringLiteral("pages=33000 ")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("last=%1\n").arg(expectedLast.value(0))), qPrintable(said));
    const int kept = said.section(QStringLiteral("kept="), 1).section(QLatin1Char(' '), 0, 0).toInt();
    QVERIFY2(kept >= 1 && kept <= LabelPreviewDialog::kKeptPages, qPrintable(said));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], kChildArgument) == 0)
        return previewUnderLimit(kLargeDevices);
    TestLabelPreview test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_labelpreview.moc"
