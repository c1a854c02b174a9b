#pragma once

#include "registry/batchregistry.h"
#include "registry/registryjournal.h"

#include "generation/issuerecord.h"

#include <QString>
#include <QVector>

// What a batch does with this station's journal.
struct JournalUse
{
    bool enter = false;           // enter the journal's batches into the record when it opens
    bool keep = false;            // keep the batch in the journal when the record cannot be reached or take it
    bool keepWhenGoingOn = false; // keep it there when the operator goes on without the record
};

// The record of issued numbers for one batch, in the registry named by a connection setting
// (registrySettingInUse()): what the batch session reserves and finishes, and what a front end
// shows when the numbers were issued before. With a journal (registryjournal.h), this station's
// batches kept while the record could not be reached are entered when it opens, and a batch the
// record cannot take is kept in the journal instead.
class RegistryIssueRecord : public IssueRecord
{
public:
    // `setting` empty: ZENTAVO_REGISTRY, the settings file's key, or the default SQLite file.
    explicit RegistryIssueRecord(const QString &setting, JournalUse journal = JournalUse());

    bool open() override;
    Reserved reserve(const IssueRequest &request) override;
    bool nextFreeStart(const IssueRequest &request, qint64 &start) override;
    bool finish(const RecordEnd &end) override;
    QString error() const override { return m_error; }
    // The SQLite file the setting names, if it names one, and this station's journal.
    QStringList files() const override;
    // Into this station's journal, once: false where it is in the journal already or cannot open it.
    bool keepInJournal() override;

    // The recorded batches that the last refused reservation overlapped.
    const QVector<BatchRecord> &conflicts() const { return m_conflicts; }
    // The setting names no record at all (error() says why): a wrong setting, not an outage.
    bool settingInvalid() const { return m_settingInvalid; }
    // What entering the journal did when the record opened; null when it was not entered.
    const JournalSync *journalSync() const { return m_synced ? &m_sync : nullptr; }
    // The batch went into the journal, or was to and the journal failed too.
    bool usedJournal() const { return m_inJournal || m_journalFailed; }
    // The batch is reserved in the journal: why the record could not take it, and the journal.
    bool keptInJournal() const { return m_keptInJournal; }
    const QString &unreachableReason() const { return m_unreachable; }
    const QString &journalFile() const { return m_journalFile; }
    // The request as the registry records it.
    static NewBatch newBatchOf(const IssueRequest &request);

private:
    bool openJournal(const QString &unreachable);

    const QString m_setting;
    const JournalUse m_journal;
    RegistryLocation m_location;
    BatchRegistry m_registry;
    qint64 m_id = 0;
    QVector<BatchRecord> m_conflicts;
    QString m_error;
    bool m_settingInvalid = false;
    bool m_synced = false;
    JournalSync m_sync;
    bool m_inJournal = false;
    bool m_journalFailed = false;
    bool m_keptInJournal = false;
    QString m_unreachable;
    QString m_journalFile;
};
