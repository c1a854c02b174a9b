#include "registry/batchreservations.h"

#include "registry/batchqueries.h"
#include "registry/recordrows.h"
#include "registry/registryconnection.h"
#include "registry/registrylocation.h"

#include <QDateTime>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// PostgreSQL's SQLSTATE for a row that the exclusion constraint refused: another station
// recorded overlapping numbers between this one's check and its insert.
const QString kExclusionViolation = QStringLiteral("23P01");

} // namespace

NewBatch NewBatch::of(const BatchSettings &settings, const QString &outputFolder)
{
    NewBatch batch;
    batch.family = BatchFamily::of(settings);
    const BatchComposer composer(settings);
    batch.firstDevice = composer.firstDevice();
    batch.deviceCount = qMax(0, composer.endDevice() - composer.firstDevice());
    batch.portCount = settings.portCount;
    // Absolute, whatever folder the program was started in: the record is read on other
    // stations and long after.
    batch.outputFolder = outputFolder.isEmpty() ? outputFolder : QDir::cleanPath(QDir(outputFolder).absolutePath());
    batch.errorCorrection = settings.errorCorrection;
    return batch;
}

QString stationHostName()
{
    return stationNameInUse(QString());
}

QString stationUser()
{
#ifdef Q_OS_UNIX
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
#endif
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user;
}

namespace {

// Why the batch cannot be recorded whatever the registry holds; empty when it can.
QString refusalOf(const NewBatch &batch, const QString &range)
{
    if (batch.firstDevice < 0 || batch.deviceCount < 0) {
        return QStringLiteral("A batch of %1 devices from device %2 cannot be recorded: numbers and counts are not negative.")
            .arg(batch.deviceCount)
            .arg(batch.firstDevice);
    }
    if (batch.reissue && batch.reissueReason.trimmed().isEmpty())
        return QStringLiteral("Re-issuing devices %1 needs the operator's reason; nothing was recorded.").arg(range);
    return QString();
}

// The insert of the batch's record as running, returning its new id. A re-issue is recorded as
// one (with its reason) only when it really overlaps recorded numbers.
void prepareRunningRecord(QSqlQuery *q, const NewBatch &batch, const QString &key, bool reissued)
{
    q->prepare(QStringLiteral(
        "INSERT INTO batches (family, scheme, url_prefix, id_byte, code_separator, vendor_code, first_device,"
        " last_device, port_count, station, os_user, started_at, outcome, output_folder, reissue, reissue_reason,"
        " error_correction) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'running', ?, ?, ?, ?) RETURNING id"));
    const bool tower = batch.family.scheme == CodeFamily::Tower;
    q->addBindValue(key);
    q->addBindValue(batch.family.schemeName());
    q->addBindValue(batch.family.urlPrefix);
    q->addBindValue(tower ? QVariant(QVariant::Int) : QVariant(batch.family.idByte));
    q->addBindValue(tower ? QString(QLatin1String("")) : batch.family.separator);
    q->addBindValue(tower ? batch.family.vendorCode : QString(QLatin1String("")));
    q->addBindValue(batch.firstDevice);
    q->addBindValue(batch.firstDevice + batch.deviceCount - 1);
    q->addBindValue(batch.portCount);
    q->addBindValue(batch.station.isEmpty() ? stationHostName() : batch.station);
    q->addBindValue(batch.osUser.isEmpty() ? stationUser() : batch.osUser);
    q->addBindValue(timeText(QDateTime::currentDateTimeUtc()));
    q->addBindValue(batch.outputFolder);
    q->addBindValue(reissued ? 1 : 0);
    q->addBindValue(reissued ? QVariant(batch.reissueReason) : QVariant(QVariant::String));
    q->addBindValue(errorCorrectionLetter(batch.errorCorrection));
}

} // namespace

Reservation reserveBatch(RegistryConnection &connection, const NewBatch &batch)
{
    Reservation result;
    const qint64 last = batch.firstDevice + batch.deviceCount - 1;
    const QString range = QStringLiteral("%1-%2").arg(batch.firstDevice).arg(last);
    result.error = refusalOf(batch, range);
    if (!result.error.isEmpty())
        return result;

    const QString key = batch.family.key();
    QString reason;
    const auto abandon = [&](const QString &what) {
        connection.rollback();
        result.status = Reservation::Status::Error;
        result.error = QStringLiteral("%1 could not record devices %2: %3 (%4).").arg(connection.where(), range, what, reason);
        return result;
    };

    if (!connection.begin(&reason))
        return abandon(QStringLiteral("no transaction could be started"));
    if (!readOverlaps(connection, key, batch.firstDevice, last, &result.conflicts, &reason))
        return abandon(QStringLiteral("the recorded numbers could not be read"));
    if (!result.conflicts.isEmpty() && !batch.reissue) {
        connection.rollback();
        result.status = Reservation::Status::Conflict;
        return result;
    }

    const bool reissued = batch.reissue && !result.conflicts.isEmpty();
    QSqlQuery q(connection.database());
    prepareRunningRecord(&q, batch, key, reissued);
    if (!q.exec()) {
        const QSqlError sqlError = q.lastError();
        reason = sqlReason(sqlError);
        if (connection.isPostgres() && sqlError.nativeErrorCode() == kExclusionViolation) {
            // Another station won the same numbers a moment ago; tell who.
            connection.rollback();
            if (!readOverlaps(connection, key, batch.firstDevice, last, &result.conflicts, &reason)) {
                result.status = Reservation::Status::Error;
                result.error = QStringLiteral("%1: devices %2 were just recorded by another station, whose record could not be read (%3).")
                                   .arg(connection.where(), range, reason);
                return result;
            }
            result.status = Reservation::Status::Conflict;
            return result;
        }
        return abandon(QStringLiteral("the record could not be written"));
    }
    if (!q.next()) {
        reason = sqlReason(q.lastError());
        return abandon(QStringLiteral("the new record's number was not returned"));
    }
    const qint64 id = q.value(0).toLongLong();
    q.finish();
    if (!connection.exec(QStringLiteral("COMMIT"), &reason))
        return abandon(QStringLiteral("the record could not be committed"));
    result.status = Reservation::Status::Reserved;
    result.id = id;
    if (!reissued)
        result.conflicts.clear();
    return result;
}

bool finishBatch(RegistryConnection &connection, qint64 id, RecordOutcome outcome, qint64 lastDeviceWritten,
                 QString *error)
{
    const auto fail = [error](const QString &message) {
        *error = message;
        return false;
    };
    const QString what = QStringLiteral("the end of batch record %1").arg(id);
    if (!connection.isOpen())
        return fail(QStringLiteral("The batch registry is not open; %1 was not recorded.").arg(what));
    if (outcome == RecordOutcome::Running)
        return fail(QStringLiteral("%1 was not recorded: a batch cannot end as running.").arg(what));

    QString reason;
    const auto abandon = [&](const QString &why) {
        connection.rollback();
        return fail(QStringLiteral("%1 could not record %2: %3 (%4).").arg(connection.where(), what, why, reason));
    };
    if (!connection.begin(&reason))
        return abandon(QStringLiteral("no transaction could be started"));

    qint64 first = 0;
    qint64 last = 0;
    QString current;
    {
        QSqlQuery q(connection.database());
        q.prepare(QStringLiteral("SELECT first_device, last_device, outcome FROM batches WHERE id = ?"));
        q.addBindValue(id);
        if (!q.exec()) {
            reason = sqlReason(q.lastError());
            return abandon(QStringLiteral("the record could not be read"));
        }
        if (!q.next()) {
            connection.rollback();
            return fail(QStringLiteral("%1 has no batch record %2; its end was not recorded.").arg(connection.where()).arg(id));
        }
        first = q.value(0).toLongLong();
        last = q.value(1).toLongLong();
        current = q.value(2).toString();
    }
    if (current != outcomeName(RecordOutcome::Running)) {
        connection.rollback();
        return fail(QStringLiteral("%1: batch record %2 has already ended (%3); its end was not recorded again.")
                        .arg(connection.where())
                        .arg(id)
                        .arg(current));
    }
    if (lastDeviceWritten < first - 1 || lastDeviceWritten > last) {
        connection.rollback();
        return fail(QStringLiteral("%1: batch record %2 holds devices %3-%4, so device %5 cannot be its last written one; its end was not recorded.")
                        .arg(connection.where())
                        .arg(id)
                        .arg(first)
                        .arg(last)
                        .arg(lastDeviceWritten));
    }
    {
        QSqlQuery q(connection.database());
        q.prepare(QStringLiteral("UPDATE batches SET outcome = ?, last_device = ?, ended_at = ? WHERE id = ?"));
        q.addBindValue(outcomeName(outcome));
        q.addBindValue(lastDeviceWritten);
        q.addBindValue(timeText(QDateTime::currentDateTimeUtc()));
        q.addBindValue(id);
        if (!q.exec()) {
            reason = sqlReason(q.lastError());
            return abandon(QStringLiteral("the record could not be updated"));
        }
    }
    if (!connection.exec(QStringLiteral("COMMIT"), &reason))
        return abandon(QStringLiteral("the update could not be committed"));
    return true;
}
