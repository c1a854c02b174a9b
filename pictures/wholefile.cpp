#include "pictures/wholefile.h"

#include "generation/outputfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include "pictures/replacefile_win.h"

#include <QDir>
#endif

namespace {

WholeFileWrite failure(WholeFileWrite::Step step, const QString &systemError)
{
    WholeFileWrite result;
    result.failedAt = step;
    result.systemError = systemError;
    return result;
}

WholeFileWrite failure(WholeFileWrite::Step step, int error)
{
    return failure(step, qt_error_string(error));
}

// The file a write to `path` puts its content in: `path`, or where its symbolic links lead; empty,
// with *refused set, when a folder, device, pipe or socket is there (it is left alone).
QString fileBehind(const QString &path, WholeFileWrite *refused)
{
    const OutputPlace place = findOutputPlace(path);
    if (place.takesAFile())
        return place.file;
    *refused =
        failure(WholeFileWrite::Replace,
                place.kind == OutputPlace::Folder ? qt_error_string(EISDIR) : QStringLiteral("not a regular file"));
    return QString();
}

// A name beside `path` that no other file has: hidden, and unique per process and write.
QString temporaryNameBeside(const QString &path)
{
    static std::atomic<quint64> serial{0};
    const QFileInfo target(path);
    return target.absolutePath() + QLatin1String("/.") + target.fileName()
        + QStringLiteral(".%1-%2.part").arg(QCoreApplication::applicationPid()).arg(++serial);
}

#ifdef Q_OS_WIN
// A path with native separators as the Windows calls take it: valid while `native` lives.
const wchar_t *wide(const QString &native)
{
    return reinterpret_cast<const wchar_t *>(native.utf16());
}
#endif

// Moves the finished temporary file over `to`, replacing a file of that name in one step.
bool renameOver(const QString &from, const QString &to, QString *systemError)
{
#ifdef Q_OS_UNIX
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *systemError = qt_error_string(errno);
    return false;
#elif defined(Q_OS_WIN)
    // The older file stays until the new one has replaced it in one step.
    const QString nativeFrom = QDir::toNativeSeparators(from);
    const QString nativeTo = QDir::toNativeSeparators(to);
    const unsigned long error = replaceFileWin(wide(nativeFrom), wide(nativeTo));
    if (error == 0)
        return true;
    *systemError = qt_error_string(int(error));
    return false;
#else
#error "no way to replace a file in one step on this platform"
#endif
}

// Puts the finished file `temporary` under its name `path`; when that fails, the temporary file
// goes, and the older file of that name stays as it was.
WholeFileWrite moveIntoPlace(const QString &temporary, const QString &path)
{
    QString systemError;
    if (renameOver(temporary, path, &systemError))
        return {};
    QFile::remove(temporary);
    return failure(WholeFileWrite::Replace, systemError);
}

} // namespace

WholeFileWrite writeWholeFileThroughTemporaryName(const QString &given, const QByteArray &bytes)
{
    WholeFileWrite refused;
    const QString path = fileBehind(given, &refused);
    if (path.isEmpty())
        return refused;
    const QString temporary = temporaryNameBeside(path);
    // Unbuffered: the whole file goes to the system in one write.
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return failure(WholeFileWrite::Create, file.errorString());
    const bool written = file.write(bytes) == bytes.size();
    file.close(); // a full disk may show only here
    if (!written || file.error() != QFileDevice::NoError) {
        const QString systemError = file.errorString();
        file.remove();
        return failure(WholeFileWrite::Write, systemError);
    }
    return moveIntoPlace(temporary, path);
}

namespace {

#ifdef Q_OS_LINUX

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *next = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// Has the system start writing the file's data to the disk now, without waiting for it: the
// batch's one sync at its end then finds little left to write. Nothing to report: that sync
// says whether the data got there.
void startWriteBack(int fd)
{
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

// Gives the nameless file `fd` the name `to`; fails with EEXIST where a file of that name is.
bool linkNameless(int fd, const QByteArray &to)
{
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, self, AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0;
}

enum class Nameless { Written, Failed, Unavailable };

// Writes through a nameless file; Unavailable where the file system or /proc does not allow it,
// before anything is put anywhere, so that the caller can take the temporary name instead.
Nameless throughNamelessFile(const QString &path, const QByteArray &bytes, WholeFileWrite *result)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return Nameless::Unavailable; // the temporary name's way then says what is wrong, if anything

    // Until it is linked, the file vanishes with its descriptor, whatever goes wrong.
    if (!writeAll(fd, bytes)) {
        *result = failure(WholeFileWrite::Write, errno);
        ::close(fd);
        return Nameless::Failed;
    }
    startWriteBack(fd);
    const QByteArray target = QFile::encodeName(path);
    if (linkNameless(fd, target)) {
        ::close(fd);
        return Nameless::Written;
    }
    if (errno != EEXIST) {
        ::close(fd);
        return Nameless::Unavailable;
    }

    // Something of that name is there: an earlier batch's picture, which the finished file
    // replaces in one step through a temporary name; a symbolic link, whose file gets it; or
    // something else, which is left alone.
    const QString file = fileBehind(path, result);
    if (file.isEmpty()) {
        ::close(fd);
        return Nameless::Failed;
    }
    // A nameless file can be linked only into its own folder's file system: a link elsewhere
    // takes the temporary name's way, beside the file it leads to.
    if (QFileInfo(file).absolutePath() != QFileInfo(path).absolutePath()) {
        ::close(fd);
        return Nameless::Unavailable;
    }
    const QString temporary = temporaryNameBeside(file);
    if (!linkNameless(fd, QFile::encodeName(temporary))) {
        *result = failure(WholeFileWrite::Replace, errno);
        ::close(fd);
        return Nameless::Failed;
    }
    ::close(fd);
    *result = moveIntoPlace(temporary, file);
    return result->isDone() ? Nameless::Written : Nameless::Failed;
}

#endif

} // namespace

WholeFileWrite writeWholeFile(const QString &path, const QByteArray &bytes)
{
#ifdef Q_OS_LINUX
    WholeFileWrite result;
    if (throughNamelessFile(path, bytes, &result) != Nameless::Unavailable)
        return result;
#endif
    return writeWholeFileThroughTemporaryName(path, bytes);
}

void PictureSync::add(const QString &path)
{
    if (m_folder.isEmpty())
        m_folder = QFileInfo(path).absolutePath();
#ifdef Q_OS_WIN
    m_files << path;
#endif
}

QString PictureSync::sync() const
{
    if (m_folder.isEmpty())
        return QString();
#if defined(Q_OS_LINUX)
    const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    const int synced = ::syncfs(fd);
    const int error = errno;
    ::close(fd);
    return synced == 0 ? QString() : qt_error_string(error);
#elif defined(Q_OS_WIN)
    for (const QString &file : m_files) {
        // A file the batch failed to put in place is not there to flush; the batch says so itself.
        if (!QFile::exists(file))
            continue;
        const QString native = QDir::toNativeSeparators(file);
        const unsigned long error = flushFileWin(wide(native));
        if (error != 0)
            return QStringLiteral("%1: %2").arg(native, qt_error_string(int(error)));
    }
    return QString();
#else
    ::sync();
    return QString();
#endif
}
