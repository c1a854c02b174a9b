/*
 * Keeps a station's unrecorded batches in an SQLite file and moves them into the shared record
 * later. syncJournal() marks dead batches, reads the history, imports what is no longer running
 * and only then deletes it from the journal, in one transaction. readJournal() uses the same
 * opening step but only lists the batches.
 */
#include "registry/registryjournal.h"

#include "registry/batchqueries.h"
#include "registry/batchregistry.h"
#include "registry/registryconnection.h"
#include "registry/registryschema.h"
#include "registry/runningrecords.h"
#include "generation/uitext.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The journal opened as the SQLite record it is.
bool openJournal(RegistryConnection &connection, const QString &file, QString *error)
{
    RegistryLocation location;
    location.engine = RegistryLocation::Engine::Sqlite;
    location.sqlitePath = file;
    return connection.open(location, error) && bringRegistrySchemaUp(connection, error);
}

// The blocks go before the batch that their batch_id names. The two deletes have no transaction of
// their own: the caller holds one and rolls it back when this returns false.
bool forget(RegistryConnection &connection, qint64 id, QString *error)
{
    for (const char *sql : {"DELETE FROM code_blocks WHERE batch_id = ?", "DELETE FROM batches WHERE id = ?"}) {
        QSqlQuery q(connection.database());
        q.prepare(QLatin1String(sql));
        q.addBindValue(id);
        if (!q.exec()) {
            *error = sqlReason(q.lastError());
            return false;
        }
    }
    return true;
}

} // namespace

QString journalFileFor(const RegistryLocation &shared)
{
    // The name hangs on describe(), which leaves the password out: a new password keeps the same
    // journal, while another host, database or parameter gives another file. The 12 hex digits are
    // the first 48 bits of the hash.
    const QByteArray name =
        QCryptographicHash::hash(shared.describe().toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return QFileInfo(defaultRegistryFile()).absolutePath()
        + QStringLiteral("/journal-%1.sqlite").arg(QLatin1String(name));
}

bool readJournal(const QString &journalFile, const HistoryFilter &filter, QVector<BatchRecord> *out, QString *error)
{
    out->clear();
    if (!QFileInfo::exists(journalFile))
        return true;
    RegistryConnection journal;
    if (!openJournal(journal, journalFile, error))
        return false;
    const HistoryResult history = readHistory(journal, filter);
    if (!history.ok) {
        *error = history.error;
        return false;
    }
    for (BatchRecord r : history.records) {
        r.notRecordedYet = true;
        out->append(r);
    }
    return true;
}

JournalSync syncJournal(BatchRegistry &shared, const QString &journalFile)
{
    JournalSync result;
    if (!QFileInfo::exists(journalFile)) {
        result.ok = true;
        return result;
    }
    RegistryConnection journal;
    if (!openJournal(journal, journalFile, &result.error))
        return result;
    // Batches whose program died are marked so before they go: their numbers count as issued.
    QString ignored;
    // Must run before the history is read, so that the marks show in it. A failure here does not
    // stop the sync: a batch left unmarked counts as running and waits for the next one.
    markInterruptedRecords(journal, stationHostName(), &ignored);
    const HistoryResult history = readHistory(journal, HistoryFilter());
    if (!history.ok) {
        result.error = history.error;
        return result;
    }
    QVector<BatchRecord> ready;
    for (const BatchRecord &r : history.records) {
        // Read newest first, batches 9, 8 (still running) and 7 give ready = 7, 9 and running = 1.
        // A batch that is Running but interrupted goes in with the others.
        if (r.outcome == RecordOutcome::Running && !r.isInterrupted())
            ++result.running;
        else
            ready.prepend(r); // oldest first
    }
    if (ready.isEmpty()) {
        result.ok = true;
        return result;
    }
    const ImportResult imported = shared.importRecords(ready);
    if (!imported.ok) {
        result.error = imported.error;
        return result;
    }
    // Set before the journal is changed, so that the conflicts are reported even when the deletion
    // below fails.
    result.conflicts = imported.conflicts;
    // Entered now or before: out of the journal. Only then, so that a sync cut off after the
    // shared record took them finds them "entered before" the next time, and enters nothing twice.
    QString reason;
    if (!journal.begin(&reason)) {
        result.error = UiText::tr("%1：无法从中删除已登记的批次（%2）").arg(journal.where(), reason);
        return result;
    }
    // A conflict carries the journal's own record, so both ids compared here are journal ids.
    // Conflicting batches stay in the file and are tried again at the next sync.
    for (const BatchRecord &r : qAsConst(ready)) {
        bool conflicting = false;
        for (const ImportConflict &c : qAsConst(result.conflicts))
            conflicting = conflicting || c.record.id == r.id;
        if (conflicting)
            continue;
        if (!forget(journal, r.id, &reason)) {
            journal.rollback();
            result.error = UiText::tr("%1：无法从中删除已登记的批次（%2）").arg(journal.where(), reason);
            return result;
        }
        ++result.entered;
    }
    if (!journal.exec(QStringLiteral("COMMIT"), &reason)) {
        journal.rollback();
        result.error = UiText::tr("%1：无法从中删除已登记的批次（%2）").arg(journal.where(), reason);
        return result;
    }
    result.ok = true;
    return result;
}
