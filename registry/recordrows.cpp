/*
 * Turns a row of the batches table into a BatchRecord and moments into sortable text and back.
 * recordFrom() reads by position, so its value(0) to value(21) must follow kRecordColumns exactly:
 * a column added in the middle shifts every index after it.
 */
#include "registry/recordrows.h"

#include <QSqlQuery>
#include <QVariant>

const char kRecordColumns[] =
    "id, scheme, url_prefix, id_byte, code_separator, vendor_code, first_device, last_device, port_count, "
    "station, os_user, started_at, ended_at, outcome, output_folder, reissue, reissue_reason, error_correction, "
    "process_id, host_name, interrupted_at, settled_note";

QString timeText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeFromText(const QString &text)
{
    // An empty or NULL column, such as the end of a batch still running, gives an invalid
    // QDateTime, which callers test with isValid().
    if (text.isEmpty())
        return QDateTime();
    // The spec is set without shifting the clock time, so the result is marked UTC whatever suffix
    // the text had.
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    time.setTimeSpec(Qt::UTC);
    return time;
}

BatchRecord recordFrom(const QSqlQuery &q)
{
    BatchRecord r;
    r.id = q.value(0).toLongLong();
    BatchFamily::schemeFromName(q.value(1).toString(), &r.family.scheme);
    r.family.urlPrefix = q.value(2).toString();
    // NULL is stored for families without an id byte and is read as 0.
    r.family.idByte = q.value(3).isNull() ? 0 : q.value(3).toInt();
    r.family.separator = q.value(4).toString();
    r.family.vendorCode = q.value(5).toString();
    r.firstDevice = q.value(6).toLongLong();
    r.lastDevice = q.value(7).toLongLong();
    r.portCount = q.value(8).toInt();
    r.station = q.value(9).toString();
    r.osUser = q.value(10).toString();
    r.startedAt = timeFromText(q.value(11).toString());
    r.endedAt = timeFromText(q.value(12).toString());
    outcomeFromName(q.value(13).toString(), &r.outcome);
    r.outputFolder = q.value(14).toString();
    r.reissue = q.value(15).toInt() != 0;
    r.reissueReason = q.value(16).toString();
    errorCorrectionFromLetter(q.value(17).toString(), &r.errorCorrection);
    r.processId = q.value(18).toLongLong();
    r.hostName = q.value(19).toString();
    r.interruptedAt = timeFromText(q.value(20).toString());
    r.settledNote = q.value(21).toString();
    return r;
}
