#include "registry/batchqueries.h"

#include "registry/recordrows.h"
#include "registry/registryconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

bool readOverlaps(RegistryConnection &connection, const QString &familyKey, qint64 first, qint64 last,
                  QVector<BatchRecord> *out, QString *error)
{
    out->clear();
    if (last < first)
        return true;
    const QString columns = QString::fromLatin1(kRecordColumns);
    // Records of one family outside re-issues never overlap each other, so those that
    // overlap first..last are the ones starting inside it and at most one starting before
    // it: the nearest. Re-issues may overlap anything and come from their own index. Each
    // look-up is a short index range, whatever the number of records.
    const QString queries[] = {
        QStringLiteral("SELECT %1 FROM batches WHERE family = ? AND first_device >= ? AND first_device <= ?"
                       " AND last_device >= first_device")
            .arg(columns),
        QStringLiteral("SELECT %1 FROM batches WHERE id = (SELECT id FROM batches WHERE family = ? AND reissue = 0"
                       " AND last_device >= first_device AND first_device < ? ORDER BY first_device DESC LIMIT 1)"
                       " AND last_device >= ?")
            .arg(columns),
        QStringLiteral("SELECT %1 FROM batches WHERE family = ? AND reissue = 1 AND first_device < ?"
                       " AND last_device >= ?")
            .arg(columns),
    };
    for (int i = 0; i < 3; ++i) {
        QSqlQuery q(connection.database());
        q.setForwardOnly(true);
        q.prepare(queries[i]);
        q.addBindValue(familyKey);
        if (i == 0) {
            q.addBindValue(first);
            q.addBindValue(last);
        } else {
            q.addBindValue(first);
            q.addBindValue(first);
        }
        if (!q.exec()) {
            *error = sqlReason(q.lastError());
            return false;
        }
        while (q.next())
            out->append(recordFrom(q));
    }
    std::sort(out->begin(), out->end(), [](const BatchRecord &a, const BatchRecord &b) {
        return a.firstDevice != b.firstDevice ? a.firstDevice < b.firstDevice : a.id < b.id;
    });
    return true;
}

RangeCheck checkRange(RegistryConnection &connection, const BatchFamily &family, qint64 firstDevice,
                      qint64 deviceCount)
{
    RangeCheck result;
    const QString range = QStringLiteral("%1-%2").arg(firstDevice).arg(firstDevice + deviceCount - 1);
    if (!connection.isOpen()) {
        result.error = QStringLiteral("The batch registry is not open; devices %1 could not be checked.").arg(range);
        return result;
    }
    QString reason;
    if (!readOverlaps(connection, family.key(), firstDevice, firstDevice + deviceCount - 1, &result.conflicts, &reason)) {
        result.error = QStringLiteral("%1 could not check devices %2: %3.").arg(connection.where(), range, reason);
        return result;
    }
    result.ok = true;
    return result;
}

NextFree findNextFreeStart(RegistryConnection &connection, const BatchFamily &family, qint64 from,
                           qint64 deviceCount)
{
    NextFree result;
    if (!connection.isOpen()) {
        result.error = QStringLiteral("The batch registry is not open; no free start could be looked up.");
        return result;
    }
    from = qMax<qint64>(0, from);
    if (deviceCount <= 0) {
        result.ok = true;
        result.start = from;
        return result;
    }
    const QString key = family.key();
    QString reason;
    const auto failed = [&](const QString &why) {
        result.ok = false;
        result.error = QStringLiteral("%1 could not look up a free start for %2 devices from %3: %4 (%5).")
                           .arg(connection.where())
                           .arg(deviceCount)
                           .arg(from)
                           .arg(why, reason);
        return result;
    };

    qint64 start = from;
    // Records starting before `from` that reach into it: the nearest ordinary one, and re-issues.
    QVector<BatchRecord> before;
    if (!readOverlaps(connection, key, from, from, &before, &reason))
        return failed(QStringLiteral("the recorded numbers could not be read"));
    for (const BatchRecord &r : before)
        start = qMax(start, r.lastDevice + 1);

    // Then the records from `from` on in device order, until the first gap wide enough. They
    // are read a page at a time: without a limit PostgreSQL plans for reading them all.
    // A page starts at the last device number read, not after it, so that records sharing a
    // first device across a page's end are all seen (re-reading one changes nothing).
    int page = 256;
    qint64 after = from;
    for (bool more = true; more;) {
        QSqlQuery q(connection.database());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT first_device, last_device FROM batches WHERE family = ? AND first_device >= ?"
                                 " AND last_device >= first_device ORDER BY first_device LIMIT ?"));
        q.addBindValue(key);
        q.addBindValue(after);
        q.addBindValue(page);
        if (!q.exec()) {
            reason = sqlReason(q.lastError());
            return failed(QStringLiteral("the recorded numbers could not be read"));
        }
        int rows = 0;
        more = false;
        const qint64 pageStart = after;
        while (q.next()) {
            ++rows;
            const qint64 first = q.value(0).toLongLong();
            if (first > start + deviceCount - 1)
                break;
            start = qMax(start, q.value(1).toLongLong() + 1);
            after = first;
            more = rows == page;
        }
        // A whole page of records with one first device would be read again and again.
        if (more && after == pageStart)
            page *= 2;
        if (q.lastError().isValid()) {
            reason = sqlReason(q.lastError());
            return failed(QStringLiteral("the recorded numbers could not be read"));
        }
    }
    if (start + deviceCount - 1 > family.lastDistinctDevice()) {
        result.error = QStringLiteral("%1 has no %2 free devices of %3 from device %4 up to device %5.")
                           .arg(connection.where())
                           .arg(deviceCount)
                           .arg(family.describe())
                           .arg(from)
                           .arg(family.lastDistinctDevice());
        return result;
    }
    result.ok = true;
    result.start = start;
    return result;
}

HistoryResult readHistory(RegistryConnection &connection, const HistoryFilter &filter)
{
    HistoryResult result;
    if (!connection.isOpen()) {
        result.error = QStringLiteral("The batch registry is not open; its history could not be read.");
        return result;
    }
    // Only fixed conditions go into the text of the query; every value the user typed is bound.
    QStringList conditions;
    QVariantList values;
    if (!filter.prefixContains.isEmpty()) {
        QString pattern = filter.prefixContains;
        pattern.replace(QLatin1Char('!'), QLatin1String("!!"));
        pattern.replace(QLatin1Char('%'), QLatin1String("!%"));
        pattern.replace(QLatin1Char('_'), QLatin1String("!_"));
        conditions << QStringLiteral("url_prefix LIKE ? ESCAPE '!'");
        values << QVariant(QLatin1Char('%') + pattern + QLatin1Char('%'));
    }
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
    if (filter.startedBefore.isValid()) {
        conditions << QStringLiteral("started_at < ?");
        values << QVariant(timeText(filter.startedBefore));
    }
    QString sql = QStringLiteral("SELECT %1 FROM batches").arg(QString::fromLatin1(kRecordColumns));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY started_at DESC, id DESC");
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
        result.error = QStringLiteral("%1: its history could not be read (%2).").arg(connection.where(), sqlReason(q.lastError()));
        return result;
    }
    while (q.next())
        result.records.append(recordFrom(q));
    result.ok = true;
    return result;
}
