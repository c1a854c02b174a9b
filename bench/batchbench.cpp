// One batch of the main window per process, driven through its form as the operator drives it,
// and what it cost: labels and list lines per second, wall time, processor time and peak memory.
//
//   zentavo_bench CASE [FOLDER]
//
// The cases are listed by usage(). FOLDER, for the picture cases: where the pictures go and stay
// (default: a fresh temporary folder, removed afterwards). Each case prints one line of
// key=value fields, which run-bench.sh reads; the batch's debug lines go to stderr as in the
// program. Pictures and lines are counted after the timing, so a batch that lost any fails.

#include "bench/benchcases.h"
#include "bench/processusage.h"

#include "generation/batchcheck.h"
#include "generation/batchcomposer.h"
#include "labels/labelcanvashost.h"
#include "print/labelprint.h"
#include "registry/batchregistry.h"
#include "labels/batchrefusals.h"
#include "generation/listsize.h"
#include "app/mainwindow.h"
#include "tests/support/modalanswerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

enum class Kind { Pictures, List, SetText, Codes, Pdf, PdfSheet, Checks, ListLimit };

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
    {"checks", Kind::Checks, true, true, kProgressDelay,
     "the refusals checked before a batch starts, for three batches"},
    {"list-largest", Kind::ListLimit, true, true, kProgressDelay, "the largest list-only batch the window accepts"},
    {"list-largest-cancel", Kind::ListLimit, true, true, kProgressDelay, "the same, cancelled after 5 s"},
    {"list-over", Kind::ListLimit, true, true, kProgressDelay, "one device more: refused before it starts"},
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

// The picture cases' batch; ZENTAVO_BENCH_DEVICES sets its device count for the batch-size sweep
// (the codes case follows it, so that zint gets the same code texts).
BatchSettings sweptPictureBatch()
{
    BatchSettings s = benchcases::pictureBatch();
    const QByteArray devices = qgetenv("ZENTAVO_BENCH_DEVICES");
    if (!devices.isEmpty()) {
        bool ok = false;
        s.deviceCount = devices.toInt(&ok);
        if (!ok || s.deviceCount <= 0)
            fail(
                QStringLiteral("ZENTAVO_BENCH_DEVICES is not a device count: %1").arg(QString::fromLocal8Bit(devices)));
    }
    return s;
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

int listLines(QPlainTextEdit *list)
{
    QTextDocument *document = list->document();
    return document->isEmpty() ? 0 : document->blockCount();
}

QString lastListLine(QPlainTextEdit *list)
{
    return list->document()->lastBlock().text();
}

// What using the filled list costs: scrolling to its end, back to its start and resizing the
// window, each until the list box has painted its new view.
struct ListUse
{
    double endSeconds = 0;
    double backSeconds = 0;
    double resizeSeconds = 0;
    QString bottomLine; // the text of the line at the bottom of the view at the end
};

double timedRepaint(QPlainTextEdit *list, const std::function<void()> &change)
{
    QElapsedTimer clock;
    clock.start();
    change();
    QCoreApplication::processEvents();
    list->viewport()->repaint();
    return clock.nsecsElapsed() / 1e9;
}

ListUse useList(MainWindow &window, QPlainTextEdit *list)
{
    ListUse use;
    QScrollBar *bar = list->verticalScrollBar();
    use.endSeconds = timedRepaint(list, [bar] { bar->setValue(bar->maximum()); });
    const QPoint bottom(list->viewport()->width() / 2, list->viewport()->height() - 2);
    use.bottomLine = list->cursorForPosition(bottom).block().text();
    use.backSeconds = timedRepaint(list, [bar] { bar->setValue(0); });
    const QSize size = window.size();
    use.resizeSeconds = timedRepaint(list, [&window, size] { window.resize(size + QSize(160, 90)); });
    use.resizeSeconds = std::max(use.resizeSeconds, timedRepaint(list, [&window, size] { window.resize(size); }));
    return use;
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

// The timed call under `perf record --control=fifo:CTL,ACK -D -1`: with ZENTAVO_BENCH_PERF_CTL and
// ZENTAVO_BENCH_PERF_ACK naming those two FIFOs, perf samples only while the timed call runs, so
// that a profile's samples add up to the call's processor time.
void perfControl(const char *command)
{
    const QByteArray control = qgetenv("ZENTAVO_BENCH_PERF_CTL");
    const QByteArray ack = qgetenv("ZENTAVO_BENCH_PERF_ACK");
    if (control.isEmpty() || ack.isEmpty())
        return;
    QFile out(QString::fromLocal8Bit(control));
    QFile in(QString::fromLocal8Bit(ack));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(command) < 0)
        fail(QStringLiteral("cannot tell perf %1 through %2").arg(QString::fromLatin1(command), out.fileName()));
    out.close();
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no answer from perf through %1").arg(in.fileName()));
    in.readLine();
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
        : m_cpu(cpuSeconds())
        , m_guiCpu(cpuSeconds(true))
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

// peak_kib is the peak memory of the whole process, scrolling and resizing the list included;
// end_s, back_s and resize_s what those took (zero for the picture cases, which leave them out).
// For the picture cases, what the workers' JPEG codec did as well: how many files its own coding
// and decoding made (of all the encoded and decoded ones) and how many of the luminance blocks
// were found in its caches (encoder: blocks of one value or remembered; decoder: AC strings
// remembered).
void report(const char *name, qint64 labels, int lines, const Timing &t, const ListUse &use,
            const BatchOutcome *outcome = nullptr)
{
    std::printf("case=%s labels=%lld labels_per_s=%.1f lines=%d lines_per_s=%.1f wall_s=%.3f cpu_s=%.3f "
                "gui_cpu_s=%.3f peak_call_kib=%ld end_s=%.3f back_s=%.3f resize_s=%.3f peak_kib=%ld",
                name, static_cast<long long>(labels), t.wall > 0 ? labels / t.wall : 0.0, lines,
                t.wall > 0 ? lines / t.wall : 0.0, t.wall, t.cpu, t.guiCpu, t.peakKib, use.endSeconds, use.backSeconds,
                use.resizeSeconds, peakMemoryKib());
    if (outcome) {
        const LabelJpegEncoder::Statistics &e = outcome->encoded;
        const LabelJpegDecoder::Statistics &d = outcome->decoded;
        auto share = [](qint64 part, qint64 whole) { return whole > 0 ? double(part) / double(whole) : 0.0; };
        std::printf(" encoded=%lld encoded_fast=%lld block_hit=%.4f blocks_new=%lld decoded=%lld decoded_fast=%lld "
                    "string_hit=%.4f strings_new=%lld",
                    static_cast<long long>(e.pictures), static_cast<long long>(e.fastPictures),
                    share(e.uniformBlocks + e.cachedBlocks, e.blocks),
                    static_cast<long long>(e.blocks - e.uniformBlocks - e.cachedBlocks),
                    static_cast<long long>(d.files), static_cast<long long>(d.fastFiles),
                    share(d.cachedStrings, d.blocks), static_cast<long long>(d.blocks - d.cachedStrings));
    }
    std::printf("\n");
    std::fflush(stdout);
}

MainWindow *shownWindow()
{
    // Settings of its own: a benchmark run leaves the user's form as it was.
    static QTemporaryDir settings;
    auto *window = new MainWindow(settings.filePath(QStringLiteral("zentavo.ini")));
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        fail(QStringLiteral("the main window was not exposed"));
    return window;
}

int runBatch(const BenchCase &c, const QString &keepIn)
{
    const bool pictures = c.kind == Kind::Pictures;
    const BatchSettings settings = pictures ? sweptPictureBatch() : benchcases::listBatch();

    QTemporaryDir temporary;
    if (keepIn.isEmpty() && !temporary.isValid())
        fail(QStringLiteral("no temporary folder: %1").arg(temporary.errorString()));
    const QString root = keepIn.isEmpty() ? temporary.path() : keepIn;

    MainWindow *window = shownWindow();
    BatchTuning tuning;
    tuning.pictureRoot = root;
    // Every run issues the same numbers: each gets a record of its own. It is there, made and
    // empty, before the click, as the record of a station that made its day's first batch: the
    // click times opening it, not making the file (nor SQLite's first use in the process).
    QTemporaryDir registryFolder;
    tuning.registry = registryFolder.filePath(QStringLiteral("registry.sqlite"));
    if (c.kind == Kind::Pictures) {
        BatchRegistry registry;
        if (!registry.open(tuning.registry))
            fail(QStringLiteral("the record %1 was not made: %2").arg(tuning.registry, registry.error()));
    }
    tuning.readBack = c.readBack;
    tuning.progressDelayMs = c.progressDelay;
    window->setBatchTuning(tuning);
    fillForm(*window, settings, pictures, c.borderless);
    if (window->formSettings() != settings)
        fail(QStringLiteral("the form does not hold the benchmark's settings"));

    // A batch that is refused or fails says so in a message box, which would wait for a click that
    // never comes: its text is kept and the box closed, so the run ends with an error instead of
    // hanging.
    ModalAnswerer watch;
    QPushButton *start = widget<QPushButton>(*window, "btn_start");
    QPlainTextEdit *list = widget<QPlainTextEdit>(*window, "textBrowser");

    perfControl("enable\n");
    const Stopwatch stopwatch;
    start->click();
    const Timing timing = stopwatch.stop();
    perfControl("disable\n");
    if (window->isBatchRunning())
        fail(QStringLiteral("the batch was still running after the click"));
    if (!watch.messageTexts.join(QLatin1Char(' ')).isEmpty())
        fail(QStringLiteral("the batch did not complete: %1").arg(watch.messageTexts.join(QLatin1Char(' '))));
    const ListUse use = pictures ? ListUse() : useList(*window, list);

    // Checks outside the timing: every picture and every line is there.
    const Collector expected = compose(settings, false, false);
    const int lines = listLines(list);
    if (lines != expected.lines)
        fail(QStringLiteral("the list holds %1 lines, %2 expected").arg(lines).arg(expected.lines));
    const qint64 labels = pictures ? countPictures(root) : 0;
    const qint64 expectedLabels = qint64(settings.deviceCount) * (settings.portCount + 1);
    if (pictures && labels != expectedLabels)
        fail(QStringLiteral("%1 pictures written, %2 expected").arg(labels).arg(expectedLabels));

    if (!pictures && use.bottomLine != lastListLine(list))
        fail(QStringLiteral("the end of the list shows \"%1\", not its last line").arg(use.bottomLine));
    report(c.name, labels, lines, timing, use, pictures ? &window->lastBatchOutcome() : nullptr);
    delete window;
    return 0;
}

// The baseline of the list case: the list box of a shown window (so the same widget, size and
// font) gets the list case's final text in one call.
int runSetText(const BenchCase &c)
{
    MainWindow *window = shownWindow();
    QPlainTextEdit *list = widget<QPlainTextEdit>(*window, "textBrowser");
    const Collector composed = compose(benchcases::listBatch(), false, true);

    const Stopwatch stopwatch;
    list->setPlainText(composed.text);
    const Timing timing = stopwatch.stop();
    const ListUse use = useList(*window, list);

    const int lines = listLines(list);
    if (lines != composed.lines)
        fail(QStringLiteral("the list holds %1 lines, %2 expected").arg(lines).arg(composed.lines));
    report(c.name, 0, lines, timing, use);
    delete window;
    return 0;
}

// The list box's limit: the largest list-only batch of the list case's lines that the window
// accepts, found from the refusal (which needs only the settings).
int largestAcceptedDevices()
{
    BatchSettings s = benchcases::listBatch();
    int accepted = 0, refused = 100000000;
    while (refused - accepted > 1) {
        s.deviceCount = accepted + (refused - accepted) / 2;
        (listSizeRefusal(s).isEmpty() ? accepted : refused) = s.deviceCount;
    }
    return accepted;
}

// list-largest: the largest accepted batch, whole, then its list scrolled and resized and taken
// for a save (toPlainText and its UTF-8 bytes, what a save holds at once). list-largest-cancel:
// the same batch cancelled after 5 s from its progress dialog; reply_s is the time from the click
// on Cancel until the window tells the batch was cancelled. list-over: one device more; reply_s
// is the time from the click on start until the refusal shows.
int runListLimit(const BenchCase &c)
{
    const bool over = qstrcmp(c.name, "list-over") == 0;
    const bool cancel = qstrcmp(c.name, "list-largest-cancel") == 0;
    BatchSettings settings = benchcases::listBatch();
    settings.deviceCount = largestAcceptedDevices() + (over ? 1 : 0);

    MainWindow *window = shownWindow();
    BatchTuning tuning;
    tuning.progressDelayMs = c.progressDelay;
    window->setBatchTuning(tuning);
    fillForm(*window, settings, false, true);
    if (window->formSettings() != settings)
        fail(QStringLiteral("the form does not hold the benchmark's settings"));
    QPlainTextEdit *list = widget<QPlainTextEdit>(*window, "textBrowser");

    QElapsedTimer clock;
    clock.start();
    qint64 askedNs = 0;
    qint64 answeredNs = -1;
    QString answer;
    ModalAnswerer watch;
    watch.on<QMessageBox>([&](QMessageBox *box) {
        if (answeredNs < 0)
            answeredNs = clock.nsecsElapsed();
        answer = box->text();
        box->accept();
    });
    QTimer cancelTimer;
    if (cancel) {
        cancelTimer.setSingleShot(true);
        QObject::connect(&cancelTimer, &QTimer::timeout, [&] {
            auto *dialog = window->findChild<QProgressDialog *>(QStringLiteral("batch_progress"));
            if (!dialog)
                fail(QStringLiteral("no progress dialog after 5 s"));
            askedNs = clock.nsecsElapsed();
            dialog->cancel();
        });
        cancelTimer.start(5000);
    }

    const Stopwatch stopwatch;
    widget<QPushButton>(*window, "btn_start")->click();
    const Timing timing = stopwatch.stop();
    if (over != !listLines(list) || (over || cancel) != (answeredNs >= 0))
        fail(QStringLiteral("%1 lines listed, message: %2").arg(listLines(list)).arg(answer));
    const double replySeconds = answeredNs >= 0 ? (answeredNs - askedNs) / 1e9 : 0;
    ListUse use;
    qint64 saved = 0;
    if (!over) {
        use = useList(*window, list);
        if (use.bottomLine != lastListLine(list))
            fail(QStringLiteral("the end of the list shows \"%1\", not its last line").arg(use.bottomLine));
        saved = list->toPlainText().toUtf8().size();
    }
    const ListSize size = batchListSize(settings);
    std::printf("case=%s devices=%d lines=%d limit_lines=%lld wall_s=%.3f cpu_s=%.3f reply_s=%.3f "
                "peak_call_kib=%ld end_s=%.3f back_s=%.3f resize_s=%.3f save_bytes=%lld peak_kib=%ld\n",
                c.name, settings.deviceCount, listLines(list), static_cast<long long>(size.lines), timing.wall,
                timing.cpu, replySeconds, timing.peakKib, use.endSeconds, use.backSeconds, use.resizeSeconds,
                static_cast<long long>(saved), peakMemoryKib());
    std::fflush(stdout);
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
    host.canvases().framed.companyName->setText(QStringLiteral("Norvane"));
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
    const Collector composed = compose(sweptPictureBatch(), true, false);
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
// 30; every tower device number with 99 ports, as more would give two labels one code text).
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
    // Tower codes are decimal: the form's whole range, 99,999,999 devices from 0, with the most
    // ports whose two-digit index keeps every code text apart.
    BatchSettings tower = benchcases::hexPortBatch(99999999);
    tower.startNumber = 0;
    tower.portCount = 99;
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
                fail(QStringLiteral("the %1 batch is refused: %2")
                         .arg(QString::fromLatin1(batch.name), refusal.left(200)));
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
    case Kind::ListLimit:
        return runListLimit(*chosen);
    }
    return 2;
}
