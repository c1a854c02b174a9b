/*
 * Repeats a reservation or the end of a batch once when the PostgreSQL connection breaks under it.
 * Both functions try the plain call first and step in only when it failed and lost() is true;
 * other failures go back to the caller as they are. After reconnecting they read the registry
 * before writing, since a commit may have succeeded although its answer never arrived.
 */
#include "registry/registryfailover.h"

#include "registry/registryconnection.h"
#include "generation/uitext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString waitText(const RegistryConnection &connection)
{
    // Matches the wait to the message: 30000 ms reads as 30 seconds, and 0 as the second attempt.
    return failoverWaitMs(connection) > 0 ? UiText::tr("在 %1 秒内").arg(failoverWaitMs(connection) / 1000)
                                          : UiText::tr("第二次尝试时");
}

} // namespace

int failoverWaitMs(const RegistryConnection &connection)
{
    // libpq separates several hosts by commas, so "a,b" gives 30000 ms and "a" gives 0, which is a
    // single immediate attempt.
    return connection.location().host.contains(QLatin1Char(',')) ? kFailoverWaitMs : 0;
}

Reservation reserveAcrossFailover(RegistryConnection &connection, const NewBatch &given)
{
    // The record's own fields are fixed once, so that the retry writes, and looks for, the
    // very record the lost attempt may have committed.
    NewBatch batch = given;
    if (batch.station.isEmpty())
        batch.station = stationHostName();
    if (batch.osUser.isEmpty())
        batch.osUser = stationUser();
    if (!batch.startedAt.isValid())
        batch.startedAt = QDateTime::currentDateTimeUtc();

    Reservation first = reserveBatch(connection, batch);
    if (first.status != Reservation::Status::Error || !connection.lost())
        return first;
    QString reason;
    if (!connection.reconnect(failoverWaitMs(connection), &reason)) {
        first.error +=
            UiText::tr("登记册的服务器%1都没有恢复写入（%2）；批次没有开始。").arg(waitText(connection), reason);
        return first;
    }
    qint64 firstDevice = 0;
    // A negative id means the lookup failed, 0 that no such record exists, and a positive one is
    // the record the lost attempt did commit. Reserving again after a failed lookup could record
    // the batch twice, so that case stops here.
    const qint64 id = findReservation(connection, batch, &reason, &firstDevice);
    if (id < 0) {
        first.error += UiText::tr("重新连接后无法读取登记册（%1）；批次没有开始。").arg(reason);
        return first;
    }
    if (id > 0) {
        Reservation kept;
        kept.status = Reservation::Status::Reserved;
        kept.id = id;
        kept.firstDevice = firstDevice;
        return kept;
    }
    // The lost attempt left nothing behind, so reserving afresh is correct. A second loss is not
    // retried.
    return reserveBatch(connection, batch);
}

bool finishAcrossFailover(RegistryConnection &connection, qint64 id, RecordOutcome outcome, qint64 lastDeviceWritten,
                          QString *error)
{
    if (finishBatch(connection, id, outcome, lastDeviceWritten, error))
        return true;
    if (!connection.lost())
        return false;
    const QString stillIssued =
        UiText::tr("登记册中批次 %1 仍显示为进行中，其所有设备仍算已发放；服务器恢复后，登记册管理员可以结束它。")
            .arg(id);
    QString reason;
    if (!connection.reconnect(failoverWaitMs(connection), &reason)) {
        *error += UiText::tr("登记册的服务器%1都没有恢复写入（%2）。").arg(waitText(connection), reason) + stillIssued;
        return false;
    }
    // The lost attempt may have committed: then it is done.
    QSqlQuery q(connection.database());
    q.prepare(QStringLiteral("SELECT outcome, last_device FROM batches WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        *error += UiText::tr("重新连接后无法读取记录（%1）。").arg(sqlReason(q.lastError())) + stillIssued;
        return false;
    }
    // The new server has no such record, so there is nothing to end. The message replaces the
    // earlier error instead of adding to it.
    if (!q.next()) {
        *error = UiText::tr("服务器切换后，%1 中没有批次记录 %2：预订没有到达接手的服务器。本批次写出的直到 %3 "
                            "的设备没有登记为已发放；请在别的批次使用它们之前告诉登记册管理员。")
                     .arg(connection.where())
                     .arg(id)
                     .arg(lastDeviceWritten);
        return false;
    }
    // Both the outcome and the last device must match; a record still running, or ended
    // differently, goes to finishBatch() again.
    if (q.value(0).toString() == outcomeName(outcome) && q.value(1).toLongLong() == lastDeviceWritten)
        return true;
    // Ends the SELECT before finishBatch() uses the same connection.
    q.finish();
    return finishBatch(connection, id, outcome, lastDeviceWritten, error);
}
