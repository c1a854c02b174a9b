#pragma once

#include "pictures/labelexportfailure.h"
#include "pictures/labeljpegdecoder.h"
#include "pictures/labeljpegencoder.h"
#include "qr/qrsymbol.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Encodes and writes label pictures on worker threads and reads each one back.
//
// The window thread grabs a label into a QImage (or hands over how to paint it) with submit(); a
// worker encodes it as JPEG (the bytes are exactly those QPixmap::save(path, "JPG") would write),
// writes the file so that it appears under its name only when complete (replacing an older file
// of that name), then reads the file back from disk and decodes its QR symbol, which must carry
// the expected bytes exactly. The queue is bounded, so submit() blocks while the workers are
// behind and memory stays flat over long batches.
class LabelExportPool
{
public:
    // threads <= 0: one worker per core the process may use. verify false: pictures are written
    // without being read back.
    // level: the error-correction level every symbol of the batch must read back at.
    explicit LabelExportPool(int threads = 0, bool verify = true, QrLevel level = QrLevel::L);
    // Finishes every queued picture, then stops the workers.
    ~LabelExportPool();

    LabelExportPool(const LabelExportPool &) = delete;
    LabelExportPool &operator=(const LabelExportPool &) = delete;

    int threadCount() const { return int(m_workers.size()); }
    bool verifies() const { return m_verify; }

    // Pictures waiting per worker: enough to keep every worker busy while the window thread grabs
    // the next label, few enough that a batch of thousands holds only a handful of images.
    static constexpr int pendingPerWorker = 3;
    // The most pictures a pool of `threads` workers holds at once, queued or in a worker's hands:
    // how far the window thread can be ahead of the last picture known to be good.
    static constexpr int mostInFlight(int threads) { return (pendingPerWorker + 1) * threads; }

    // Queues one picture. Returns false, and queues nothing, once any picture of the batch has
    // failed: the caller should start no further label. May block while the queue is full.
    bool submit(const QImage &image, const QString &path, const QByteArray &expected, qint64 sequence);

    // The same for a picture that the worker paints itself, so that painting runs beside the
    // other labels' encoding too. paint must be safe to run on any thread.
    bool submit(std::function<QImage()> paint, const QString &path, const QByteArray &expected, qint64 sequence);

    // Waits until every queued picture is written (and checked), then gives the failure that
    // comes first in batch order, or a value without failure.
    LabelExportFailure finish();

    // Once finish() has returned and nothing more is to be submitted: the workers end now, on
    // their own, so that their threads' teardown (each thread's fonts and codec caches) runs
    // beside what the caller does next; the destructor then only waits for them.
    void letWorkersEnd();

    // Pictures written to their final name so far.
    qint64 writtenCount() const;
    // What the workers' JPEG encoders did so far (their block cache's hits), for the benchmark.
    LabelJpegEncoder::Statistics encoderStatistics() const;
    // The same for the read-back's decoders (their cache of coded strings).
    LabelJpegDecoder::Statistics decoderStatistics() const;

    // Where the symbol stands in every picture of the batch, in picture pixels (the rect of the
    // QR widget in the grabbed canvas), white around its modules. The read-back looks there
    // first, which is much quicker than a search of the whole picture; when that read does not
    // give the expected text, the whole picture is searched as without an area. Set it before the
    // first submit().
    void setSymbolArea(const QRect &area) { m_symbolArea = area; }

    // Has every worker make the picture `paint` gives and run it through its encoder and its
    // read-back's decoder, nothing written and nothing counted, so that each worker starts the
    // batch warm: its caches made, its first picture of that size compared with libjpeg (see
    // LabelJpegEncoder and LabelJpegDecoder), the label's fonts loaded on its thread. Meant for the
    // time the window thread still spends before its first submit(). A null picture makes only
    // the codecs. Call it once, before the first submit() (and after setEncoderHeaderSource()).
    void warmUp(std::function<QImage()> paint);

    // Test seam: called on the worker thread after a file is in place and before it is read back.
    // Set it before the first submit().
    using WrittenHook = std::function<void(const QString &path, qint64 sequence)>;
    void setWrittenHook(WrittenHook hook) { m_writtenHook = std::move(hook); }

    // Test seam: where the workers' encoders take their headers from (see LabelJpegEncoder).
    // Set it before the first submit().
    void setEncoderHeaderSource(LabelJpegEncoder::HeaderSource source) { m_headerSource = std::move(source); }

private:
    struct Job
    {
        QImage image;
        std::function<QImage()> paint; // when set, makes the picture on the worker
        QString path;
        QByteArray expected;
        qint64 sequence;
    };

    // Queues a job once there is room; false, and nothing queued, once a failure is known.
    bool enqueue(Job job);
    void work();
    LabelExportFailure exportOne(const Job &job, LabelJpegEncoder &encoder, LabelJpegDecoder &decoder);
    void record(const LabelExportFailure &failure);
    void warmUpWith(const std::function<QImage()> &paint, LabelJpegEncoder &encoder, LabelJpegDecoder &decoder);

    const bool m_verify;
    const QString m_level; // "L" to "H"
    size_t m_capacity = 0;
    WrittenHook m_writtenHook;
    LabelJpegEncoder::HeaderSource m_headerSource;
    QRect m_symbolArea;
    // The reduced size the read-back decodes at first (4: a quarter, 2: half, 1: full size only);
    // lowered when a symbol proves too fine for it, see checkPicture().
    std::atomic<int> m_readBackReduction{4};

    mutable std::mutex m_mutex;
    std::condition_variable m_jobReady; // a job was queued, or the pool stops
    std::condition_variable m_roomFree; // the queue is down to half, or a failure is known
    std::condition_variable m_allDone;  // the queue is empty and no worker is busy
    std::deque<Job> m_queue;
    std::shared_ptr<const std::function<QImage()>> m_warmUp; // set: each worker warms up once
    int m_busy = 0;
    bool m_stopping = false;
    qint64 m_written = 0;
    LabelExportFailure m_firstFailure;
    LabelJpegEncoder::Statistics m_encoderStatistics;
    LabelJpegDecoder::Statistics m_decoderStatistics;

    std::vector<std::thread> m_workers;
};
