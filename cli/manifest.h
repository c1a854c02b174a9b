#pragma once

#include "generation/batchsettings.h"
#include "generation/codelistfile.h"
#include "generation/outputfile.h"
#include "labels/labeloptions.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <vector>

// The pictures of a batch that reached their file, by their place in the batch; filled from the
// export workers' threads.
class WrittenPictures
{
public:
    void add(qint64 sequence);
    bool contains(qint64 sequence) const;
    // One past the highest place written; 0 when none was.
    qint64 end() const;

private:
    mutable std::mutex m_mutex;
    std::vector<bool> m_written;
};

// The manifest of a batch: a CSV file (RFC 4180: comma-separated, CRLF line ends, fields with a
// comma, quote or line break quoted) with a header and one row per written picture, in batch
// order. It appears whole at the end or not at all.
class ManifestOutput
{
public:
    explicit ManifestOutput(const QString &path);

    // Before the batch: false, with the reason, when the file cannot be written.
    bool open(QString &error);

    // The rows of every picture in `written`, for the batch of `settings` and `options` whose
    // pictures went under `root`. Size and SHA-256 are those of each file on disk now. A picture
    // is counted as read back unless it is `stopFile` (the picture the batch failed at) or comes
    // after it in the batch: the batch stopped before those were confirmed.
    CodeListWriteResult write(const BatchSettings &settings, const LabelOptions &options, const QString &root,
                              const WrittenPictures &written, const QString &stopFile);

private:
    void put(const QByteArray &bytes);

    OutputFile m_file;
    QByteArray m_chunk;
};
