#include "listoutput.h"

#include "generation/windowtext.h"

#include <cstdio>

namespace {

// Streamed lines go out in pieces of this size.
constexpr int kChunkBytes = 1 << 20;

QString stdoutName()
{
    return QStringLiteral("standard output");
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
            error = WindowText::tr("The file %1 could not be opened: %2").arg(stdoutName(), m_stdout.errorString());
            return false;
        }
        return true;
    }
    // Opened now, so that a list that cannot be written stops the batch before it starts; the
    // save file's copy stays out of the file's place until commit().
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error = WindowText::tr("The file %1 could not be opened: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    return true;
}

void ListOutput::add(const QString &line)
{
    if (m_streaming) {
        if (m_any)
            m_chunk += '\n';
        m_chunk += line.toUtf8();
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
    m_device = m_toStdout ? static_cast<QIODevice *>(&m_stdout) : static_cast<QIODevice *>(&m_file);
    m_chunk = m_kept.toUtf8();
    m_kept.clear();
    m_kept.squeeze();
    writeOut(m_chunk);
}

void ListOutput::writeOut(const QByteArray &bytes)
{
    if (!m_writeFailed && m_device->write(bytes) != bytes.size())
        m_writeFailed = true;
    m_chunk.clear();
}

CodeListWriteResult ListOutput::finish()
{
    if (!m_streaming) {
        if (m_toStdout) {
            m_device = &m_stdout;
            m_chunk = m_kept.toUtf8();
            writeOut(m_chunk);
        } else {
            // The kept list goes through the window's own writer; the copy opened to try the
            // place is dropped.
            m_file.cancelWriting();
            m_file.commit();
            return writeCodeList(m_path, m_kept);
        }
    } else if (!m_chunk.isEmpty()) {
        writeOut(m_chunk);
    }

    if (m_toStdout) {
        if (m_writeFailed || !m_stdout.flush() || std::fflush(stdout) != 0)
            return CodeListWriteResult{false, WindowText::tr("The file %1 could not be written: %2")
                                                  .arg(stdoutName(), m_stdout.errorString())};
        return CodeListWriteResult{true, QString()};
    }
    if (m_writeFailed || !m_file.flush()) {
        const CodeListWriteResult result{false, WindowText::tr("The file %1 could not be written: %2")
                                                    .arg(m_file.fileName(), m_file.errorString())};
        m_file.cancelWriting();
        m_file.commit();
        return result;
    }
    if (!m_file.commit())
        return CodeListWriteResult{false, WindowText::tr("The file %1 could not be written: %2")
                                              .arg(m_file.fileName(), m_file.errorString())};
    return CodeListWriteResult{true, QString()};
}
