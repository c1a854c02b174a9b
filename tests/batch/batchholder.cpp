// A second instance for the tests of two batches into one picture folder: a front end of its own
// (no window) that runs one batch of tower labels into a picture root. Once its first picture is
// written it prints "written" and then, as asked, waits until a file appears (holding the folder)
// or kills itself with SIGKILL (leaving its lock behind, as kill -9 would).
//
//   zentavo_batchholder ROOT hold GO_FILE
//   zentavo_batchholder ROOT die

#include "labels/labelbatch.h"
#include "labels/labelcanvashost.h"

#include <QApplication>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

class Quiet : public LabelBatchObserver
{
public:
    void listLine(const QString &) override {}
    void dropLinesFrom(qint64) override {}
    void progress(const BatchProgress &) override {}
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString root = args[1];
    const bool die = args[2] == QLatin1String("die");
    const QString go = args.value(3);

    LabelCanvasHost host;
    BatchSettings settings;
    settings.tower = true;
    settings.vendorCode = QStringLiteral("HOLD");
    settings.urlPrefix = QStringLiteral("H");
    settings.startNumber = 1;
    settings.deviceCount = 3;
    settings.portCount = 2;
    LabelOptions options;
    BatchTuning tuning;
    tuning.pictureRoot = root;
    tuning.exportThreads = 1;
    tuning.pictureWritten = [die, go](const QString &, qint64 sequence) {
        if (sequence != 0)
            return;
        std::printf("written\n");
        std::fflush(stdout);
        if (die)
            std::raise(SIGKILL);
        while (!QFile::exists(go))
            QThread::msleep(5);
    };
    Quiet quiet;
    LabelBatch batch(host.canvases(), settings, options, tuning, quiet);
    const BatchOutcome outcome = batch.run();
    std::printf("%s\n", outcome.end == BatchOutcome::Completed ? "completed" : qPrintable(outcome.message));
    return outcome.end == BatchOutcome::Completed ? 0 : 1;
}
