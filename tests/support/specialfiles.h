#pragma once

// Real file-system conditions for tests that run as root, where permission bits stop no write:
// a small tmpfs of its own, device nodes, named pipes and sockets. Linux only; each says why
// when the machine does not allow it, so that the test can skip with that reason.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace specialfiles {

inline QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A tmpfs of `bytes` mounted on the existing folder `folder`, in a mount namespace private to
// this process (nothing outside the test sees it); unmounted when it goes. Call before the test
// starts threads of its own: the namespace is left by the whole process.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qint64 bytes)
        : m_folder(QFile::encodeName(folder))
    {
        if (::unshare(CLONE_NEWNS) != 0) {
            m_error = QStringLiteral("no private mount namespace: ") + systemError();
            return;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            m_error = QStringLiteral("mounts not private: ") + systemError();
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("zentavo-test", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            m_error = QStringLiteral("no tmpfs: ") + systemError();
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_error;
};

// Makes a named pipe, a character device like /dev/full (1, 7) or a socket at `path`; returns
// an empty string, or why not.
inline QString makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0 ? QString() : systemError();
}

// A character device like /dev/null (1, 3): every write to it succeeds, so only its kind tells it
// from a file.
inline QString makeNullDevice(const QString &path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? QString() : systemError();
}

// The device numbers of the node at `path`, or 0.
inline quint64 deviceNumbers(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return quint64(st.st_rdev);
}

inline QString makeFullDevice(const QString &path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0 ? QString() : systemError();
}

// The socket stays bound (its file stays) while the returned descriptor is open.
inline QString makeSocket(const QString &path, int *fd)
{
    *fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (*fd < 0)
        return systemError();
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof address.sun_path)
        return QStringLiteral("socket path too long");
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::bind(*fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return systemError();
    return QString();
}

// The type bits of what is at `path` without following a link (S_IFREG, S_IFIFO, ...), or 0.
inline unsigned fileType(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return unsigned(st.st_mode & S_IFMT);
}

} // namespace specialfiles
