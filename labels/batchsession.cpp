#include "labels/batchsession.h"

#include "labels/batchrefusals.h"
#include "labels/labeltextrefusal.h"
#include "labels/pictureroot.h"

#include "pictures/labelexport.h"

QString BatchOutput::refusal(const BatchSettings &)
{
    return QString();
}

QString BatchOutput::prepare()
{
    return QString();
}

bool BatchOutput::handsOutCodes() const
{
    return false;
}

QVector<BatchFile> BatchOutput::files() const
{
    return {};
}

bool BatchFrontEnd::replacePictures(const BatchFiles::Existing &)
{
    return false;
}

bool BatchFrontEnd::asksOperator() const
{
    return false;
}

BatchSession::BatchSession(const LabelCanvases &canvases, const BatchRequest &request, BatchFrontEnd &frontEnd)
    : m_canvases(canvases)
    , m_request(request)
    , m_frontEnd(frontEnd)
    , m_reservation(request.record, frontEnd)
{
    m_reservation.checkBeforeReserving([this](const IssueRequest &issue) { return checkBeforeReserving(issue); });
}

BatchSession::~BatchSession() = default;

BatchSessionEnd BatchSession::run()
{
    m_end = BatchSessionEnd();
    m_end.settings = m_request.settings;
    const QString refusal = refusalOf(m_end.settings);
    if (!refusal.isEmpty())
        return refused(refusal);
    if (!placePictures() || !checkFiles())
        return m_end;
    m_pool = LabelBatch::startPool(m_canvases, m_end.settings, m_request.options, m_request.tuning);
    if (!stopBeforeBatch(prepareOutputs() && replaceBeforeRecord() && reserve() && replaceAfterRecord())) {
        m_pool.reset(); // its warm-up wrote nothing
        return m_end;
    }
    runBatch();
    finishOutputs();
    finishRecord();
    m_pool.reset();
    return m_end;
}

void BatchSession::cancel()
{
    m_cancelled = true;
    if (m_batch)
        m_batch->cancel();
}

QString BatchSession::refusalOf(const BatchSettings &settings) const
{
    // What the settings cannot make, then a label text the picture would cut (both before any
    // picture and any line), then what an output cannot take.
    QString refusal = labelBatchRefusal(settings, m_request.options);
    if (refusal.isEmpty())
        refusal = labelTextRefusal(m_canvases, settings, m_request.options);
    for (BatchOutput *output : m_request.outputs) {
        if (!refusal.isEmpty())
            break;
        refusal = output->refusal(settings);
    }
    return refusal;
}

BatchSessionEnd BatchSession::refused(const QString &why)
{
    m_end.stage = BatchSessionEnd::Stage::Refused;
    m_end.refusal = why;
    return m_end;
}

// Pictures go into the first folder of the candidates that can be written.
bool BatchSession::placePictures()
{
    BatchTuning &tuning = m_request.tuning;
    if (tuning.pictureRoot.isEmpty() && m_request.options.savePictures) {
        const PictureRootChoice root =
            choosePictureRoot(m_request.pictureRoots.isEmpty() ? defaultPictureRoots() : m_request.pictureRoots);
        if (root.root.isEmpty()) {
            refused(root.message);
            return false;
        }
        tuning.pictureRoot = root.root;
        m_end.pictureRootFallback = root.fallback;
    }
    m_end.pictureRoot = tuning.pictureRootInUse();
    m_files.reset(new BatchFiles(m_end.settings, m_request.options, m_end.pictureRoot));
    return true;
}

// Every file the batch writes, together: no two outputs at one file, none at one of the batch's
// pictures or at the record's files. Then their folders are made, the pictures' root first, so
// that an output inside it can be opened.
bool BatchSession::checkFiles()
{
    QVector<BatchFile> files;
    for (BatchOutput *output : m_request.outputs)
        files += output->files();
    const QString collision = m_files->collision(files, m_request.record ? m_request.record->files() : QStringList());
    if (!collision.isEmpty()) {
        refused(collision);
        return false;
    }
    const QString folders = m_files->makeFolders(files);
    if (!folders.isEmpty()) {
        m_files->removeFoldersMade();
        refused(folders);
        return false;
    }
    return true;
}

// A batch that stops before its first picture leaves nothing behind: no folder it made for its
// files stays.
bool BatchSession::stopBeforeBatch(bool goesOn)
{
    if (!goesOn)
        m_files->removeFoldersMade();
    return goesOn;
}

bool BatchSession::declined(const BatchFiles::Existing &existing)
{
    m_end.stage = BatchSessionEnd::Stage::Declined;
    m_end.existing = existing;
    return false;
}

// Pictures an earlier batch left at this batch's paths are not replaced without a word. The
// command line has answered before (--replace, --reissue). A batch with a record is looked at
// when the record is about to reserve it (checkBeforeReserving): at the start it is about to get,
// and only once the record has had its say where its numbers were issued before, whose re-issue
// answers the question too. Without a record it is looked at now.
bool BatchSession::replaceBeforeRecord()
{
    if (m_request.replacePictures || !m_request.reissueReason.isEmpty() || m_request.record)
        return true;
    const BatchFiles::Existing existing = m_files->existingPictures();
    if (existing.count > 0 && !m_frontEnd.replacePictures(existing))
        return declined(existing);
    return true;
}

// Just before the record reserves the batch: at the start the record's next free one gives it (a
// batch that asked for it, or was moved to it), the batch is checked again, and the pictures it
// would replace there are looked at; a refusal now leaves the record as it was. A batch whose
// numbers were issued before is let through: the record refuses it or asks about it first.
bool BatchSession::checkBeforeReserving(const IssueRequest &request)
{
    const bool pictures =
        m_request.options.savePictures && !m_request.replacePictures && request.reissueReason.isEmpty();
    const bool moves = request.startAtNextFree;
    if (!pictures && !moves)
        return true;
    qint64 start = 0;
    if (!m_request.record->nextFreeStart(request, start))
        return true; // the reservation says what is wrong with the record
    if (start == m_checkedStart || (!moves && start != request.settings.startNumber))
        return true;
    BatchSettings settings = request.settings;
    settings.startNumber = int(start);
    if (settings.startNumber != m_end.settings.startNumber) {
        const QString refusal = refusalOf(settings);
        if (!refusal.isEmpty()) {
            m_end.settings = settings;
            refused(refusal);
            return false;
        }
    }
    if (pictures) {
        const BatchFiles::Existing existing =
            BatchFiles(settings, m_request.options, m_end.pictureRoot).existingPictures();
        if (existing.count > 0 && !m_frontEnd.replacePictures(existing)) {
            m_end.settings = settings;
            return declined(existing);
        }
    }
    m_checkedStart = start;
    return true;
}

// After the record: where the batch did not get the start it was checked at (another station took
// that one meanwhile), or went on without the record, its pictures are looked at now, unless the
// operator chose to re-issue the numbers.
bool BatchSession::replaceAfterRecord()
{
    if (m_request.replacePictures || !m_request.reissueReason.isEmpty() || m_reissued || !m_request.record
        || !m_request.options.savePictures || m_checkedStart == m_end.settings.startNumber)
        return true;
    m_files.reset(new BatchFiles(m_end.settings, m_request.options, m_end.pictureRoot));
    const BatchFiles::Existing existing = m_files->existingPictures();
    if (existing.count == 0 || m_frontEnd.replacePictures(existing))
        return true;
    // Nothing was written: a record reserved meanwhile keeps the attempt without devices.
    BatchOutcome nothing;
    nothing.end = BatchOutcome::Failed;
    m_end.recordError = m_reservation.finish(recordEnd(m_end.settings, nothing, false));
    return declined(existing);
}

bool BatchSession::prepareOutputs()
{
    for (BatchOutput *output : m_request.outputs) {
        const QString why = output->prepare();
        if (!why.isEmpty()) {
            refused(why);
            return false;
        }
    }
    return true;
}

// The numbers are reserved once everything else is known to be in order; a batch moved to the
// next free start is another batch, checked again.
bool BatchSession::reserve()
{
    IssueRequest request;
    request.settings = m_end.settings;
    request.outputFolder = m_request.recordFolder.isEmpty() ? m_end.pictureRoot : m_request.recordFolder;
    request.reissueReason = m_request.reissueReason;
    request.station = m_request.station;
    const IssueReservation::Result result = m_reservation.reserve(request, m_request.issue);
    const bool moved = request.settings.startNumber != m_end.settings.startNumber;
    m_reissued = !request.reissueReason.isEmpty();
    m_end.reservation = result;
    if (result == IssueReservation::Result::Withheld)
        return false; // refused or declined at the start it was about to get, nothing reserved
    m_end.settings = request.settings;
    if (!IssueReservation::goesOn(result)) {
        m_end.stage = BatchSessionEnd::Stage::NotReserved;
        m_end.recordProblem = m_reservation.problem();
        return false;
    }
    const QString refusal =
        moved && m_checkedStart != m_end.settings.startNumber ? refusalOf(m_end.settings) : QString();
    if (refusal.isEmpty())
        return true;
    // Nothing was written: the record keeps the attempt without devices.
    BatchOutcome nothing;
    nothing.end = BatchOutcome::Failed;
    m_end.recordError = m_reservation.finish(recordEnd(m_end.settings, nothing, false));
    refused(refusal);
    return false;
}

void BatchSession::runBatch()
{
    m_batch.reset(
        new LabelBatch(m_canvases, m_end.settings, m_request.options, m_request.tuning, m_frontEnd, std::move(m_pool)));
    if (m_cancelled)
        m_batch->cancel();
    m_frontEnd.batchStarts(m_end.settings);
    m_end.batch = m_batch->run();
    m_pool = m_batch->releasePool();
    m_batch.reset();
    m_frontEnd.batchEnded(m_end.batch);
}

// In order; the outputs of a batch that stopped, or after an output that failed, know it.
void BatchSession::finishOutputs()
{
    bool whole = m_end.batch.end == BatchOutcome::Completed;
    for (BatchOutput *output : m_request.outputs) {
        const QString failure = output->finish(m_end.settings, m_end.batch, whole);
        if (failure.isEmpty())
            continue;
        m_end.outputFailures << failure;
        whole = false;
        if (output->handsOutCodes())
            m_codesHandedOut = false;
    }
}

void BatchSession::finishRecord()
{
    m_end.recordError = m_reservation.finish(recordEnd(m_end.settings, m_end.batch, m_codesHandedOut));
}
