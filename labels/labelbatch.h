#pragma once

#include "labels/batchoutcome.h"
#include "labels/labelcanvases.h"
#include "labels/batchtuning.h"
#include "labels/labeloptions.h"
#include "labels/listcut.h"

#include "generation/batchcomposer.h"
#include "generation/batchsettings.h"
#include "generation/labelnaming.h"
#include "pictures/wholefile.h"

#include <QElapsedTimer>
#include <QSet>
#include <QString>

#include <memory>

class BatchPictures;
struct LabelExportFailure;
class LabelExportPool;
class LabelPreview;
class PictureFolderLock;

// Where a running batch stands, for its front end.
struct BatchProgress
{
    int devicesDone = 0;
    int deviceCount = 0;
    qint64 picturesWritten = 0;
    qint64 elapsedMs = 0;
};

// What a batch hands its front end while it runs.
class LabelBatchObserver
{
public:
    virtual ~LabelBatchObserver() = default;
    // One list line, in batch order.
    virtual void listLine(const QString &line) = 0;
    // The batch stopped at a failed label: only the first `keptLines` lines handed over belong to
    // devices whose labels were all written, and the rest must go from the list.
    virtual void dropLinesFrom(qint64 keptLines) = 0;
    // Between labels, every few tens of milliseconds: the front end shows the progress and may
    // cancel the batch from here.
    virtual void progress(const BatchProgress &progress) = 0;
};

// One batch of labels: composes it device by device, puts each label on the preview (or leaves
// the workers to paint it), hands each picture to the export pool and each list line to the
// observer, and says how it ended. Calls only down: into the composer, the preview, the batch's
// pictures and the pool. The batch's refusals are decided before it is made (BatchSession).
class LabelBatch : private BatchSink
{
public:
    LabelBatch(const LabelCanvases &canvases, const BatchSettings &settings, const LabelOptions &options,
               const BatchTuning &tuning, LabelBatchObserver &observer);
    // With the export pool startPool() gave for this batch (null: one is made when it runs).
    LabelBatch(const LabelCanvases &canvases, const BatchSettings &settings, const LabelOptions &options,
               const BatchTuning &tuning, LabelBatchObserver &observer, std::unique_ptr<LabelExportPool> pool);
    ~LabelBatch() override;

    // The export pool of a batch of `settings` with pictures (null without), its workers already
    // warming up on the batch's first label (LabelExportPool::warmUp). Started before the batch
    // runs, while its record is opened and its numbers reserved, the workers are warm when the
    // first picture comes. The batch may still move to another start: the warm-up makes no file.
    static std::unique_ptr<LabelExportPool> startPool(const LabelCanvases &canvases, const BatchSettings &settings,
                                                      const LabelOptions &options, const BatchTuning &tuning);

    BatchOutcome run();
    // After run(): the export pool, whose workers are ending on their own; whoever holds it waits
    // for them when it lets it go, after its own work (the list's last lines, the record).
    std::unique_ptr<LabelExportPool> releasePool();
    // Stops the batch after the label in hand: its picture and line are finished.
    void cancel();

private:
    void label(const LabelCall &call) override;
    void listLine(const QString &line) override;

    // The steps of run(), in order.
    void startPictures();
    void composeDevices();
    void finishPictures();
    void syncPictures();
    void notePictureWay();
    void describeCancel();

    void exportLabel(const LabelCall &call, const LabelTexts &texts);
    bool prepareFolder(const QString &folder, const QString &filePath);
    void showLastLabels();
    void stop(BatchOutcome::End end, const QString &message);
    void cutListAtFailure(const LabelExportFailure &failure, bool stoppedHere);
    void tick();

    const LabelCanvases m_canvases;
    const BatchSettings m_settings;
    const LabelOptions m_options;
    const BatchTuning m_tuning;
    LabelBatchObserver &m_observer;
    const BatchComposer m_composer;

    std::unique_ptr<LabelPreview> m_preview;
    std::unique_ptr<LabelExportPool> m_pool;
    std::unique_ptr<BatchPictures> m_pictures;
    QSet<QString> m_madeFolders;                     // folders this batch has already checked or made
    std::unique_ptr<PictureFolderLock> m_folderLock; // from the first picture on
    PictureSync m_sync;                              // the pictures handed to the pool, to the disk when it is done
    qint64 m_sequence = 0;
    qint64 m_linesListed = 0;
    std::unique_ptr<ListCut> m_listCut; // with pictures only
    QString m_listCutNote;              // for the operator, when lines were dropped

    // Labels that are not put on the preview one by one (no pictures, or pictures painted by the
    // workers) show only the last of each kind, when the batch ends.
    struct LastLabel
    {
        LabelCall call;
        int order = -1;
    };
    LastLabel m_last[2];
    int m_labelOrder = 0;

    bool m_stopped = false;
    BatchOutcome m_outcome;
    int m_device = 0;

    QElapsedTimer m_clock;
    qint64 m_nextTick = 0;
};
