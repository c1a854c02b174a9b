#include "labels/labelbatch.h"

#include "labels/batchpictures.h"
#include "labels/labelpreview.h"
#include "labels/symbollevel.h"
#include "labels/pictureroot.h"
#include "labels/picturefolderlock.h"

#include "generation/uitext.h"
#include "pictures/labelexport.h"
#include "pictures/partleftovers.h"
#include "labels/qrwidget.h"

#include <QDebug>
#include <QDir>

#include <algorithm>

namespace {

// How often a running batch tells its front end where it stands.
constexpr qint64 kTickMs = 50;

// The batch's first label: the first of its first device, if the batch has devices and that one
// has labels.
bool firstLabelOf(const BatchComposer &composer, LabelCall &first)
{
    const int n = composer.firstDevice();
    if (n >= composer.endDevice())
        return false;
    class FirstLabel : public BatchSink
    {
    public:
        LabelCall call;
        bool found = false;
        void label(const LabelCall &c) override
        {
            if (!found)
                call = c;
            found = true;
        }
        void listLine(const QString &) override {}
    } collector;
    composer.composeDevice(n, collector);
    first = collector.call;
    return collector.found;
}

} // namespace

LabelBatch::LabelBatch(const LabelCanvases &canvases, const BatchSettings &settings, const LabelOptions &options,
                       const BatchTuning &tuning, LabelBatchObserver &observer)
    : LabelBatch(canvases, settings, options, tuning, observer, nullptr)
{
}

LabelBatch::LabelBatch(const LabelCanvases &canvases, const BatchSettings &settings, const LabelOptions &options,
                       const BatchTuning &tuning, LabelBatchObserver &observer, std::unique_ptr<LabelExportPool> pool)
    : m_canvases(canvases)
    , m_settings(settings)
    , m_options(options)
    , m_tuning(tuning)
    , m_observer(observer)
    , m_composer(settings)
    , m_pool(std::move(pool))
{
}

LabelBatch::~LabelBatch() = default;

std::unique_ptr<LabelExportPool> LabelBatch::startPool(const LabelCanvases &canvases, const BatchSettings &settings,
                                                       const LabelOptions &options, const BatchTuning &tuning)
{
    if (!options.savePictures)
        return nullptr;
    const QrLevel level = qrLevelOf(settings.errorCorrection);
    auto pool = std::make_unique<LabelExportPool>(tuning.exportThreads, tuning.readBack, level);
    if (tuning.pictureWritten)
        pool->setWrittenHook(tuning.pictureWritten);
    const BatchComposer composer(settings);
    LabelCall firstCall;
    const bool haveFirst = firstLabelOf(composer, firstCall);
    pool->warmUp(
        haveFirst
            ? BatchPictures::warmUpPainting(canvases, options, tuning, firstCall,
                                            LabelPreview::textsOf(options, tuning.pictureRootInUse(), firstCall), level)
            : std::function<QImage()>());
    return pool;
}

std::unique_ptr<LabelExportPool> LabelBatch::releasePool()
{
    return std::move(m_pool);
}

BatchOutcome LabelBatch::run()
{
    m_clock.start();
    m_preview.reset(
        new LabelPreview(m_canvases, m_options, m_tuning.pictureRootInUse(), qrLevelOf(m_settings.errorCorrection)));
    if (m_options.savePictures)
        startPictures();
    composeDevices();
    showLastLabels();
    m_preview->settle();
    if (m_pool)
        finishPictures();
    if (m_pool && m_outcome.picturesWritten > 0)
        syncPictures();
    notePictureWay();
    if (m_outcome.end == BatchOutcome::Cancelled)
        describeCancel();
    return m_outcome;
}

// The export pool, the way the pictures are made (chosen on the batch's first label) and the
// record of which lines each device listed, for a cut at a failed picture.
void LabelBatch::startPictures()
{
    // Without a pool started before, the workers warm up while this thread still chooses the way
    // below.
    if (!m_pool)
        m_pool = startPool(m_canvases, m_settings, m_options, m_tuning);
    LabelCall firstCall;
    const bool haveFirst = firstLabelOf(m_composer, firstCall);
    m_pictures = BatchPictures::choose(m_canvases, *m_preview, m_options, m_tuning, haveFirst ? &firstCall : nullptr);
    m_pool->setSymbolArea(m_pictures->symbolArea());
    m_listCut.reset(new ListCut(2 * LabelExportPool::mostInFlight(m_pool->threadCount()) + 2));
}

void LabelBatch::composeDevices()
{
    const int end = m_composer.endDevice();
    for (int n = m_composer.firstDevice(); n < end && !m_stopped; ++n) {
        m_device = n;
        if (m_listCut)
            m_listCut->deviceStarts(n, m_sequence, m_linesListed);
        m_composer.composeDevice(n, *this);
        if (!m_stopped)
            ++m_outcome.devicesDone;
        tick();
    }
}

// Waits for the pool's last picture; a failed picture stops the batch there and cuts the list.
void LabelBatch::finishPictures()
{
    const bool stoppedHere = m_outcome.end == BatchOutcome::Failed;
    const LabelExportFailure failure = m_pool->finish();
    m_outcome.picturesWritten = m_pool->writtenCount();
    m_outcome.encoded = m_pool->encoderStatistics();
    m_outcome.decoded = m_pool->decoderStatistics();
    m_pool->letWorkersEnd();
    if (failure.isFailure() || stoppedHere)
        cutListAtFailure(failure, stoppedHere);
    if (failure.isFailure()) {
        qDebug().noquote() << failure.debugLine();
        // A picture that failed matters more than a cancel or a later failure.
        m_outcome.end = BatchOutcome::Failed;
        m_outcome.message = failure.message();
        m_outcome.stopFile = failure.path;
        if (m_outcome.stopDevice < 0)
            m_outcome.stopDevice = m_device;
    }
    if (!m_listCutNote.isEmpty())
        m_outcome.message += QLatin1Char('\n') + m_listCutNote;
    m_folderLock.reset(); // every picture is written
}

// Done means on the disk: one sync for the whole batch, not one per file.
void LabelBatch::syncPictures()
{
    const QString syncError = m_sync.sync();
    if (syncError.isEmpty() || m_outcome.end == BatchOutcome::Failed)
        return;
    m_outcome.end = BatchOutcome::Failed;
    m_outcome.message = UiText::tr("图片已写入，但没能确认它们已保存到磁盘上（文件夹“%1”：%2）。"
                                   "断电或拔出存储设备可能使这批图片丢失，请检查磁盘后重新生成。")
                            .arg(m_sync.folder(), syncError);
    if (m_outcome.stopDevice < 0)
        m_outcome.stopDevice = m_device;
}

void LabelBatch::notePictureWay()
{
    if (!m_pictures)
        return;
    m_outcome.paintedInWorkers = m_pictures->way() == BatchPictures::Way::PaintedByWorkers;
    m_outcome.composedFramed = m_pictures->way() == BatchPictures::Way::Composed;
}

void LabelBatch::describeCancel()
{
    m_outcome.message = UiText::tr("批量生成已取消：停在设备 %1（已完成 %2 / %3 台设备，已写入 %4 张图片）。")
                            .arg(m_outcome.stopDevice)
                            .arg(m_outcome.devicesDone)
                            .arg(m_settings.deviceCount)
                            .arg(m_outcome.picturesWritten);
}

void LabelBatch::cutListAtFailure(const LabelExportFailure &failure, bool stoppedHere)
{
    // The earlier of the failed picture's device and the device in hand when the batch stopped.
    ListCut::Cut cut = stoppedHere ? m_listCut->atLastDevice() : ListCut::Cut();
    if (failure.isFailure()) {
        const ListCut::Cut atPicture = m_listCut->atPicture(failure.sequence);
        if (atPicture.found && (!cut.found || atPicture.keptLines < cut.keptLines))
            cut = atPicture;
    }
    if (!cut.found)
        return;
    m_outcome.devicesDone = cut.device - m_composer.firstDevice();
    if (cut.keptLines >= m_linesListed)
        return;
    m_observer.dropLinesFrom(cut.keptLines);
    m_listCutNote = UiText::tr("列表只保留设备 %1 之前的 %2 行：从这台设备起，标签没有全部写入。")
                        .arg(cut.device)
                        .arg(cut.keptLines);
}

void LabelBatch::showLastLabels()
{
    // In the order they were made, so that the widgets both kinds write end with the last label.
    const LastLabel *last[2] = {&m_last[0], &m_last[1]};
    if (last[1]->order < last[0]->order)
        std::swap(last[0], last[1]);
    for (const LastLabel *label : last) {
        if (label->order >= 0)
            m_preview->show(label->call);
    }
}

void LabelBatch::cancel()
{
    stop(BatchOutcome::Cancelled, QString());
}

void LabelBatch::stop(BatchOutcome::End end, const QString &message)
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_outcome.end = end;
    m_outcome.message = message;
    m_outcome.stopDevice = m_device;
}

void LabelBatch::label(const LabelCall &call)
{
    // A cancel takes effect between labels: the label in hand is finished, line and picture.
    tick();
    if (m_stopped)
        return;
    if (m_pictures && m_pictures->needsPreview()) {
        exportLabel(call, m_preview->show(call));
        return;
    }
    LastLabel &last = m_last[call.kind == LabelKind::Decimal ? 0 : 1];
    last.call = call;
    last.order = m_labelOrder++;
    if (m_pictures)
        exportLabel(call, m_preview->textsOf(call));
}

void LabelBatch::exportLabel(const LabelCall &call, const LabelTexts &texts)
{
    if (m_pictures->needsPreview() && m_preview->symbolInUse()->moduleCount() == 0) {
        stop(BatchOutcome::Failed,
             UiText::tr("代码文本太长，二维码无法容纳（%1 字节）：\n%2\n批量生成已停止，此标签未保存。")
                 .arg(call.code.toUtf8().size())
                 .arg(call.code));
        return;
    }
    if (!prepareFolder(texts.folder, texts.filePath))
        return;
    qDebug() << texts.filePath;
    const LabelPicture picture = m_pictures->take(call, texts);
    const bool queued = picture.paint ? m_pool->submit(picture.paint, texts.filePath, call.code.toUtf8(), m_sequence)
                                      : m_pool->submit(picture.image, texts.filePath, call.code.toUtf8(), m_sequence);
    ++m_sequence;
    if (queued)
        m_sync.add(texts.filePath);
    else
        stop(BatchOutcome::Failed, QString()); // the pool's failure is reported when it finishes
}

void LabelBatch::listLine(const QString &line)
{
    if (m_stopped)
        return;
    m_observer.listLine(line);
    ++m_linesListed;
}

bool LabelBatch::prepareFolder(const QString &folder, const QString &filePath)
{
    if (m_madeFolders.contains(folder))
        return true;
    if (!m_folderLock) {
        m_folderLock.reset(new PictureFolderLock(labelFolder(m_tuning.pictureRootInUse(), QString())));
        const QString refusal = m_folderLock->take();
        if (!refusal.isEmpty()) {
            stop(BatchOutcome::Failed, refusal);
            return false;
        }
    }
    if (!QDir(folder).exists()) {
        const bool made = QDir().mkpath(folder);
        qDebug() << "新建目录是否成功" << made;
        if (!made) {
            qDebug() << filePath;
            stop(BatchOutcome::Failed,
                 UiText::tr("%1图片“%2”未能保存。批量生成已停止。").arg(folderNotWritableReason(folder), filePath));
            m_outcome.stopFile = filePath;
            return false;
        }
    } else {
        // A batch killed in an earlier run may have left a temporary file behind a replaced picture.
        removeLeftoverParts(folder);
    }
    m_madeFolders.insert(folder);
    return true;
}

void LabelBatch::tick()
{
    const qint64 now = m_clock.elapsed();
    if (now < m_nextTick)
        return;
    m_nextTick = now + kTickMs;
    BatchProgress progress;
    progress.devicesDone = m_outcome.devicesDone;
    progress.deviceCount = m_settings.deviceCount;
    progress.picturesWritten = m_pool ? m_pool->writtenCount() : 0;
    progress.elapsedMs = now;
    m_observer.progress(progress);
}
