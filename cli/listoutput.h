#pragma once

#include "generation/codelistfile.h"
#include "generation/outputfile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <deque>
#include <utility>

// The list of a batch as the window's save writes it (UTF-8 without BOM, one line per code text,
// nothing after the last), to a file or to standard output ("-"). A list of ordinary size is
// kept and handed to writeCodeList at the end; one that grows past kKeptChars goes on into the
// save file as the lines come, so that a list of millions of lines is never held whole. Either
// way the file appears whole at the end or not at all.
class ListOutput
{
public:
    // Beyond this many characters the lines are streamed.
    static constexpr int kKeptChars = 4 * 1024 * 1024;

    explicit ListOutput(const QString &path);

    // Makes sure, before the batch, that the file can be written: false, with the reason, when it
    // cannot (nothing is written then).
    bool open(QString &error);
    void add(const QString &line);
    // Keeps only the first `keptLines` lines (a batch that stopped at a failed label drops the
    // lines of the devices it did not write whole). Lines already sent to standard output cannot
    // be taken back: finish() then says so.
    void dropLinesFrom(qint64 keptLines);
    // Writes what was added; the file at the path changes only when it all went in.
    CodeListWriteResult finish();

    bool streamed() const { return m_streaming; }

private:
    void startStreaming();
    void writeOut(const QByteArray &bytes);

    const QString m_path;
    const bool m_toStdout;
    OutputFile m_file;
    QFile m_stdout;
    QString m_kept;
    QByteArray m_chunk;
    bool m_any = false;
    bool m_streaming = false;
    bool m_writeFailed = false;
    qint64 m_lines = 0;       // lines added
    qint64 m_streamBytes = 0; // bytes of the streamed list so far, written or in m_chunk
    // Where the latest lines start in the streamed list: a batch drops only its last few devices'
    // lines, so the starts of the last kRememberedStarts lines are enough.
    static constexpr int kRememberedStarts = 1 << 16;
    std::deque<std::pair<qint64, qint64>> m_starts; // line number, byte offset
    QString m_cutError;
};
