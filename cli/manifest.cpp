/*
 * Writes the manifest by composing the batch a second time and keeping the labels whose sequence
 * number was noted as written. Each row describes the picture as it now stands on disk, with size
 * and hash read from the file. Rows gather in a chunk that goes into the output file piece by
 * piece, and the commit at the end puts the manifest in place.
 */
#include "cli/manifest.h"

#include "registry/historyformat.h"

#include "generation/batchcomposer.h"
#include "generation/labelnaming.h"
#include "generation/uitext.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

constexpr int kChunkBytes = 1 << 20;

// The labels of a batch in order, each with its place among the batch's pictures.
class LabelWalk : public BatchSink
{
public:
    explicit LabelWalk(std::function<void(const LabelCall &, qint64)> each)
        : m_each(std::move(each))
    {
    }
    // Each label takes a number, written or not; the numbers passed to WrittenPictures::add() must
    // count the same way, or rows would go to the wrong pictures.
    void label(const LabelCall &call) override { m_each(call, m_sequence++); }
    void listLine(const QString &) override {}
    qint64 sequence() const { return m_sequence; }

private:
    std::function<void(const LabelCall &, qint64)> m_each;
    qint64 m_sequence = 0;
};

} // namespace

void WrittenPictures::add(qint64 sequence)
{
    if (sequence < 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Pictures may be noted out of order: 5 coming first makes six entries, with 0 to 4 still
    // false.
    if (size_t(sequence) >= m_written.size())
        m_written.resize(size_t(sequence) + 1);
    m_written[size_t(sequence)] = true;
}

bool WrittenPictures::contains(qint64 sequence) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return sequence >= 0 && size_t(sequence) < m_written.size() && m_written[size_t(sequence)];
}

// One past the highest number noted, not a count of pictures, since there may be gaps.
qint64 WrittenPictures::end() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return qint64(m_written.size());
}

ManifestOutput::ManifestOutput(const QString &path)
    : m_file(path)
{
}

bool ManifestOutput::open(QString &error)
{
    error = m_file.open();
    return error.isEmpty();
}

void ManifestOutput::put(const QByteArray &bytes)
{
    m_chunk += bytes;
    if (m_chunk.size() >= kChunkBytes) {
        m_file.write(m_chunk);
        m_chunk.clear();
    }
}

CodeListWriteResult ManifestOutput::write(const BatchSettings &settings, const LabelOptions &options,
                                          const QString &root, const WrittenPictures &written, const QString &stopFile)
{
    // The level last, so that the columns before it keep their places for the scripts that read them.
    put("code,number,port,path,size,sha256,read_back,ecc\r\n");
    const QByteArray level = errorCorrectionLetter(settings.errorCorrection).toUtf8();

    const BatchComposer composer(settings);
    const qint64 end = written.end();
    bool pastStop = false;
    QString unreadable;
    LabelWalk walk([&](const LabelCall &call, qint64 sequence) {
        const bool suffixOn = call.kind == LabelKind::Decimal ? options.decimalSuffix : options.hexSuffix;
        const LabelTexts texts = labelTexts(call.kind, call.number, call.port, suffixOn, root);
        // Tested before the check for written pictures, so that the stop file marks itself and the
        // labels after it even when it has no row of its own.
        if (!stopFile.isEmpty() && texts.filePath == stopFile)
            pastStop = true;
        // The callback cannot end the walk, so after the first unreadable file it passes over the
        // remaining labels.
        if (!written.contains(sequence) || !unreadable.isEmpty())
            return;
        QFile file(texts.filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            unreadable = UiText::tr("The file %1 could not be opened: %2").arg(texts.filePath, file.errorString());
            return;
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        QByteArray row;
        row += csvField(call.code).toUtf8() + ',';
        row += csvField(texts.borderlessNumber).toUtf8() + ',';
        row += csvField(texts.portText).toUtf8() + ',';
        // Counts on the path being root, one separator and the rest: with root "/out",
        // "/out/a/1.png" gives "a/1.png".
        row += csvField(texts.filePath.mid(root.size() + 1)).toUtf8() + ',';
        row += QByteArray::number(file.size()) + ',';
        row += hash.result().toHex() + ',';
        row += pastStop ? "no" : "yes";
        row += ',' + level + "\r\n";
        put(row);
    });
    // Whole devices are composed, so the walk may run past end; contains() turns those labels
    // away. With no picture noted, end is 0 and only the header is written.
    for (int n = composer.firstDevice(); n < composer.endDevice() && walk.sequence() < end; ++n)
        composer.composeDevice(n, walk);

    if (!unreadable.isEmpty()) {
        m_file.cancel();
        return CodeListWriteResult{false, unreadable};
    }
    // The rest that never reached kChunkBytes has to go out before the commit.
    m_file.write(m_chunk);
    m_chunk.clear();
    // A failed write is told by the commit, which drops the copy: the file is as it was.
    const QString failure = m_file.commit();
    return CodeListWriteResult{failure.isEmpty(), failure};
}
