#include "pictures/labelexport.h"

#include "pictures/cpucount.h"
#include "pictures/picturereadback.h"
#include "pictures/picturewrite.h"

#ifdef Q_OS_LINUX
#include <pthread.h>
#endif

LabelExportPool::LabelExportPool(int threads, bool verify, QrLevel level)
    : m_verify(verify)
    , m_level(qrLevelLetter(level))
{
    const int count = threads > 0 ? threads : usableCoreCount();
    m_capacity = size_t(pendingPerWorker) * size_t(count);
    m_workers.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        m_workers.emplace_back(&LabelExportPool::work, this);
}

LabelExportPool::~LabelExportPool()
{
    letWorkersEnd();
    for (std::thread &worker : m_workers)
        worker.join();
}

void LabelExportPool::letWorkersEnd()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_jobReady.notify_all();
}

bool LabelExportPool::submit(const QImage &image, const QString &path, const QByteArray &expected, qint64 sequence)
{
    return enqueue(Job{image, {}, path, expected, sequence});
}

bool LabelExportPool::submit(std::function<QImage()> paint, const QString &path, const QByteArray &expected,
                             qint64 sequence)
{
    return enqueue(Job{QImage(), std::move(paint), path, expected, sequence});
}

bool LabelExportPool::enqueue(Job job)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_roomFree.wait(lock, [this] { return m_queue.size() < m_capacity || m_firstFailure.isFailure(); });
    if (m_firstFailure.isFailure())
        return false;
    m_queue.push_back(std::move(job));
    lock.unlock();
    m_jobReady.notify_one();
    return true;
}

void LabelExportPool::warmUp(std::function<QImage()> paint)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_warmUp = std::make_shared<const std::function<QImage()>>(std::move(paint));
    }
    m_jobReady.notify_all();
}

LabelExportFailure LabelExportPool::finish()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_allDone.wait(lock, [this] { return m_queue.empty() && m_busy == 0; });
    return m_firstFailure;
}

qint64 LabelExportPool::writtenCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

LabelJpegEncoder::Statistics LabelExportPool::encoderStatistics() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_encoderStatistics;
}

LabelJpegDecoder::Statistics LabelExportPool::decoderStatistics() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_decoderStatistics;
}

void LabelExportPool::work()
{
#ifdef Q_OS_LINUX
    // Named, so that a profiler or debugger tells the export workers from the window thread.
    pthread_setname_np(pthread_self(), "label export");
#endif
    // The worker's encoder for the whole batch: its cache of blocks pays off over many pictures.
    std::unique_ptr<LabelJpegEncoder> encoder;
    LabelJpegEncoder::Statistics counted;
    LabelJpegDecoder decoder; // and its read-back's, for the same reason
    LabelJpegDecoder::Statistics decoded;
    bool warmed = false;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_jobReady.wait(lock, [&] { return !m_queue.empty() || m_stopping || (m_warmUp && !warmed); });
        if (m_warmUp && !warmed && !m_stopping) {
            warmed = true;
            const std::shared_ptr<const std::function<QImage()>> paint = m_warmUp;
            lock.unlock();
            if (!encoder)
                encoder = std::make_unique<LabelJpegEncoder>(m_headerSource);
            warmUpWith(*paint, *encoder, decoder);
            // What the warm-up did is not the batch's.
            counted = encoder->statistics();
            decoded = decoder.statistics();
            lock.lock();
            continue;
        }
        if (m_queue.empty())
            return; // stopping, and nothing is left to write
        const Job job = std::move(m_queue.front());
        m_queue.pop_front();
        if (m_firstFailure.isFailure() && job.sequence > m_firstFailure.sequence) {
            // The batch stops at the failing label: pictures after it that were still waiting
            // are not written.
            if (m_queue.empty() && m_busy == 0)
                m_allDone.notify_all();
            continue;
        }
        ++m_busy;
        // A submit() waiting for room is woken only once the queue is down to half: it then
        // queues several pictures in one go instead of taking a core from a worker for every
        // single one.
        const bool roomForSeveral = m_queue.size() <= m_capacity / 2;
        lock.unlock();
        if (roomForSeveral)
            m_roomFree.notify_one();

        if (!encoder)
            encoder = std::make_unique<LabelJpegEncoder>(m_headerSource);
        const LabelExportFailure failure = exportOne(job, *encoder, decoder);

        lock.lock();
        --m_busy;
        LabelJpegEncoder::Statistics delta = encoder->statistics();
        delta.subtract(counted);
        m_encoderStatistics += delta;
        counted = encoder->statistics();
        LabelJpegDecoder::Statistics decodedNow = decoder.statistics();
        decodedNow.subtract(decoded);
        m_decoderStatistics += decodedNow;
        decoded = decoder.statistics();
        if (failure.isFailure())
            record(failure);
        if (m_queue.empty() && m_busy == 0)
            m_allDone.notify_all();
    }
}

LabelExportFailure LabelExportPool::exportOne(const Job &job, LabelJpegEncoder &encoder, LabelJpegDecoder &decoder)
{
    QByteArray written;
    LabelExportFailure failure = writePicture(encoder, job.paint ? job.paint() : job.image, job.path, &written);
    if (!failure.isFailure()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_written;
        }
        if (m_writtenHook)
            m_writtenHook(job.path, job.sequence);
        if (m_verify)
            failure =
                checkPicture(job.path, job.expected, m_level, m_symbolArea, written, m_readBackReduction, decoder);
    }
    if (failure.isFailure()) {
        failure.path = job.path;
        failure.sequence = job.sequence;
        failure.expected = job.expected;
    }
    return failure;
}

// A picture made and coded as a batch's first would be, and dropped: what it leaves behind is
// each codec's state, which makes no file differ (the encoder's files are libjpeg's bytes, the
// decoder's pixels libjpeg's, whatever they remember).
void LabelExportPool::warmUpWith(const std::function<QImage()> &paint, LabelJpegEncoder &encoder,
                                 LabelJpegDecoder &decoder)
{
    const QImage picture = paint ? paint() : QImage();
    if (picture.isNull())
        return;
    const JpegEncoding file = encoder.encode(picture);
    if (file.isEncoded())
        decoder.readQuarter(file.bytes);
}

// Keeps the failure that comes first in the batch; called with the mutex held.
void LabelExportPool::record(const LabelExportFailure &failure)
{
    const bool first = !m_firstFailure.isFailure();
    if (first || failure.sequence < m_firstFailure.sequence)
        m_firstFailure = failure;
    if (first)
        m_roomFree.notify_all(); // a submit() waiting for room returns false at once
}
