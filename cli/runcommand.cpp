#include "cli/runcommand.h"

#include "cli/clioutput.h"
#include "cli/interrupts.h"
#include "cli/listoutput.h"
#include "cli/manifest.h"
#include "cli/progressline.h"
#include "cli/registrycommands.h"

#include "generation/batchcomposer.h"
#include "generation/outputfile.h"
#include "labels/batchrefusals.h"
#include "labels/labelbatch.h"
#include "labels/labelcanvases.h"
#include "labels/labelcanvashost.h"
#include "labels/labeltextrefusal.h"
#include "print/labeldocument.h"
#include "print/labelprint.h"
#include "pictures/textfit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QVector>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Labels per device: every device of a batch has the same number.
class LabelCount : public BatchSink
{
public:
    qint64 labels = 0;
    void label(const LabelCall &) override { ++labels; }
    void listLine(const QString &) override {}
};

qint64 labelsPerDevice(const BatchSettings &settings)
{
    const BatchComposer composer(settings);
    LabelCount count;
    if (composer.firstDevice() < composer.endDevice())
        composer.composeDevice(composer.firstDevice(), count);
    return count.labels;
}

// The number font as the window's font button would set it, or an error naming what is wrong.
bool applyNumberFont(const LabelCanvases &canvases, const QString &spec, QString &error)
{
    if (spec.isEmpty())
        return true;
    QFont probe;
    if (!probe.fromString(spec)) {
        error = cliText("--number-font \"%1\" is not a font: give \"Family,points\" or a family").arg(spec);
        return false;
    }
    const QString family = probe.family();
    if (!QFontDatabase().families().contains(family, Qt::CaseInsensitive) && QFont::substitutes(family).isEmpty()) {
        error = cliText("--number-font: there is no font family \"%1\" on this system").arg(family);
        return false;
    }
    // Both layouts print the same number, so they share its font; a family alone keeps each
    // label's size. A size no label holds is refused here, before any fitting starts from it.
    QVector<QFont> fonts;
    for (QLabel *label : {canvases.framed.deviceNumber, canvases.borderless.deviceNumber}) {
        QFont font = label->font();
        font.fromString(spec);
        if (!labelFontSizeInBounds(font)) {
            error = cliText("--number-font \"%1\": %2 points is not a label size: give %3 to %4 points")
                        .arg(spec)
                        .arg(chosenPointSize(font))
                        .arg(kSmallestLabelPointSize)
                        .arg(kLargestLabelPointSize);
            return false;
        }
        fonts << font;
    }
    canvases.framed.deviceNumber->setFont(fonts.at(0));
    canvases.borderless.deviceNumber->setFont(fonts.at(1));
    return true;
}

// Hands the list lines to the list, shows the progress and turns a signal into a cancel.
class CommandObserver : public LabelBatchObserver
{
public:
    CommandObserver(ListOutput *list, ProgressLine &progress, qint64 labelsPerDevice)
        : m_list(list)
        , m_progress(progress)
        , m_labelsPerDevice(labelsPerDevice)
    {
    }

    LabelBatch *batch = nullptr;
    bool pictures = true;

    void listLine(const QString &line) override
    {
        if (m_list)
            m_list->add(line);
    }

    void dropLinesFrom(qint64 keptLines) override
    {
        if (m_list)
            m_list->dropLinesFrom(keptLines);
    }

    void progress(const BatchProgress &progress) override
    {
        if (interrupts::requested() && !m_cancelled && batch) {
            m_cancelled = true;
            batch->cancel();
        }
        m_progress.update(done(progress), progress.elapsedMs);
    }

    qint64 done(const BatchProgress &progress) const
    {
        if (m_labelsPerDevice == 0)
            return progress.devicesDone;
        return pictures ? progress.picturesWritten : progress.devicesDone * m_labelsPerDevice;
    }

private:
    ListOutput *m_list;
    ProgressLine &m_progress;
    const qint64 m_labelsPerDevice;
    bool m_cancelled = false;
};

} // namespace

int runBatchCommand(const BatchCommand &command)
{
    interrupts::install();

    // The canvases in the window's fonts; their texts as the form sets them.
    LabelCanvasHost host;
    const LabelCanvases &canvases = host.canvases();
    canvases.framed.companyName->setText(command.company);
    setNumberScaling(canvases, command.autoSize);
    QString error;
    if (!applyNumberFont(canvases, command.numberFont, error)) {
        cliSay(error);
        return ExitBadOptions;
    }

    QString refusal = labelBatchRefusal(command.settings, command.options);
    // A label text the picture would cut, with the canvases as the options set them.
    if (refusal.isEmpty())
        refusal = labelTextRefusal(canvases, command.settings, command.options);
    if (!refusal.isEmpty()) {
        cliSay(refusal);
        return ExitRefused;
    }
    // Labels for the printer that cannot be made so are refused before the first picture.
    const bool printed = !command.pdfPath.isEmpty() || !command.printer.isEmpty();
    if (printed) {
        const QString printRefusal = LabelDocument(command.settings, command.options, command.print, canvases).refusal();
        if (!printRefusal.isEmpty()) {
            cliSay(printRefusal);
            return ExitRefused;
        }
    }

    std::unique_ptr<ListOutput> list;
    if (!command.listPath.isEmpty()) {
        list.reset(new ListOutput(command.listPath));
        if (!list->open(error)) {
            cliSay(error);
            return ExitRefused;
        }
    }
    std::unique_ptr<ManifestOutput> manifest;
    if (!command.manifestPath.isEmpty()) {
        manifest.reset(new ManifestOutput(command.manifestPath));
        if (!manifest->open(error)) {
            cliSay(error);
            return ExitRefused;
        }
    }

    // The PDF is written once the batch is complete, but a place that takes no file (a device, a
    // pipe, a folder) is refused now, before anything is written.
    if (!command.pdfPath.isEmpty()) {
        const QString place = outputPlaceRefusal(command.pdfPath, findOutputPlace(command.pdfPath));
        if (!place.isEmpty()) {
            cliSay(place);
            return ExitRefused;
        }
    }

    // The numbers are reserved once everything else is known to be in order; --start next may
    // move the batch, which is then checked again.
    BatchCommand reserved = command;
    CommandRegistration registration;
    const int reservation = registration.reserve(reserved, error);
    if (reservation != ExitDone) {
        cliSay(error);
        return reservation;
    }
    const BatchSettings &settings = reserved.settings;
    if (settings.startNumber != command.settings.startNumber) {
        QString moved = labelBatchRefusal(settings, command.options);
        if (moved.isEmpty() && printed)
            moved = LabelDocument(settings, command.options, command.print, canvases).refusal();
        if (!moved.isEmpty()) {
            BatchOutcome refused;
            refused.end = BatchOutcome::Failed;
            registration.finish(settings, refused, false);
            cliSay(moved);
            return ExitRefused;
        }
    }

    BatchTuning tuning;
    tuning.pictureRoot = QDir(command.outDir).absolutePath();
    WrittenPictures written;
    if (manifest)
        tuning.pictureWritten = [&written](const QString &, qint64 sequence) { written.add(sequence); };

    const qint64 perDevice = labelsPerDevice(settings);
    const qint64 total = perDevice > 0 ? perDevice * settings.deviceCount : settings.deviceCount;
    // A list on the same terminal would run through the progress line.
    const bool listOnTerminal = command.listPath == QLatin1String("-") && stdoutIsTerminal();
    ProgressLine progress(!command.quiet && stderrIsTerminal() && !listOnTerminal, total,
                          perDevice > 0 ? cliText("labels") : cliText("devices"));
    CommandObserver observer(list.get(), progress, perDevice);
    observer.pictures = command.options.savePictures;

    LabelBatch batch(canvases, settings, command.options, tuning, observer);
    observer.batch = &batch;
    if (interrupts::requested())
        batch.cancel();
    QElapsedTimer clock;
    clock.start();
    const BatchOutcome outcome = batch.run();

    BatchProgress last;
    last.devicesDone = outcome.devicesDone;
    last.picturesWritten = outcome.picturesWritten;
    progress.finish(observer.done(last), clock.elapsed());

    int status = ExitDone;
    if (outcome.end == BatchOutcome::Failed) {
        cliSay(outcome.message);
        status = ExitStopped;
    } else if (outcome.end == BatchOutcome::Cancelled) {
        cliSay(outcome.message);
        status = ExitInterrupted;
    }

    // What was written is listed, also when the batch stopped early.
    bool listWritten = true;
    if (list) {
        const CodeListWriteResult result = list->finish();
        listWritten = result.ok;
        if (!result.ok) {
            cliSay(result.message);
            status = ExitStopped;
        }
    }
    if (manifest) {
        const CodeListWriteResult result =
            manifest->write(settings, command.options, tuning.pictureRoot, written, outcome.stopFile);
        if (!result.ok) {
            cliSay(result.message);
            status = ExitStopped;
        }
    }
    // The labels for the printer only of a batch whose every label was written.
    if (printed && status == ExitDone) {
        if (!command.pdfPath.isEmpty()) {
            const LabelPrintResult pdf = writeLabelPdf(command.pdfPath, settings, command.options, command.print, canvases);
            if (!pdf.ok) {
                cliSay(pdf.message);
                status = ExitStopped;
            }
        }
        if (!command.printer.isEmpty() && status == ExitDone) {
            const LabelPrintResult job = printLabels(command.printer, settings, command.options, command.print, canvases);
            if (!job.ok) {
                cliSay(job.message);
                status = ExitStopped;
            }
        }
    }
    const QString recordError = registration.finish(settings, outcome, listWritten);
    if (!recordError.isEmpty()) {
        cliSay(recordError);
        if (status == ExitDone)
            status = ExitRegistry;
    }
    return status;
}
