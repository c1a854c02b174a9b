#include "pictures/labelexport.h"

#include "pictures/cpucount.h"
#include "pictures/jpegencode.h"
#include "pictures/qrdecode.h"
#include "pictures/wholefile.h"

#include "generation/uitext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>

#ifdef Q_OS_LINUX
#include <pthread.h>
#endif

namespace {

QString shownText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

// Says in plain words why a file could not be put at `path`, looking at the folders on the way
// there; the step the write failed at covers what the folders do not explain.
QString writeFailureReason(const QString &path, WholeFileWrite::Step failedAt)
{
    const QFileInfo target(path);
    if (target.isDir())
        return UiText::tr("“%1”是一个文件夹,不是文件").arg(path);

    const QString folder = target.absolutePath();
    QFileInfo existing(folder);
    while (!existing.exists()) {
        const QFileInfo parent(existing.absolutePath());
        if (parent.absoluteFilePath() == existing.absoluteFilePath())
            break;
        existing = parent;
    }
    if (existing.exists() && !existing.isDir())
        return UiText::tr("“%1”是一个文件,不是文件夹").arg(existing.filePath());
    if (existing.absoluteFilePath() != QFileInfo(folder).absoluteFilePath())
        return UiText::tr("文件夹“%1”不存在").arg(folder);
    if (!existing.isWritable())
        return UiText::tr("没有在文件夹“%1”中写入的权限").arg(folder);

    switch (failedAt) {
    case WholeFileWrite::Write:
        return UiText::tr("写入时出错,磁盘可能已满");
    case WholeFileWrite::Replace:
        return UiText::tr("新图片无法替换原有的同名文件");
    default:
        return UiText::tr("文件无法新建");
    }
}

LabelExportFailure writeFailure(const QString &path, const QString &reason, const QString &systemError)
{
    LabelExportFailure failure;
    failure.kind = LabelExportFailure::WriteFailed;
    failure.path = path;
    failure.reason = reason;
    failure.systemError = systemError;
    return failure;
}

// Writes `image` as JPEG at `path`, where it appears only once every byte is written (see
// writeWholeFile); `bytes` gets what was written. Unlike QSaveFile, nothing is synced to disk per file, which would cost more
// than the encoding itself on a long batch (the pictures are written like any other file, as
// QPixmap::save would).
LabelExportFailure writePicture(const QImage &image, const QString &path, QByteArray *bytes)
{
    // Encoded first, so that a picture that cannot be encoded leaves no file behind at all.
    const JpegEncoding jpeg = encodeJpeg(image);
    if (!jpeg.isEncoded()) {
        if (jpeg.error == QImageWriter::UnsupportedFormatError)
            return writeFailure(path, UiText::tr("没有可用的 JPG 图片编码器"), jpeg.errorString);
        // The only picture without pixels is the one a worker cannot paint: its code text fits
        // no QR symbol.
        if (jpeg.error == QImageWriter::InvalidImageError)
            return writeFailure(path, UiText::tr("代码文本太长，二维码无法容纳，这张标签没有图片"), jpeg.errorString);
        return writeFailure(path, UiText::tr("图片无法编码为 JPG"), jpeg.errorString);
    }

    const WholeFileWrite written = writeWholeFile(path, jpeg.bytes);
    if (!written.isDone())
        return writeFailure(path, writeFailureReason(path, written.failedAt), written.systemError);
    *bytes = jpeg.bytes;
    return {};
}

LabelExportFailure unreadable(const QString &reason)
{
    LabelExportFailure failure;
    failure.kind = LabelExportFailure::Unreadable;
    failure.reason = reason;
    return failure;
}

// Lowers the shared reduction to `to`, unless another worker has lowered it further already.
void lowerReduction(std::atomic<int> &reduction, int to)
{
    int current = reduction.load(std::memory_order_relaxed);
    while (current > to
           && !reduction.compare_exchange_weak(current, to, std::memory_order_relaxed)) {
    }
}

// The part of a picture scaled down by `factor` that lies wholly inside `area` of the full-size
// one: a reduced pixel on the area's edge also averages what lies beside it.
QRect reducedInside(const QRect &area, int factor)
{
    const int left = (area.left() + factor - 1) / factor;
    const int top = (area.top() + factor - 1) / factor;
    const int right = (area.left() + area.width()) / factor;   // one past the last column
    const int bottom = (area.top() + area.height()) / factor;  // one past the last row
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Whether the symbol area of `grey`, read alone, gives the expected bytes; false without an area.
bool areaReadMatches(const QImage &grey, const QRect &area, const QByteArray &expected)
{
    if (!area.isValid())
        return false;
    const QrReading alone = decodeQrAlone(grey, area);
    return alone.found && alone.bytes == expected;
}

// Whether a quick read of `grey` (the picture scaled down by `factor`) gives the expected bytes:
// the symbol area alone first, then the whole picture.
bool quickReadMatches(const QImage &grey, int factor, const QRect &symbolArea, const QByteArray &expected)
{
    // Without an area the reduced rect is empty too, and the area read is skipped.
    if (areaReadMatches(grey, reducedInside(symbolArea, factor), expected))
        return true;
    const QrReading reading = decodeQr(grey, QrSearch::Quick);
    return reading.found && reading.bytes == expected;
}

// Reads the file just written back from disk and checks that its symbol carries exactly
// `expected`. The bytes are decoded as they are on disk, once into memory, straight to grey.
//
// Reduced decodes come first, from `reduction` (4, 2 or 1: full size only) down to half size:
// libjpeg scales while decoding, and ZXing reads a quarter or a sixteenth of the pixels in far
// less time, within the symbol area first. Only the expected bytes read from one of them settle
// the check; anything else (no symbol, another text, damage) is decided by the full-size read of
// the whole picture with its thorough fallback, so a fault is reported exactly as a full-size
// read sees it. A reduced read that misses a symbol the next larger one finds means the modules
// are too fine for it: the rest of the batch, whose codes are of like length, starts at the size
// that worked.
//
// When the file holds exactly the bytes the encoder gave (`written`), it is known whole, and the
// quick reads decode only the rows down to the symbol area's last, down to full size: the rows of
// the printed number below the symbol took about an eighth of the decoding. A file that differs
// from what was written in any byte is read whole, as above.
LabelExportFailure checkPicture(const QString &path, const QByteArray &expected, const QRect &symbolArea,
                                const QByteArray &written, std::atomic<int> &reduction)
{
    const QString notAPicture = UiText::tr("文件无法作为图片打开");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(notAPicture);
    const QByteArray jpeg = file.readAll();
    file.close();

    // Known whole, the quick reads go down to full size, on the top rows.
    const bool knownWhole = symbolArea.isValid() && jpeg == written;
    const int symbolRows = symbolArea.y() + symbolArea.height();
    const int last = knownWhole ? 1 : 2;
    for (int factor = reduction.load(std::memory_order_relaxed); factor >= last; factor /= 2) {
        const QImage grey = knownWhole ? readJpegLuminanceTop(jpeg, factor, symbolRows) : readJpegLuminance(jpeg, factor);
        if (grey.isNull())
            break;
        if (quickReadMatches(grey, factor, symbolArea, expected)) {
            lowerReduction(reduction, factor);
            return {};
        }
    }

    const QImage grey = readJpegLuminance(jpeg);
    if (grey.isNull())
        return unreadable(notAPicture);
    if (areaReadMatches(grey, symbolArea, expected)) {
        lowerReduction(reduction, 1);
        return {};
    }
    const QrReading reading = decodeQr(grey);
    if (!reading.found)
        return unreadable(UiText::tr("读不出其中的二维码"));
    if (reading.bytes != expected) {
        LabelExportFailure failure;
        failure.kind = LabelExportFailure::Mismatch;
        failure.read = reading.bytes;
        return failure;
    }
    lowerReduction(reduction, 1);
    return {};
}

} // namespace

QString LabelExportFailure::message() const
{
    switch (kind) {
    case None:
        return QString();
    case WriteFailed:
        return UiText::tr("无法保存图片文件“%1”:%2。").arg(path, reason);
    case Unreadable:
        return UiText::tr("图片文件“%1”有误:%2。二维码应为“%3”。").arg(path, reason, shownText(expected));
    case Mismatch:
        return UiText::tr("图片文件“%1”中的二维码内容不对:应为“%2”,读出的是“%3”。")
            .arg(path, shownText(expected), shownText(read));
    }
    return QString();
}

QString LabelExportFailure::debugLine() const
{
    QString line = message();
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

LabelExportPool::LabelExportPool(int threads, bool verify)
    : m_verify(verify)
{
    const int count = threads > 0 ? threads : usableCoreCount();
    m_capacity = size_t(pendingPerWorker) * size_t(count);
    m_workers.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        m_workers.emplace_back(&LabelExportPool::work, this);
}

LabelExportPool::~LabelExportPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_jobReady.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
}

bool LabelExportPool::submit(const QImage &image, const QString &path, const QByteArray &expected,
                             qint64 sequence)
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

void LabelExportPool::work()
{
#ifdef Q_OS_LINUX
    // Named, so that a profiler or debugger tells the export workers from the window thread.
    pthread_setname_np(pthread_self(), "label export");
#endif
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_jobReady.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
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

        const LabelExportFailure failure = exportOne(job);

        lock.lock();
        --m_busy;
        if (failure.isFailure())
            record(failure);
        if (m_queue.empty() && m_busy == 0)
            m_allDone.notify_all();
    }
}

LabelExportFailure LabelExportPool::exportOne(const Job &job)
{
    QByteArray written;
    LabelExportFailure failure = writePicture(job.paint ? job.paint() : job.image, job.path, &written);
    if (!failure.isFailure()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_written;
        }
        if (m_writtenHook)
            m_writtenHook(job.path, job.sequence);
        if (m_verify)
            failure = checkPicture(job.path, job.expected, m_symbolArea, written, m_readBackReduction);
    }
    if (failure.isFailure()) {
        failure.path = job.path;
        failure.sequence = job.sequence;
        failure.expected = job.expected;
    }
    return failure;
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
