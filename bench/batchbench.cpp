// One batch of the main window per process, driven through its form as the operator drives it,
// and what it cost: labels and list lines per second, wall time, processor time and peak memory.
//
//   zentavo_bench CASE [FOLDER]
//
// The cases are listed by usage(). FOLDER, for the picture cases: where the pictures go and stay
// (default: a fresh temporary folder, removed afterwards). Each case prints one line of
// key=value fields, which run-bench.sh reads; the batch's debug lines go to stderr as in the
// program. Pictures and lines are counted after the timing, so a batch that lost any fails.

#include "benchcases.h"
#include "processusage.h"

#include "generation/batchcheck.h"
#include "generation/batchcomposer.h"
#include "generation/labels/labelcanvashost.h"
#include "print/labelprint.h"
#include "generation/labels/batchrefusals.h"
#include "app/mainwindow.h"
#include "tests/support/modalanswerer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

enum class Kind { Pictures, List, SetText, Codes, Pdf, PdfSheet, Checks };

struct BenchCase
{
    const char *name;
    Kind kind;
    bool borderless;
    bool readBack;
    int progressDelay; // milliseconds before the progress dialog shows
    const char *what;
};

// The program's own delay before a batch shows its progress.
constexpr int kProgressDelay = 1000;

const BenchCase benchCases[] = {
    {"borderless", Kind::Pictures, true, true, kProgressDelay, "2,200 borderless label pictures, read back"},
    {"borderless-noverify", Kind::Pictures, true, false, kProgressDelay, "the same without reading them back"},
    {"borderless-noprogress", Kind::Pictures, true, true, INT_MAX, "the same, read back, progress dialog never shown"},
    {"borderless-progressnow", Kind::Pictures, true, true, 0, "the same, read back, progress dialog from the start"},
    {"framed", Kind::Pictures, false, true, kProgressDelay, "2,200 framed label pictures, read back"},
    {"framed-noverify", Kind::Pictures, false, false, kProgressDelay, "the same without reading them back"},
    {"list", Kind::List, true, true, kProgressDelay, "no pictures, 1,100,000 list lines"},
    {"settext", Kind::SetText, true, true, kProgressDelay, "one setPlainText of the list case's final text"},
    {"codes", Kind::Codes, true, true, kProgressDelay, "prints the 2,200 code texts of the picture cases"},
    {"pdf-borderless", Kind::Pdf, true, false, 0, "the picture cases' 2,200 borderless labels as a PDF roll"},
    {"pdf-framed", Kind::Pdf, false, false, 0, "the same framed labels as a PDF roll"},
    {"pdf-sheet", Kind::PdfSheet, true, false, 0, "the 2,200 borderless labels on A4 sheets, as many as fit"},
    {"checks", Kind::Checks, true, true, kProgressDelay, "the refusals checked before a batch starts, for three batches"},
};

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "zentavo_bench: %s\n", why.toLocal8Bit().constData());
    std::exit(1);
}

void usage()
{
    std::fprintf(stderr, "usage: zentavo_bench CASE [FOLDER]\n");
    for (const BenchCase &c : benchCases)
        std::fprintf(stderr, "  %-22s %s\n", c.name, c.what);
}

template <typename T> T *widget(MainWindow &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        fail(QStringLiteral("the window has no widget %1").arg(QString::fromLatin1(name)));
    return found;
}

// Puts the batch on the form field by field, as an operator would.
void fillForm(MainWindow &window, const BatchSettings &s, bool pictures, bool borderless)
{
    widget<QSpinBox>(window, "spin_endpoints")->setValue(s.portCount);
    widget<QSpinBox>(window, "spin_devs")->setValue(s.deviceCount);
    widget<QSpinBox>(window, "spin_start_value")->setValue(s.startNumber);
    widget<QSpinBox>(window, "spin_be")->setValue(s.idByte);
    widget<QComboBox>(window, "combo_url")->setCurrentText(s.urlPrefix);
    widget<QComboBox>(window, "combo_pin")->setCurrentText(s.separator);
    widget<QComboBox>(window, "combo_vmk")->setCurrentText(s.vendorCode);
    widget<QCheckBox>(window, "check_dec")->setChecked(s.decimalPart);
    widget<QCheckBox>(window, "check_num")->setChecked(s.portCodes);
    widget<QCheckBox>(window, "check_vmkj")->setChecked(s.tower);
    widget<QCheckBox>(window, "check_ff_data")->setChecked(s.ffLine);
    widget<QCheckBox>(window, "check_ff_qr")->setChecked(s.ffTail);
    widget<QCheckBox>(window, "check_save_qr")->setChecked(pictures);
    widget<QCheckBox>(window, "check_velmar_use")->setChecked(borderless);
}

// What the form holds now, read the way a batch reads it.
BatchSettings formSettings(MainWindow &window)
{
    BatchSettings s;
    s.portCount = widget<QSpinBox>(window, "spin_endpoints")->value();
    s.deviceCount = widget<QSpinBox>(window, "spin_devs")->value();
    s.startNumber = widget<QSpinBox>(window, "spin_start_value")->value();
    s.idByte = widget<QSpinBox>(window, "spin_be")->value();
    s.urlPrefix = widget<QComboBox>(window, "combo_url")->currentText();
    s.separator = widget<QComboBox>(window, "combo_pin")->currentText();
    s.vendorCode = widget<QComboBox>(window, "combo_vmk")->currentText();
    s.decimalPart = widget<QCheckBox>(window, "check_dec")->isChecked();
    s.portCodes = widget<QCheckBox>(window, "check_num")->isChecked();
    s.tower = widget<QCheckBox>(window, "check_vmkj")->isChecked();
    s.ffLine = widget<QCheckBox>(window, "check_ff_data")->isChecked();
    s.ffTail = widget<QCheckBox>(window, "check_ff_qr")->isChecked();
    return s;
}

// Collects the code texts of the label calls, or the list lines joined into one plain text.
class Collector : public BatchSink
{
public:
    QStringList codes;
    QString text;
    int lines = 0;
    bool wantCodes = false;
    bool wantText = false;

    void label(const LabelCall &call) override
    {
        if (wantCodes)
            codes << call.code;
    }
    void listLine(const QString &line) override
    {
        if (wantText) {
            if (lines > 0)
                text += QLatin1Char('\n');
            text += line;
        }
        ++lines;
    }
};

Collector compose(const BatchSettings &settings, bool codes, bool text)
{
    Collector collector;
    collector.wantCodes = codes;
    collector.wantText = text;
    const BatchComposer composer(settings);
    for (int n = composer.firstDevice(); n < composer.endDevice(); ++n)
        composer.composeDevice(n, collector);
    return collector;
}

int listLines(QTextBrowser *list)
{
    QTextDocument *document = list->document();
    return document->isEmpty() ? 0 : document->blockCount();
}

// Lays out the rest of the list, which the text browser would otherwise do bit by bit while idle,
// and gives the time that took.
double finishLayout(QTextBrowser *list)
{
    QElapsedTimer clock;
    clock.start();
    list->document()->documentLayout()->documentSize();
    return clock.nsecsElapsed() / 1e9;
}

qint64 countPictures(const QString &root)
{
    qint64 count = 0;
    QDirIterator it(root, QStringList() << QStringLiteral("*.jpg"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// What the timed call took.
struct Timing
{
    double wall = 0;   // seconds
    double cpu = 0;    // processor seconds of every thread of the process meanwhile
    double guiCpu = 0; // processor seconds of the window's thread meanwhile
    long peakKib = 0;  // peak memory when it returned
};

class Stopwatch
{
public:
    Stopwatch()
        : m_cpu(cpuSeconds()), m_guiCpu(cpuSeconds(true))
    {
        m_clock.start();
    }
    Timing stop() const
    {
        Timing t;
        t.wall = m_clock.nsecsElapsed() / 1e9;
        t.cpu = cpuSeconds() - m_cpu;
        t.guiCpu = cpuSeconds(true) - m_guiCpu;
        t.peakKib = peakMemoryKib();
        return t;
    }

private:
    QElapsedTimer m_clock;
    double m_cpu;
    double m_guiCpu;
};

// peak_kib is the peak memory of the whole process, the list's full layout included.
void report(const char *name, qint64 labels, int lines, const Timing &t, double layoutSeconds)
{
    std::printf("case=%s labels=%lld labels_per_s=%.1f lines=%d lines_per_s=%.1f wall_s=%.3f cpu_s=%.3f "
                "gui_cpu_s=%.3f peak_call_kib=%ld layout_s=%.3f peak_kib=%ld\n",
                name, static_cast<long long>(labels), t.wall > 0 ? labels / t.wall : 0.0, lines,
                t.wall > 0 ? lines / t.wall : 0.0, t.wall, t.cpu, t.guiCpu, t.peakKib, layoutSeconds,
                peakMemoryKib());
    std::fflush(stdout);
}

MainWindow *shownWindow()
{
    auto *window = new MainWindow;
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        fail(QStringLiteral("the main window was not exposed"));
    return window;
}

int runBatch(const BenchCase &c, const QString &keepIn)
{
    const bool pictures = c.kind == Kind::Pictures;
    const BatchSettings settings = pictures ? benchcases::pictureBatch() : benchcases::listBatch();

    QTemporaryDir temporary;
    if (keepIn.isEmpty() && !temporary.isValid())
        fail(QStringLiteral("no temporary folder: %1").arg(temporary.errorString()));
    const QString root = keepIn.isEmpty() ? temporary.path() : keepIn;

    MainWindow *window = shownWindow();
    BatchTuning tuning;
    tuning.pictureRoot = root;
    // Every run issues the same numbers: each gets a record of its own.
    QTemporaryDir registryFolder;
    tuning.registry = registryFolder.filePath(QStringLiteral("registry.sqlite"));
    tuning.readBack = c.readBack;
    tuning.progressDelayMs = c.progressDelay;
    window->setBatchTuning(tuning);
    fillForm(*window, settings, pictures, c.borderless);
    if (formSettings(*window) != settings)
        fail(QStringLiteral("the form does not hold the benchmark's settings"));

    // A batch that is refused or fails says so in a message box, which would wait for a click that
    // never comes: its text is kept and the box closed, so the run ends with an error instead of
    // hanging.
    ModalAnswerer watch;
    QPushButton *start = widget<QPushButton>(*window, "btn_start");
    QTextBrowser *list = widget<QTextBrowser>(*window, "textBrowser");

    const Stopwatch stopwatch;
    start->click();
    const Timing timing = stopwatch.stop();
    if (window->isBatchRunning())
        fail(QStringLiteral("the batch was still running after the click"));
    if (!watch.messageTexts.join(QLatin1Char(' ')).isEmpty())
        fail(QStringLiteral("the batch did not complete: %1").arg(watch.messageTexts.join(QLatin1Char(' '))));
    const double layoutSeconds = finishLayout(list);

    // Checks outside the timing: every picture and every line is there.
    const Collector expected = compose(settings, false, false);
    const int lines = listLines(list);
    if (lines != expected.lines)
        fail(QStringLiteral("the list holds %1 lines, %2 expected").arg(lines).arg(expected.lines));
    const qint64 labels = pictures ? countPictures(root) : 0;
    const qint64 expectedLabels = qint64(settings.deviceCount) * (settings.portCount + 1);
    if (pictures && labels != expectedLabels)
        fail(QStringLiteral("%1 pictures written, %2 expected").arg(labels).arg(expectedLabels));

    report(c.name, labels, lines, timing, layoutSeconds);
    delete window;
    return 0;
}

// The baseline of the list case: the list box of a shown window (so the same widget, size and
// font) gets the list case's final text in one call.
int runSetText(const BenchCase &c)
{
    MainWindow *window = shownWindow();
    QTextBrowser *list = widget<QTextBrowser>(*window, "textBrowser");
    const Collector composed = compose(benchcases::listBatch(), false, true);

    const Stopwatch stopwatch;
    list->setPlainText(composed.text);
    const Timing timing = stopwatch.stop();
    const double layoutSeconds = finishLayout(list);

    const int lines = listLines(list);
    if (lines != composed.lines)
        fail(QStringLiteral("the list holds %1 lines, %2 expected").arg(lines).arg(composed.lines));
    report(c.name, 0, lines, timing, layoutSeconds);
    delete window;
    return 0;
}

// The picture batch's labels as one PDF, on a roll or on A4 sheets, drawn on canvases built
// without the window as a command line builds them.
int runPdf(const BenchCase &c, const QString &keepIn)
{
    QTemporaryDir temporary;
    if (keepIn.isEmpty() && !temporary.isValid())
        fail(QStringLiteral("no temporary folder: %1").arg(temporary.errorString()));
    const QString pdf = (keepIn.isEmpty() ? temporary.path() : keepIn) + QStringLiteral("/labels.pdf");
    LabelCanvasHost host;
    host.canvases().label_name->setText(QStringLiteral("Norvane"));
    LabelOptions options;
    options.borderless = c.borderless;
    LabelPrintOptions print;
    if (c.kind == Kind::PdfSheet)
        print.media = LabelPrintOptions::Media::A4;
    const BatchSettings settings = benchcases::pictureBatch();

    const Stopwatch stopwatch;
    const LabelPrintResult result = writeLabelPdf(pdf, settings, options, print, host.canvases());
    const Timing t = stopwatch.stop();
    if (!result.ok)
        fail(result.message);
    const qint64 expected = qint64(settings.deviceCount) * (settings.portCount + 1);
    if (result.labels != expected)
        fail(QStringLiteral("%1 labels in the PDF, %2 expected").arg(result.labels).arg(expected));
    std::printf("case=%s labels=%lld labels_per_s=%.1f pages=%lld pages_per_s=%.1f bytes=%lld wall_s=%.3f cpu_s=%.3f "
                "peak_kib=%ld\n",
                c.name, static_cast<long long>(result.labels), result.labels / t.wall,
                static_cast<long long>(result.pages), result.pages / t.wall,
                static_cast<long long>(QFileInfo(pdf).size()), t.wall, t.cpu, t.peakKib);
    std::fflush(stdout);
    return 0;
}

int runCodes()
{
    const Collector composed = compose(benchcases::pictureBatch(), true, false);
    for (const QString &code : composed.codes) {
        const QByteArray bytes = code.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The checks a batch with pictures makes before its first file (labelBatchRefusal), timed on
// the picture cases' batch and on the largest batches the form accepts (every hexadecimal device
// number with 255 ports, with the preset prefix and with the longest prefix that keeps version
// 30; every tower device number with 254 ports).
// Each is run several times; the line gives the median and the slowest run in milliseconds.
int runChecks()
{
    BatchSettings largest = benchcases::hexPortBatch(kLastDistinctHexDevice + 1);
    largest.startNumber = 0;
    largest.portCount = 255;
    BatchSettings longest = largest;
    // The longest prefix of letters whose widest symbol is version 30 (137 modules).
    int low = 0, high = 3000;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        longest.urlPrefix = QString(mid, QLatin1Char('a'));
        const int width = widestSymbolOf(longest);
        if (width > 0 && width <= 137)
            low = mid;
        else
            high = mid - 1;
    }
    longest.urlPrefix = QString(low, QLatin1Char('a'));
    // Tower codes are decimal: the form's whole range, 99,999,999 devices from 0.
    BatchSettings tower = benchcases::hexPortBatch(99999999);
    tower.startNumber = 0;
    tower.portCount = 254;
    tower.tower = true;
    const struct
    {
        const char *name;
        BatchSettings settings;
    } batches[] = {{"picture_batch", benchcases::pictureBatch()},
                   {"largest", largest},
                   {"largest_version30", longest},
                   {"largest_tower", tower}};

    LabelOptions options;
    options.savePictures = true;
    std::printf("case=checks");
    for (const auto &batch : batches) {
        QVector<double> ms;
        for (int run = 0; run < 7; ++run) {
            QElapsedTimer clock;
            clock.start();
            const QString refusal = labelBatchRefusal(batch.settings, options);
            ms << clock.nsecsElapsed() / 1e6;
            if (!refusal.isEmpty())
                fail(QStringLiteral("the %1 batch is refused: %2").arg(QString::fromLatin1(batch.name), refusal.left(200)));
        }
        std::sort(ms.begin(), ms.end());
        std::printf(" %s_ms=%.3f %s_max_ms=%.3f", batch.name, ms.at(ms.size() / 2), batch.name, ms.last());
    }
    std::printf(" version30_prefix=%d\n", low);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        usage();
        return 2;
    }
    const BenchCase *chosen = nullptr;
    for (const BenchCase &c : benchCases) {
        if (qstrcmp(argv[1], c.name) == 0)
            chosen = &c;
    }
    if (!chosen) {
        usage();
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    switch (chosen->kind) {
    case Kind::Pictures:
    case Kind::List:
        return runBatch(*chosen, argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    case Kind::SetText:
        return runSetText(*chosen);
    case Kind::Codes:
        return runCodes();
    case Kind::Pdf:
    case Kind::PdfSheet:
        return runPdf(*chosen, argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    case Kind::Checks:
        return runChecks();
    }
    return 2;
}
