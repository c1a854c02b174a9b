/*
 * Lists a folder's hidden part files once, takes the process id out of each name and deletes the
 * file only when processRuns says that process is gone.
 */
#include "pictures/partleftovers.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool processRuns(qint64 pid)
{
    // To kill, zero and negative ids mean process groups, not one process.
    if (pid <= 0)
        return false;
#ifdef Q_OS_UNIX
    // Signal 0 checks without sending: EPERM still means that the process is there.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#elif defined(Q_OS_WIN)
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    // A process that has ended may still open; its handle is signalled, so only a running one
    // times out.
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
#else
    return true; // unknown: keep the file
#endif
}

int removeLeftoverParts(const QString &folder)
{
    // For .a.jpg.412-3.part the capture is 412.
    static const QRegularExpression partName(QStringLiteral("^\\..+\\.(\\d+)-\\d+\\.part$"));
    QDir dir(folder);
    const QStringList candidates =
        dir.entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QString &name : candidates) {
        const QRegularExpressionMatch match = partName.match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 pid = match.captured(1).toLongLong(&ok);
        // An id too large for qint64 clears ok, and its file stays.
        if (!ok || processRuns(pid))
            continue;
        if (dir.remove(name))
            ++removed;
    }
    return removed;
}
