/*
 * Answers three read-only questions about recorded batches: which of them share codes with a
 * planned batch, where the next free start lies, and which match a history filter. Each function
 * first tests that the connection is open and reports failures in the error text of its result,
 * with ok left false. The range check turns the batch into code blocks, collects the ids of
 * batches meeting them and loads those records through readRecords(). The answers are snapshots
 * taken without the reservation lock, so another station may take a free range before it is
 * reserved; the reservation looks again under its own lock.
 */
#include "registry/batchqueries.h"

#include "registry/batchreservations.h"
#include "registry/freestart.h"
#include "registry/issuedcodes.h"
#include "registry/recordrows.h"
#include "registry/registryconnection.h"
#include "generation/uitext.h"

#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

RangeCheck checkRange(RegistryConnection &connection, const NewBatch &batch)
{
    RangeCheck result;
    const QString range = QStringLiteral("%1-%2").arg(batch.firstDevice).arg(batch.lastDevice());
    if (!connection.isOpen()) {
        result.error = UiText::tr("登记册没有打开，无法检查设备 %1。").arg(range);
        return result;
    }
    QString reason;
    // A set, because one recorded batch can meet several blocks and should still be listed once.
    QSet<qint64> ids;
    const QVector<CodeBlock> blocks = codeBlocksOf(batchBlocks(batch.codes(), batch.firstDevice, batch.lastDevice()));
    // If the second read fails partway, conflicts may already hold some records, so callers must
    // look at ok before trusting an empty or short list.
    if (!readBatchesMeeting(connection, blocks, &ids, &reason)
        || !readRecords(connection, ids, &result.conflicts, &reason)) {
        result.error = UiText::tr("%1 无法检查设备 %2：%3。").arg(connection.where(), range, reason);
        return result;
    }
    result.ok = true;
    return result;
}

NextFree findNextFreeStart(RegistryConnection &connection, const NewBatch &batch)
{
    NextFree result;
    if (!connection.isOpen()) {
        result.error = UiText::tr("登记册没有打开，无法查找空闲的开始值。");
        return result;
    }
    // A negative start is raised to 0, so a search asked from -5 begins at 0.
    const qint64 from = qMax<qint64>(0, batch.firstDevice);
    // A batch without devices needs no codes, so its start is free by definition and the registry
    // is not searched.
    if (batch.deviceCount <= 0) {
        result.ok = true;
        result.start = from;
        return result;
    }
    const FreeStart free =
        searchFreeStart(connection, batch.codes(), from, batch.deviceCount, batch.family.lastDistinctDevice());
    // Two different failures: ok is false when the recorded codes could not be read, while found
    // is false when the search worked but no start up to the family's last distinct device has
    // room.
    if (!free.ok) {
        result.error = UiText::tr("%1 无法从 %3 起为 %2 台设备查找空闲的开始值：读不出已登记的编号（%4）。")
                           .arg(connection.where())
                           .arg(batch.deviceCount)
                           .arg(from)
                           .arg(free.error);
        return result;
    }
    if (!free.found) {
        // The copy carries the raised start, so the message names the range that was really
        // searched.
        NewBatch from0 = batch;
        from0.firstDevice = from;
        result.error = noFreeStartText(connection, from0);
        return result;
    }
    result.ok = true;
    result.start = free.start;
    return result;
}

HistoryResult readHistory(RegistryConnection &connection, const HistoryFilter &filter)
{
    HistoryResult result;
    if (!connection.isOpen()) {
        result.error = UiText::tr("登记册没有打开，无法读取其历史。");
        return result;
    }
    // Only fixed conditions go into the text of the query; every value the user typed is bound.
    QStringList conditions;
    // Values are bound by position, so each condition must append its values here in the order of
    // its question marks.
    QVariantList values;
    if (!filter.prefixContains.isEmpty()) {
        QString pattern = filter.prefixContains;
        // The escape character itself is doubled first; done later, it would also double the marks
        // added for % and _. For example a_b! becomes a!_b!! and is matched as literal text.
        pattern.replace(QLatin1Char('!'), QLatin1String("!!"));
        pattern.replace(QLatin1Char('%'), QLatin1String("!%"));
        pattern.replace(QLatin1Char('_'), QLatin1String("!_"));
        conditions << QStringLiteral("url_prefix LIKE ? ESCAPE '!'");
        values << QVariant(QLatin1Char('%') + pattern + QLatin1Char('%'));
    }
    // Device 150 matches a record of 100-199. A record without devices, such as first 100 and last
    // 99, matches no number, since none is both at least 100 and at most 99.
    if (filter.device >= 0) {
        conditions << QStringLiteral("first_device <= ? AND last_device >= ?");
        values << QVariant(filter.device) << QVariant(filter.device);
    }
    if (!filter.station.isEmpty()) {
        conditions << QStringLiteral("station = ?");
        values << QVariant(filter.station);
    }
    if (!filter.osUser.isEmpty()) {
        conditions << QStringLiteral("os_user = ?");
        values << QVariant(filter.osUser);
    }
    if (filter.startedFrom.isValid()) {
        conditions << QStringLiteral("started_at >= ?");
        values << QVariant(timeText(filter.startedFrom));
    }
    // The upper bound is exclusive and the lower one inclusive, so adjoining periods do not both
    // list a batch that started on their common boundary.
    if (filter.startedBefore.isValid()) {
        conditions << QStringLiteral("started_at < ?");
        values << QVariant(timeText(filter.startedBefore));
    }
    QString sql = QStringLiteral("SELECT %1 FROM batches").arg(QString::fromLatin1(kRecordColumns));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The id settles the order of batches with the same start time, which keeps a limited list
    // stable between calls.
    sql += QStringLiteral(" ORDER BY started_at DESC, id DESC");
    // Its value is bound last because LIMIT stands at the end of the statement. Zero or a negative
    // limit reads everything.
    if (filter.limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        values << QVariant(filter.limit);
    }
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &value : values)
        q.addBindValue(value);
    if (!q.exec()) {
        result.error = UiText::tr("%1：无法读取其历史（%2）。").arg(connection.where(), sqlReason(q.lastError()));
        return result;
    }
    while (q.next())
        result.records.append(recordFrom(q));
    result.ok = true;
    return result;
}
