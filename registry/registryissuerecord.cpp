/*
 * Takes one batch through its record: open() reaches the shared record or falls back to the
 * journal, reserve() claims the numbers and keeps the batch's id, and finish() ends that id and
 * closes the connection. The same BatchRegistry member serves both destinations: once
 * openJournal() has switched it over, later calls work on the journal unchanged. The flags set on
 * the way tell a wrong setting, a journal in use and a failed journal apart.
 */
#include "registry/registryissuerecord.h"

RegistryIssueRecord::RegistryIssueRecord(const QString &setting, JournalUse journal)
    : m_setting(setting)
    , m_journal(journal)
{
}

// Both reserve() and nextFreeStart() build their batch here, so that a suggested start is worked
// out for the very batch that would be reserved.
NewBatch RegistryIssueRecord::newBatchOf(const IssueRequest &request)
{
    NewBatch batch = NewBatch::of(request.settings, request.outputFolder);
    batch.station = stationNameInUse(request.station);
    batch.reissue = !request.reissueReason.isEmpty();
    batch.reissueReason = request.reissueReason;
    batch.startAtNextFree = request.startAtNextFree;
    batch.reissueOver = request.reissueOver;
    return batch;
}

QStringList RegistryIssueRecord::files() const
{
    const RegistryLocationParse parsed = parseRegistryLocation(registrySettingInUse(m_setting));
    if (!parsed.ok())
        return {};
    QStringList files;
    if (parsed.location.engine == RegistryLocation::Engine::Sqlite)
        files << parsed.location.sqlitePath;
    // Listed whatever the JournalUse says, and whether or not the file exists yet.
    files << journalFileFor(parsed.location);
    return files;
}

bool RegistryIssueRecord::open()
{
    const RegistryLocationParse parsed = parseRegistryLocation(registrySettingInUse(m_setting));
    if (!parsed.ok()) {
        // Returns before m_location is set; the journal is named after that location, so
        // keepInJournal() must refuse when this flag is set.
        m_settingInvalid = true;
        m_error = parsed.error;
        return false;
    }
    m_location = parsed.location;
    if (m_registry.open(m_location)) {
        // What this station made while the record could not be reached goes in first.
        if (m_journal.enter) {
            // A failed sync does not fail open(): its error stays in m_sync and the batch still
            // goes to the shared record.
            m_sync = syncJournal(m_registry, journalFileFor(m_location));
            m_synced = true;
        }
        return true;
    }
    m_error = m_registry.error();
    return m_journal.keep && openJournal(m_error);
}

// Into the journal, which refuses codes it holds already as any record does.
bool RegistryIssueRecord::openJournal(const QString &unreachable)
{
    m_unreachable = unreachable;
    m_registry.close();
    m_journalFile = journalFileFor(m_location);
    if (!m_registry.open(m_journalFile)) {
        m_error = unreachable + QLatin1Char('\n') + m_registry.error();
        m_journalFailed = true;
        return false;
    }
    m_inJournal = true;
    return true;
}

bool RegistryIssueRecord::keepInJournal()
{
    if (!m_journal.keepWhenGoingOn || m_inJournal || m_journalFailed || m_settingInvalid)
        return false;
    return openJournal(m_error);
}

IssueRecord::Reserved RegistryIssueRecord::reserve(const IssueRequest &request)
{
    const NewBatch batch = newBatchOf(request);
    Reservation reservation = m_registry.reserve(batch);
    // Only an Error leads to the journal. A Conflict is an answer from the record and must reach
    // the operator.
    if (reservation.status == Reservation::Status::Error && m_journal.keep && !m_inJournal) {
        if (!openJournal(reservation.error))
            return Reserved();
        reservation = m_registry.reserve(batch);
    }
    m_conflicts = reservation.conflicts;
    Reserved reserved;
    switch (reservation.status) {
    case Reservation::Status::Reserved:
        m_id = reservation.id;
        m_keptInJournal = m_inJournal;
        reserved.status = Reserved::Status::Yes;
        reserved.firstDevice = reservation.firstDevice;
        return reserved;
    case Reservation::Status::Conflict:
        // Without a free start there are no batches to name, so this leaves the switch and becomes
        // NoFreeStart below.
        if (reservation.noFreeStart)
            break;
        reserved.status = Reserved::Status::Issued;
        for (const BatchRecord &record : reservation.conflicts)
            reserved.issuedBy.append(record.id);
        return reserved;
    case Reservation::Status::Error:
        break;
    }
    reserved.status = reservation.noFreeStart ? Reserved::Status::NoFreeStart : Reserved::Status::Failed;
    m_error = reservation.error;
    return reserved;
}

bool RegistryIssueRecord::nextFreeStart(const IssueRequest &request, qint64 &start)
{
    const NextFree next = m_registry.nextFreeStart(newBatchOf(request));
    if (!next.ok) {
        m_error = next.error;
        return false;
    }
    start = next.start;
    return true;
}

bool RegistryIssueRecord::finish(const RecordEnd &end)
{
    // The error is read before close(), while the connection that failed is still open.
    const bool finished = m_registry.finish(m_id, end.outcome, end.lastDevice);
    if (!finished)
        m_error = m_registry.error();
    m_registry.close();
    m_id = 0;
    return finished;
}
