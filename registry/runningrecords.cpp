/*
 * Tests recorded process ids against the processes of this machine, stamps running batch records
 * whose process is gone, and lets an operator settle a record with a reason. Stamping sets only
 * interrupted_at and leaves the outcome as running; settling goes through finishBatch, which is
 * given the failed outcome. Database errors come back as text in *error.
 */
#include "registry/runningrecords.h"

#include "registry/batchreservations.h"
#include "registry/recordrows.h"
#include "registry/registryconnection.h"
#include "generation/uitext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

bool zentavoProcessRuns(qint64 processId)
{
    // Zero or a negative id would address process groups in kill() below, not one process.
    if (processId <= 0)
        return false;
    if (processId == QCoreApplication::applicationPid())
        return true;
#ifdef Q_OS_LINUX
    // The program the process runs, as the kernel names it; a process id is soon reused.
    const QFileInfo exe(QStringLiteral("/proc/%1/exe").arg(processId));
    if (!QFileInfo::exists(QStringLiteral("/proc/%1").arg(processId)))
        return false;
    const QString target = exe.symLinkTarget();
    // Another user's process cannot be read; that it exists is all that is known then.
    return target.isEmpty() || QFileInfo(target).fileName().startsWith(QLatin1String("zentavo"));
#elif defined(Q_OS_UNIX)
    // Signal 0 delivers nothing and only tests that the id exists; EPERM means it does, under
    // another user. The program's name isn't compared here, so a reused id counts as running.
    return ::kill(pid_t(processId), 0) == 0 || errno == EPERM;
#else
    return true; // no way to tell: the record stays running
#endif
}

int markInterruptedRecords(RegistryConnection &connection, const QString &hostName, QString *error)
{
    // Ids are collected first, so the SELECT is closed before the updates touch the same table.
    QVector<qint64> gone;
    {
        QSqlQuery q(connection.database());
        q.setForwardOnly(true);
        // A process id means something only on its own host, and rows already stamped keep their
        // first time.
        q.prepare(
            QStringLiteral("SELECT id, process_id FROM batches WHERE outcome = 'running' AND interrupted_at IS NULL"
                           " AND host_name = ? AND process_id IS NOT NULL"));
        q.addBindValue(hostName);
        if (!q.exec()) {
            *error = sqlReason(q.lastError());
            return -1;
        }
        while (q.next()) {
            if (!zentavoProcessRuns(q.value(1).toLongLong()))
                gone.append(q.value(0).toLongLong());
        }
    }
    const QString now = timeText(QDateTime::currentDateTimeUtc());
    for (const qint64 id : qAsConst(gone)) {
        QSqlQuery q(connection.database());
        // The outcome is tested again because the batch may have ended since the SELECT; its row
        // is then left alone.
        q.prepare(QStringLiteral("UPDATE batches SET interrupted_at = ? WHERE id = ? AND outcome = 'running'"));
        q.addBindValue(now);
        q.addBindValue(id);
        if (!q.exec()) {
            *error = sqlReason(q.lastError());
            return -1;
        }
    }
    return gone.size();
}

bool closeRecordByHand(RegistryConnection &connection, qint64 id, qint64 lastDevice, const QString &note,
                       QString *error)
{
    if (note.trimmed().isEmpty()) {
        *error = UiText::tr("手动结束批次记录 %1 时要给出原因，原因随记录保存。").arg(id);
        return false;
    }
    qint64 last = lastDevice;
    // With last_device 120 in the record, -1 becomes 120, while 80 is passed on without this
    // lookup.
    if (last < 0) {
        // All of its devices stay issued: the record's own last device.
        QSqlQuery q(connection.database());
        q.prepare(QStringLiteral("SELECT last_device FROM batches WHERE id = ?"));
        q.addBindValue(id);
        if (!q.exec()) {
            *error = UiText::tr("%1：无法读取批次记录 %2（%3）。")
                         .arg(connection.where())
                         .arg(id)
                         .arg(sqlReason(q.lastError()));
            return false;
        }
        if (!q.next()) {
            *error = UiText::tr("%1 中没有批次记录 %2。").arg(connection.where()).arg(id);
            return false;
        }
        last = q.value(0).toLongLong();
    }
    return finishBatch(connection, id, RecordOutcome::Failed, last, error, note.trimmed());
}
