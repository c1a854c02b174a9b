#include "registry/registryfailover.h"

#include "registry/registryconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString waitText(const RegistryConnection &connection)
{
    return failoverWaitMs(connection) > 0 ? QStringLiteral("within %1 s").arg(failoverWaitMs(connection) / 1000)
                                          : QStringLiteral("on a second try");
}

} // namespace

int failoverWaitMs(const RegistryConnection &connection)
{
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
            QStringLiteral(" No server of the registry took writes again %1 (%2); the batch was not started.")
                .arg(waitText(connection), reason);
        return first;
    }
    qint64 firstDevice = 0;
    const qint64 id = findReservation(connection, batch, &reason, &firstDevice);
    if (id < 0) {
        first.error +=
            QStringLiteral(" Connected again, the registry could not be read (%1); the batch was not started.")
                .arg(reason);
        return first;
    }
    if (id > 0) {
        Reservation kept;
        kept.status = Reservation::Status::Reserved;
        kept.id = id;
        kept.firstDevice = firstDevice;
        return kept;
    }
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
        QStringLiteral(" The record still says batch %1 is running, so all of its devices stay issued;"
                       " the registry's administrator can end it once the server is back.")
            .arg(id);
    QString reason;
    if (!connection.reconnect(failoverWaitMs(connection), &reason)) {
        *error +=
            QStringLiteral(" No server of the registry took writes again %1 (%2).").arg(waitText(connection), reason)
            + stillIssued;
        return false;
    }
    // The lost attempt may have committed: then it is done.
    QSqlQuery q(connection.database());
    q.prepare(QStringLiteral("SELECT outcome, last_device FROM batches WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        *error += QStringLiteral(" Connected again, the record could not be read (%1).").arg(sqlReason(q.lastError()))
            + stillIssued;
        return false;
    }
    if (!q.next()) {
        *error = QStringLiteral(
                     "%1 has no batch record %2 since its server changed: the reservation had not reached the server"
                     " that took over. The devices up to %3 that this batch wrote are NOT recorded as issued;"
                     " tell the registry's administrator before another batch uses them.")
                     .arg(connection.where())
                     .arg(id)
                     .arg(lastDeviceWritten);
        return false;
    }
    if (q.value(0).toString() == outcomeName(outcome) && q.value(1).toLongLong() == lastDeviceWritten)
        return true;
    q.finish();
    return finishBatch(connection, id, outcome, lastDeviceWritten, error);
}
