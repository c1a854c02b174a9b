// zentavo_previewbench MODE DEVICES: the memory of the print preview of a batch of DEVICES devices
// of 10 ports (11 labels each: 200 devices are 2,200 labels, 3,000 are 33,000), walked from its
// first page to its last in steps that show every page region. One run per process; prints one
// key=value line.
//
//   window  Ctrl+P in the real window after a list-only batch of those numbers (what the
//           operator gets)
//   dialog  the preview dialog on the command line's hidden canvases (no window)
//   qt      the peer: Qt's QPrintPreviewDialog on the same canvases, its pages drawn by the label
//           document as the preview drew them before (every page recorded before the first shows)
//
// before_MiB is the resident memory just before the preview opens, peak_MiB the process's peak
// (getrusage), added_MiB their difference: what the preview took.

#include "app/mainwindow.h"
#include "labels/labelcanvashost.h"
#include "print/labeldocument.h"
#include "print/labelpreviewdialog.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/testbatches.h"

#include "processusage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

constexpr int kPorts = 10;
// Pages looked at: the first, every n-th so that about this many are shown, and the last.
constexpr qint64 kShownPages = 400;

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "zentavo_previewbench: %s\n", why.toLocal8Bit().constData());
    std::exit(1);
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

LabelOptions framedLabels()
{
    LabelOptions options;
    options.savePictures = true;
    options.decimalSuffix = true;
    options.hexSuffix = true;
    return options;
}

struct Walk
{
    qint64 pages = 0;
    qint64 shown = 0;
    qint64 openMs = 0;
    qint64 walkMs = 0;
    double beforeMiB = 0;
};

void report(const char *mode, qint64 labels, const Walk &walk)
{
    const double peak = peakMemoryKib() / 1024.0;
    std::printf("case=preview-%s labels=%lld pages=%lld shown=%lld open_ms=%lld walk_ms=%lld before_MiB=%.1f "
                "peak_MiB=%.1f added_MiB=%.1f\n",
                mode, static_cast<long long>(labels), static_cast<long long>(walk.pages),
                static_cast<long long>(walk.shown), static_cast<long long>(walk.openMs),
                static_cast<long long>(walk.walkMs), walk.beforeMiB, peak, peak - walk.beforeMiB);
    std::fflush(stdout);
}

qint64 stepOf(qint64 pages)
{
    return std::max<qint64>(1, pages / kShownPages);
}

// Walks our preview as scrolling would: each page in view drawn before the next step.
void walkDialog(LabelPreviewDialog &dialog, Walk &walk, const QElapsedTimer &opened)
{
    walk.pages = dialog.pageCount();
    dialog.drawPagesInView();
    walk.openMs = opened.elapsed();
    QElapsedTimer clock;
    clock.start();
    for (qint64 page = 0; page < walk.pages; page += stepOf(walk.pages)) {
        dialog.setCurrentPage(page);
        dialog.drawPagesInView();
        QCoreApplication::processEvents();
        ++walk.shown;
    }
    dialog.setCurrentPage(walk.pages - 1);
    dialog.drawPagesInView();
    ++walk.shown;
    walk.walkMs = clock.elapsed();
}

int runWindow(int devices)
{
    QTemporaryDir home;
    auto *window = new MainWindow(home.filePath(QStringLiteral("zentavo.ini")));
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        fail(QStringLiteral("the main window was not exposed"));
    // A list-only batch: its labels are printable as a batch with pictures's are.
    window->findChild<QSpinBox *>(QStringLiteral("spin_endpoints"))->setValue(kPorts);
    window->findChild<QSpinBox *>(QStringLiteral("spin_devs"))->setValue(devices);
    window->findChild<QCheckBox *>(QStringLiteral("check_save_qr"))->setChecked(false);
    ModalAnswerer answers;
    Walk walk;
    QElapsedTimer opened;
    bool walked = false;
    answers.on<LabelPreviewDialog>([&](LabelPreviewDialog *dialog) {
        walkDialog(*dialog, walk, opened);
        walked = true;
        dialog->reject();
    });
    window->findChild<QPushButton *>(QStringLiteral("btn_start"))->click();
    if (window->isBatchRunning() || !answers.messageTexts.isEmpty())
        fail(QStringLiteral("the batch did not complete: %1").arg(answers.messageTexts.join(QLatin1Char(' '))));
    walk.beforeMiB = residentMiB();
    QApplication::setActiveWindow(window);
    opened.start();
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    if (!walked)
        fail(QStringLiteral("Ctrl+P showed no preview: %1").arg(answers.messageTexts.join(QLatin1Char(' '))));
    report("window", qint64(devices) * (kPorts + 1), walk);
    delete window;
    return 0;
}

int runDialog(int devices)
{
    LabelCanvasHost host;
    LabelDocument document(formBatch(devices, kPorts), framedLabels(), LabelPrintOptions(), host.canvases());
    Walk walk;
    walk.beforeMiB = residentMiB();
    QElapsedTimer opened;
    opened.start();
    LabelPreviewDialog dialog(document);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        fail(QStringLiteral("the preview was not exposed"));
    walkDialog(dialog, walk, opened);
    report("dialog", document.labelCount(), walk);
    return 0;
}

int runQt(int devices)
{
    LabelCanvasHost host;
    LabelDocument document(formBatch(devices, kPorts), framedLabels(), LabelPrintOptions(), host.canvases());
    Walk walk;
    walk.beforeMiB = residentMiB();
    QElapsedTimer opened;
    opened.start();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(document.pageLayout());
    QPrintPreviewDialog dialog(&printer);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        target->setFullPage(true);
        target->setPageLayout(document.pageLayout());
        QPainter painter(target);
        document.paint(painter, *target);
    });
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        fail(QStringLiteral("the preview was not exposed"));
    auto *preview = dialog.findChild<QPrintPreviewWidget *>();
    if (!preview)
        fail(QStringLiteral("Qt's preview has no preview widget"));
    QCoreApplication::processEvents();
    walk.pages = preview->pageCount();
    walk.openMs = opened.elapsed();
    QElapsedTimer clock;
    clock.start();
    for (qint64 page = 1; page <= walk.pages; page += stepOf(walk.pages)) {
        preview->setCurrentPage(int(page));
        QCoreApplication::processEvents();
        ++walk.shown;
    }
    walk.walkMs = clock.elapsed();
    report("qt", document.labelCount(), walk);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int devices = argc == 3 ? std::atoi(argv[2]) : 0;
    if (argc != 3 || devices < 1) {
        std::fprintf(stderr, "usage: zentavo_previewbench window|dialog|qt DEVICES\n");
        return 2;
    }
    const QByteArray mode = argv[1];
    if (mode == "window")
        return runWindow(devices);
    if (mode == "dialog")
        return runDialog(devices);
    if (mode == "qt")
        return runQt(devices);
    std::fprintf(stderr, "usage: zentavo_previewbench window|dialog|qt DEVICES\n");
    return 2;
}
