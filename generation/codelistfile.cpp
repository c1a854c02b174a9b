#include "generation/codelistfile.h"

#include "generation/uitext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

CodeListWriteResult failure(const QString &text, const QSaveFile &file)
{
    CodeListWriteResult result;
    // The system's reasons ("Permission denied") are Qt's texts, translated under QIODevice.
    const QByteArray reason = file.errorString().toUtf8();
    result.message = text
                         .arg(file.fileName())
                         .arg(QCoreApplication::translate("QIODevice", reason.constData()));
    return result;
}

CodeListWriteResult refused(const QString &message)
{
    CodeListWriteResult result;
    result.message = message;
    return result;
}

// What kind of thing other than a regular file is at `path` (after symbolic links), in words for
// the operator; empty when nothing is there or it is a regular file. The save puts a new file in
// place of the old one, which would turn a device, a pipe or a socket into a plain file.
QString notARegularFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return QString();
    if (info.isDir())
        return UiText::tr("文件夹");
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            return UiText::tr("设备");
        if (S_ISFIFO(st.st_mode))
            return UiText::tr("命名管道");
        if (S_ISSOCK(st.st_mode))
            return UiText::tr("套接字");
    }
#endif
    return UiText::tr("特殊文件");
}

// Whether the folder of `file` has no room left for `size` more bytes.
bool diskFull(const QSaveFile &file, qint64 size)
{
    const QStorageInfo storage(QFileInfo(file.fileName()).absolutePath());
    return storage.isValid() && storage.bytesAvailable() < size;
}

CodeListWriteResult writeFailure(const QSaveFile &file, qint64 size)
{
    // A short write leaves the file's error unset ("Unknown error"); a full disk is said as such.
    if (diskFull(file, size))
        return refused(UiText::tr("磁盘已满，文件 %1 未能写入（列表有 %2 字节）。原有文件保持不变。")
                           .arg(file.fileName())
                           .arg(size));
    return failure(UiText::tr("The file %1 could not be written: %2"), file);
}

} // namespace

CodeListWriteResult writeCodeList(QSaveFile &file, const QString &text)
{
    const QString kind = notARegularFile(file.fileName());
    if (!kind.isEmpty())
        return refused(UiText::tr("%1 是%2，不是普通文件：列表不能保存到这里，请另选一个文件名。")
                           .arg(file.fileName(), kind));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return failure(UiText::tr("The file %1 could not be opened: %2"), file);

    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const CodeListWriteResult result = writeFailure(file, bytes.size());
        // Drop the half-written copy; the chosen file has not been touched.
        file.cancelWriting();
        file.commit();
        return result;
    }
    // commit() closes the copy and only then puts it in place of the chosen file.
    if (!file.commit())
        return writeFailure(file, bytes.size());
    return CodeListWriteResult{true, QString()};
}

CodeListWriteResult writeCodeList(const QString &path, const QString &text)
{
    QSaveFile file(path);
    return writeCodeList(file, text);
}

QString suggestedCodeListPath(const QDateTime &when)
{
    return QStringLiteral("./") + when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))
           + QStringLiteral(".txt");
}
