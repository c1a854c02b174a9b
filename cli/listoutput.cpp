#include "cli/listoutput.h"

#include "cli/clioutput.h"

#include "generation/uitext.h"

#include <cstdio>

namespace {

// Streamed lines go out in pieces of this size.
constexpr int kChunkBytes = 1 << 20;

QString stdoutName()
{
    return UiText::tr("标准输出");
}

} // namespace

ListOutput::ListOutput(const QString &path)
    : m_path(path)
    , m_toStdout(path == QLatin1String("-"))
    , m_file(path)
{
}

bool ListOutput::open(QString &error)
{
    if (m_toStdout) {
        if (!m_stdout.open(stdout, QIODevice::WriteOnly)) {
            error = UiText::tr("The file %1 could not be opened: %2").arg(stdoutName(), m_stdout.errorString());
            return false;
        }
        return true;
    }
    // Opened now, so that a list that cannot be written stops the batch before it starts; the
    // copy stays out of the file's place until the end.
    error = m_file.open(QIODevice::Text);
    return error.isEmpty();
}

void ListOutput::add(const QString &line)
{
    ++m_lines;
    if (m_streaming) {
        if (m_any) {
            m_chunk += '\n';
            ++m_streamBytes;
        }
        m_starts.emplace_back(m_lines - 1, m_streamBytes);
        if (m_starts.size() > size_t(kRememberedStarts))
            m_starts.pop_front();
        const QByteArray bytes = line.toUtf8();
        m_chunk += bytes;
        m_streamBytes += bytes.size();
        m_any = true;
        if (m_chunk.size() >= kChunkBytes)
            writeOut(m_chunk);
        return;
    }
    if (m_any)
        m_kept += QLatin1Char('\n');
    m_kept += line;
    m_any = true;
    if (m_kept.size() > kKeptChars)
        startStreaming();
}

void ListOutput::startStreaming()
{
    m_streaming = true;
    m_chunk = m_kept.toUtf8();
    m_streamBytes = m_chunk.size();
    m_kept.clear();
    m_kept.squeeze();
    writeOut(m_chunk);
}

void ListOutput::dropLinesFrom(qint64 keptLines)
{
    if (keptLines >= m_lines)
        return;
    if (!m_streaming) {
        // The kept text: its first keptLines lines, without the line end after the last.
        int cut = 0;
        for (qint64 line = 0; line < keptLines; ++line)
            cut = m_kept.indexOf(QLatin1Char('\n'), cut) + 1;
        m_kept.truncate(keptLines == 0 ? 0 : cut - 1);
        m_lines = keptLines;
        m_any = keptLines > 0;
        return;
    }
    qint64 offset = -1;
    for (const auto &start : m_starts) {
        if (start.first == keptLines) {
            // The line end before the first dropped line goes too.
            offset = keptLines == 0 ? 0 : start.second - 1;
            break;
        }
    }
    const qint64 written = m_streamBytes - m_chunk.size();
    if (offset >= written) {
        m_chunk.truncate(int(offset - written));
    } else if (offset >= 0 && !m_toStdout) {
        m_chunk.clear();
        if (!m_file.truncate(offset))
            m_writeFailed = true;
    } else {
        m_cutError = UiText::tr("列表第 %1 行以后的行已经写出，无法收回").arg(keptLines);
        return;
    }
    m_streamBytes = offset;
    m_lines = keptLines;
    m_any = keptLines > 0;
    while (!m_starts.empty() && m_starts.back().first >= keptLines)
        m_starts.pop_back();
}

void ListOutput::writeOut(const QByteArray &bytes)
{
    if (!m_writeFailed) {
        if (m_toStdout)
            m_writeFailed = m_stdout.write(bytes) != bytes.size();
        else
            m_writeFailed = !m_file.write(bytes);
    }
    m_chunk.clear();
}

CodeListWriteResult ListOutput::finish()
{
    if (!m_streaming) {
        if (m_toStdout) {
            m_chunk = m_kept.toUtf8();
            writeOut(m_chunk);
        } else {
            // The kept list goes through the window's own writer; the copy opened to try the
            // place is dropped.
            m_file.cancel();
            return writeCodeList(m_path, m_kept);
        }
    } else if (!m_chunk.isEmpty()) {
        writeOut(m_chunk);
    }

    if (!m_cutError.isEmpty())
        return CodeListWriteResult{false, m_cutError};
    if (m_toStdout) {
        if (m_writeFailed || !m_stdout.flush() || std::fflush(stdout) != 0)
            return CodeListWriteResult{
                false, UiText::tr("The file %1 could not be written: %2").arg(stdoutName(), m_stdout.errorString())};
        return CodeListWriteResult{true, QString()};
    }
    // A failed write is told by the commit, which drops the copy: the file is as it was.
    const QString failure = m_file.commit();
    return CodeListWriteResult{failure.isEmpty(), failure};
}
