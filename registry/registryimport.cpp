/*
 * Enters batch records from elsewhere into a registry, in one transaction that either commits as a
 * whole or leaves nothing. importRecords() passes each record to Importer::enter(), which skips
 * one already present, looks for recorded batches sharing its codes, and then inserts the record
 * with its blocks. A conflict is collected and the import goes on, while a failure rolls
 * everything back. Records entered earlier in the same run are visible to later ones, so a
 * repeated record counts as already there and the order of the list can decide which of two
 * overlapping records gets in.
 */
#include "registry/registryimport.h"

#include "registry/batchqueries.h"
#include "registry/batchreservations.h"
#include "registry/blockmigration.h"
#include "registry/issuedcodes.h"
#include "registry/recordrows.h"
#include "registry/registryconnection.h"
#include "generation/uitext.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// PostgreSQL's SQLSTATE for a row that the exclusion constraint refused.
const QString kExclusionViolation = QStringLiteral("23P01");

// Binds by position, so the order must match the 18 columns of the INSERT in insert(). That list
// is not kRecordColumns: it starts with the family key and leaves out the id, the process and
// host, and the interruption and settlement fields.
void bindRecord(QSqlQuery *q, const BatchRecord &r)
{
    const bool tower = r.family.scheme == CodeFamily::Tower;
    // An empty text is stored as one, not as NULL.
    const auto text = [](const QString &s) { return s.isNull() ? QString(QLatin1String("")) : s; };
    q->addBindValue(r.family.key());
    q->addBindValue(r.family.schemeName());
    q->addBindValue(text(r.family.urlPrefix));
    // A tower family has a vendor code but no id byte or separator, and the other families the
    // reverse. The unused id byte is NULL, the unused texts are empty.
    q->addBindValue(tower ? QVariant(QVariant::Int) : QVariant(r.family.idByte));
    q->addBindValue(text(tower ? QString() : r.family.separator));
    q->addBindValue(text(tower ? r.family.vendorCode : QString()));
    q->addBindValue(r.firstDevice);
    q->addBindValue(r.lastDevice);
    q->addBindValue(r.portCount);
    q->addBindValue(r.station);
    q->addBindValue(r.osUser);
    q->addBindValue(timeText(r.startedAt));
    q->addBindValue(r.endedAt.isValid() ? QVariant(timeText(r.endedAt)) : QVariant(QVariant::String));
    q->addBindValue(outcomeName(r.outcome));
    q->addBindValue(r.outputFolder);
    q->addBindValue(r.reissue ? 1 : 0);
    q->addBindValue(r.reissue ? QVariant(r.reissueReason) : QVariant(QVariant::String));
    q->addBindValue(errorCorrectionLetter(r.errorCorrection));
}

// Conflict leaves the transaction usable for the next record; Failed ends the import.
enum class Entry { Entered, Already, Conflict, Failed };

class Importer
{
public:
    explicit Importer(RegistryConnection &connection)
        : m_connection(connection)
    {
    }

    Entry enter(const BatchRecord &record, QVector<BatchRecord> *holders, QString *reason)
    {
        // The reason tells the two false results apart: empty means the record is present, filled
        // means the query failed.
        if (!alreadyThere(record, reason))
            return reason->isEmpty() ? Entry::Already : Entry::Failed;
        // Re-issues were the operator's choice to overlap the codes issued before them; every
        // other record's codes must all be free.
        const QVector<CodeBlock> blocks =
            codeBlocksOf(batchBlocks(record.family.codes(record.portCount), record.firstDevice, record.lastDevice));
        QVector<StoredBlock> met;
        if (!readHolders(blocks, &met, holders, reason))
            return Entry::Failed;
        if (!record.reissue && !holders->isEmpty())
            return Entry::Conflict;
        // A re-issue may overlap, so its blocks are split against those already issued, which lets
        // the overlapping parts be marked as such. Any other record met nothing at this point and
        // is split against an empty list.
        return insert(record, splitAgainstIssued(blocks, record.reissue ? met : QVector<StoredBlock>()), holders,
                      reason);
    }

private:
    // False with an empty reason when the record is there; false with a reason when that
    // could not be read.
    bool alreadyThere(const BatchRecord &r, QString *reason)
    {
        // The caller reuses one string for all records, and a text left from an earlier conflict
        // would turn "already there" into a failure.
        reason->clear();
        QSqlQuery q(m_connection.database());
        // These five values identify a record. The last device and the outcome are not compared,
        // so a record that differs only in how it ended still counts as present.
        q.prepare(QStringLiteral("SELECT count(*) FROM batches WHERE family = ? AND first_device = ? AND station = ?"
                                 " AND os_user = ? AND started_at = ?"));
        q.addBindValue(r.family.key());
        q.addBindValue(r.firstDevice);
        q.addBindValue(r.station);
        q.addBindValue(r.osUser);
        q.addBindValue(timeText(r.startedAt));
        if (!q.exec() || !q.next()) {
            *reason = sqlReason(q.lastError());
            return false;
        }
        return q.value(0).toInt() == 0;
    }

    // The records holding one of the codes of `blocks`.
    bool readHolders(const QVector<CodeBlock> &blocks, QVector<StoredBlock> *met, QVector<BatchRecord> *holders,
                     QString *reason)
    {
        met->clear();
        // Blocks of other frames are included, but only where they really share a code, so a mere
        // similarity of shape does not become a conflict.
        if (!readBlocksNear(m_connection, blocks, true, true, met, reason))
            return false;
        // One batch may meet several blocks; the set makes it a single holder.
        QSet<qint64> ids;
        for (const StoredBlock &b : qAsConst(*met))
            ids.insert(b.batchId);
        return readRecords(m_connection, ids, holders, reason);
    }

    Entry insert(const BatchRecord &record, const QVector<StoredBlock> &codes, QVector<BatchRecord> *holders,
                 QString *reason)
    {
        // A savepoint, so that the constraint refusing one record (another station recorded
        // the numbers a moment ago) does not undo the others.
        const bool postgres = m_connection.isPostgres();
        // PostgreSQL refuses further statements in a transaction after an error until it is rolled
        // back, at least to a savepoint.
        if (postgres && !m_connection.exec(QStringLiteral("SAVEPOINT import_one"), reason))
            return Entry::Failed;
        QSqlQuery q(m_connection.database());
        q.prepare(QStringLiteral(
            "INSERT INTO batches (family, scheme, url_prefix, id_byte, code_separator, vendor_code, first_device,"
            " last_device, port_count, station, os_user, started_at, ended_at, outcome, output_folder, reissue,"
            " reissue_reason, error_correction) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "RETURNING id"));
        bindRecord(&q, record);
        QString refused;
        if (q.exec() && q.next()) {
            const qint64 id = q.value(0).toLongLong();
            // Ends the INSERT ... RETURNING before storeBlocks() runs its own statements on the
            // connection.
            q.finish();
            if (storeBlocks(m_connection, id, codes, &refused)) {
                if (postgres && !m_connection.exec(QStringLiteral("RELEASE SAVEPOINT import_one"), reason))
                    return Entry::Failed;
                return Entry::Entered;
            }
        } else {
            // Puts the SQLSTATE in brackets, the form the test below searches for. A refusal from
            // storeBlocks() likewise counts as a conflict only if its text contains [23P01].
            refused = QStringLiteral("[%1] %2").arg(q.lastError().nativeErrorCode(), sqlReason(q.lastError()));
        }
        *reason = refused;
        // SQLite has no exclusion constraint, and BEGIN IMMEDIATE keeps other writers out, so a
        // refusal there is a plain failure.
        if (!postgres || !refused.contains(QStringLiteral("[%1]").arg(kExclusionViolation)))
            return Entry::Failed;
        // Undoes the batch row together with any blocks already stored for it. The savepoint
        // itself remains, and the next record's savepoint of the same name takes precedence over
        // it.
        if (!m_connection.exec(QStringLiteral("ROLLBACK TO SAVEPOINT import_one"), reason))
            return Entry::Failed;
        // Read again, because the search in enter() did not show what the constraint has now
        // refused.
        QVector<StoredBlock> met;
        const QVector<CodeBlock> blocks =
            codeBlocksOf(batchBlocks(record.family.codes(record.portCount), record.firstDevice, record.lastDevice));
        return readHolders(blocks, &met, holders, reason) ? Entry::Conflict : Entry::Failed;
    }

    RegistryConnection &m_connection;
};

} // namespace

ImportResult importRecords(RegistryConnection &connection, const QVector<BatchRecord> &records)
{
    ImportResult result;
    QString reason;
    // After every other station's reservation, as a reservation is.
    if (!connection.begin(&reason) || !lockReservations(connection, &reason)) {
        result.error = UiText::tr("%1：无法为导入开始事务（%2）。").arg(connection.where(), reason);
        return result;
    }
    Importer importer(connection);
    for (const BatchRecord &record : records) {
        QVector<BatchRecord> holders;
        switch (importer.enter(record, &holders, &reason)) {
        case Entry::Entered:
            ++result.entered;
            break;
        case Entry::Already:
            ++result.already;
            break;
        case Entry::Conflict:
            result.conflicts.append({record, holders});
            break;
        case Entry::Failed:
            connection.rollback();
            // The counts and conflicts gathered so far describe work that was just rolled back, so
            // they are cleared before the error is set.
            result = ImportResult();
            result.error =
                UiText::tr("%1 无法登记设备 %2 的批次（%3 在 %4 上开始）（%5）；什么也没有导入。")
                    .arg(connection.where(), record.devicesText(), timeText(record.startedAt), record.station, reason);
            return result;
        }
    }
    if (!connection.exec(QStringLiteral("COMMIT"), &reason)) {
        connection.rollback();
        result = ImportResult();
        result.error = UiText::tr("%1：无法提交导入（%2）；什么也没有导入。").arg(connection.where(), reason);
        return result;
    }
    // The result is ok even when there are conflicts; the caller finds those in result.conflicts,
    // each with the records that hold its codes.
    result.ok = true;
    return result;
}
