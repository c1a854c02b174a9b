#include "generation/outputfile.h"

#include "generation/uitext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Links deeper than this are a loop (the system's own limit is 40).
constexpr int kLinkDepth = 40;

// Below this much free room a failed write is the disk being full: a file system hands out whole
// blocks.
constexpr qint64 kSmallestRoom = 4096;

OutputPlace::Kind kindAt(const QString &file)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return OutputPlace::Missing;
    if (S_ISREG(st.st_mode))
        return OutputPlace::Regular;
    if (S_ISDIR(st.st_mode))
        return OutputPlace::Folder;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return OutputPlace::Device;
    if (S_ISFIFO(st.st_mode))
        return OutputPlace::Fifo;
    if (S_ISSOCK(st.st_mode))
        return OutputPlace::Socket;
    return OutputPlace::Other;
#else
    const QFileInfo info(file);
    if (!info.exists())
        return OutputPlace::Missing;
    if (info.isDir())
        return OutputPlace::Folder;
    return info.isFile() ? OutputPlace::Regular : OutputPlace::Other;
#endif
}

QString kindNameOf(OutputPlace::Kind kind)
{
    switch (kind) {
    case OutputPlace::Folder:
        return UiText::tr("文件夹");
    case OutputPlace::Device:
        return UiText::tr("设备");
    case OutputPlace::Fifo:
        return UiText::tr("命名管道");
    case OutputPlace::Socket:
        return UiText::tr("套接字");
    default:
        return UiText::tr("特殊文件");
    }
}

// The system's reasons ("Permission denied") are Qt's texts, translated under QIODevice.
QString systemWords(const QString &systemError)
{
    const QByteArray reason = systemError.toUtf8();
    return QCoreApplication::translate("QIODevice", reason.constData());
}

} // namespace

QString outputPlaceKindName(OutputPlace::Kind kind)
{
    return kindNameOf(kind);
}

OutputPlace findOutputPlace(const QString &path)
{
    OutputPlace place;
    place.file = path;
    QFileInfo info(path);
    int depth = 0;
    while (info.isSymLink()) {
        if (++depth > kLinkDepth) {
            place.kind = OutputPlace::Other; // a loop of links leads to no file
            return place;
        }
        place.file = info.symLinkTarget();
        info.setFile(place.file);
    }
    place.kind = kindAt(place.file);
    return place;
}

QString outputPlaceRefusal(const QString &path, const OutputPlace &place)
{
    if (place.takesAFile())
        return QString();
    return UiText::tr("%1 是%2，不是普通文件：不能写到这里，它保持原样。请另选一个文件名。")
        .arg(path, kindNameOf(place.kind));
}

bool outputDiskFull(const QString &path, qint64 bytes)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return storage.isValid() && storage.bytesAvailable() < std::max(bytes, kSmallestRoom);
}

QString outputWriteFailure(const QString &path, const QString &systemError, qint64 bytesLeftToWrite)
{
    // A short write leaves the file's error unset ("Unknown error"): a full disk is said as such.
    if (outputDiskFull(path, bytesLeftToWrite))
        return UiText::tr("磁盘已满：文件 %1 未能写入。原有文件保持不变。").arg(path);
    return UiText::tr("The file %1 could not be written: %2").arg(path, systemWords(systemError));
}

OutputFile::OutputFile(const QString &path)
    : m_path(path)
    , m_own(new QSaveFile)
    , m_file(m_own.get())
{
}

OutputFile::OutputFile(QSaveFile &file)
    : m_path(file.fileName())
    , m_file(&file)
{
}

OutputFile::~OutputFile()
{
    cancel();
}

QString OutputFile::open(QIODevice::OpenMode mode)
{
    const OutputPlace place = findOutputPlace(m_path);
    const QString refusal = outputPlaceRefusal(m_path, place);
    if (!refusal.isEmpty())
        return refusal;
    // The copy goes beside the file the links lead to, so that it can take that file's place.
    m_file->setFileName(place.file);
    if (!m_file->open(mode | QIODevice::WriteOnly))
        return UiText::tr("The file %1 could not be opened: %2").arg(m_path, systemWords(m_file->errorString()));
    m_size = 0;
    m_writeFailed = false;
    return QString();
}

bool OutputFile::isOpen() const
{
    return m_file->isOpen();
}

QIODevice *OutputFile::device()
{
    return m_file->isOpen() ? m_file : nullptr;
}

bool OutputFile::write(const QByteArray &bytes)
{
    if (m_writeFailed || !m_file->isOpen())
        return false;
    if (m_file->write(bytes) != bytes.size())
        m_writeFailed = true;
    else
        m_size += bytes.size();
    return !m_writeFailed;
}

bool OutputFile::truncate(qint64 size)
{
    if (m_writeFailed || !m_file->isOpen())
        return false;
    if (!m_file->flush() || !m_file->resize(size) || !m_file->seek(size))
        m_writeFailed = true;
    else
        m_size = size;
    return !m_writeFailed;
}

QString OutputFile::failure()
{
    const QString message = outputWriteFailure(m_path, m_file->errorString());
    cancel();
    return message;
}

QString OutputFile::commit()
{
    if (!m_file->isOpen())
        return UiText::tr("The file %1 could not be written: %2").arg(m_path, systemWords(m_file->errorString()));
    // Whatever is still buffered goes to the copy first: a full disk often shows only here.
    if (m_writeFailed || !m_file->flush())
        return failure();
    // commit() closes the copy and only then puts it in place of the file.
    if (!m_file->commit())
        return outputWriteFailure(m_path, m_file->errorString());
    return QString();
}

void OutputFile::cancel()
{
    if (!m_file->isOpen())
        return;
    m_file->cancelWriting();
    m_file->commit(); // drops the copy: a cancelled save file only closes and removes it
}

QString writeOutputFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode)
{
    OutputFile file(path);
    const QString refusal = file.open(mode);
    if (!refusal.isEmpty())
        return refusal;
    file.write(bytes);
    return file.commit();
}
