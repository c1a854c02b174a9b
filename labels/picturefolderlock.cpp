/*
 * Guards a picture folder with a lock file kept inside it, which is why take() makes the folder
 * before locking. The lock is released when the object is destroyed, so it must live as long as
 * the batch writes.
 */
#include "labels/picturefolderlock.h"

#include "generation/uitext.h"

#include <QDir>

PictureFolderLock::PictureFolderLock(const QString &pictureFolder)
    : m_folder(QDir::cleanPath(pictureFolder))
    , m_lock(m_folder + QLatin1Char('/') + lockFileName())
{
    // A batch may run for hours: the lock goes stale only with its process, never by age.
    m_lock.setStaleLockTime(0);
}

QString PictureFolderLock::take()
{
    if (!QDir(m_folder).exists() && !QDir().mkpath(m_folder))
        return QString();
    // Zero means one attempt without waiting, so a busy folder is reported at once.
    if (m_lock.tryLock(0))
        return QString();
    // LockFailedError means that someone else holds the lock. Other errors, or a holder whose
    // details cannot be read, get the general message below.
    if (m_lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString program;
        if (m_lock.getLockInfo(&pid, &host, &program)) {
            return UiText::tr("另一个批次正在向图片文件夹“%1”写入图片（进程 %2，主机 %3，程序 %4）。"
                              "两个批次不能同时写入同一个文件夹：请等它结束后再生成。批量生成已停止，未写入任何图片。")
                .arg(m_folder)
                .arg(pid)
                .arg(host.isEmpty() ? UiText::tr("未知") : host)
                .arg(program.isEmpty() ? UiText::tr("未知") : program);
        }
    }
    return UiText::tr("无法锁定图片文件夹“%1”（锁文件“%2”无法创建）。批量生成已停止，未写入任何图片。")
        .arg(m_folder, m_folder + QLatin1Char('/') + lockFileName());
}
