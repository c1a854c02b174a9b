#pragma once

#include "batchcomposer.h"
#include "borderlesslabel.h"
#include "framedlabel.h"
#include "labelnaming.h"
#include "labelexport.h"

#include <QElapsedTimer>
#include <QSet>
#include <QString>

#include <memory>

class MainWindow;
struct MainWindowUi;
class QProgressDialog;
class QWidget;

// The switches of the label operations, read from the form once when a batch starts so that
// every label of the batch is made the same way.
struct LabelOptions
{
    bool decimalSuffix = true; // check_num: showLabel appends "%02d" of the port
    bool hexSuffix = true;     // check_ff_qr: showLabelHex appends "%02x" of the port
    bool borderless = true;    // check_velmar_use: the borderless label is in use
    bool savePictures = true;  // check_save_qr: each label is written as a JPG file
};

// The form's values that a batch is made from, read once when it starts.
BatchSettings readBatchSettings(const MainWindowUi &ui);
LabelOptions readLabelOptions(const MainWindowUi &ui);

// Why a batch with pictures must not start because one of its code texts is more than a QR
// symbol holds; empty when every code fits.
QString symbolCapacityRefusal(const BatchSettings &settings);

// How a batch ended.
struct BatchOutcome
{
    enum End { Completed, Cancelled, Failed } end = Completed;
    int devicesDone = 0;    // devices whose every label and line was made
    int stopDevice = -1;    // device number in hand when the batch stopped early
    qint64 picturesWritten = 0;
    bool paintedInWorkers = false; // the workers painted the borderless pictures
    bool composedFramed = false;   // the framed pictures after the first two were composed
    QString message;        // for the operator when the batch did not complete
};

// Drives one batch through the window: composes it device by device, puts each label on the
// preview, hands the picture of each exported label to the export pool and gathers the list
// lines, which reach the list box in one insertion when the batch ends. (The list box lays out
// its document while events run; text inserted piece by piece during a long batch would be laid
// out again and again.)
class BatchRun : public BatchSink
{
public:
    BatchRun(MainWindow &window, const BatchSettings &settings, const LabelOptions &options);
    ~BatchRun() override;

    BatchOutcome run();
    // Stops the batch after the label in hand (the progress dialog's Cancel, or closing the window).
    void cancel();

    const LabelOptions &options() const { return m_options; }
    // Called by the label operations once the label in use shows the code.
    void exportLabel(QWidget *canvas, int symbolModules, const QString &folder, const QString &filePath,
                     const QString &code);
    const QString &pictureRoot() const { return m_pictureRoot; }

    // While the borderless label is exported, the framed label is neither shown nor grabbed: its
    // QR symbol and port number need only their last values, which they get when the batch ends.
    bool defersFramedLabel() const { return m_options.savePictures && m_options.borderless; }
    void deferFramedCode(const QString &code) { m_framedCode = code; m_haveFramedCode = true; }
    void deferFramedPortText(const QString &text) { m_framedPortText = text; m_haveFramedPortText = true; }

    void label(const LabelCall &call) override;
    void listLine(const QString &line) override;

private:
    void flushLines();
    void applyDeferredFramedLabel();
    // What the label operations would show and write for call, with this batch's switches.
    LabelTexts textsOf(const LabelCall &call) const;
    bool workersPaintTheSame(const LabelCall &first);
    bool prepareFolder(const QString &folder, const QString &filePath);
    void exportFromWorker(const LabelCall &call);
    // The picture of the canvas in use as it stands: a grab, or for the framed label a composed
    // picture once one has come out identical to the grab.
    QImage pictureOf(QWidget *canvas);
    void showLabelNow(const LabelCall &call);
    void stop(BatchOutcome::End end, const QString &message);
    void keepAlive();

    MainWindow &m_window;
    const BatchSettings m_settings;
    const LabelOptions m_options;
    const BatchComposer m_composer;
    const QString m_pictureRoot;

    std::unique_ptr<LabelExportPool> m_pool;
    // The borderless label's pictures are painted by the workers from this layout.
    bool m_paintInWorkers = false;
    BorderlessLabelLayout m_borderlessLayout;
    // The framed label's pictures: the first is grabbed and kept as the ground, the second is
    // grabbed and composed and the two compared, and only when they are the same are the rest
    // composed.
    enum class FramedPictures { Grab, TakeGround, Check, Compose };
    FramedPictures m_framedPictures = FramedPictures::Grab;
    std::unique_ptr<FramedLabelComposer> m_framedComposer;
    bool m_replaying = false;
    QSet<QString> m_madeFolders; // folders this batch has already checked or made
    qint64 m_sequence = 0;

    // With pictures off, or painted by the workers, only the last label of each kind can show on
    // the preview, so the others are never put on the widgets.
    LabelCall m_lastCall[2];
    bool m_haveLast[2] = {false, false};
    int m_lastKindOrder[2] = {-1, -1};
    int m_callOrder = 0;

    QString m_framedCode;
    bool m_haveFramedCode = false;
    QString m_framedPortText;
    bool m_haveFramedPortText = false;

    QString m_pendingLines;
    int m_pendingCount = 0;

    bool m_stopped = false;
    BatchOutcome m_outcome;
    int m_device = 0;

    QElapsedTimer m_clock;
    qint64 m_nextTick = 0;
    QProgressDialog *m_progress = nullptr;
};
