#pragma once

#include "registry/batchfamily.h"
#include "registry/batchrecord.h"
#include "registry/registrylocation.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// A batch about to be written, as the registry is asked to record it.
struct NewBatch
{
    BatchFamily family;
    qint64 firstDevice = 0;
    qint64 deviceCount = 0;
    int portCount = 0;
    QString outputFolder;
    // The operator chose to write numbers that are already recorded; the reason is kept with
    // the record and is required.
    bool reissue = false;
    QString reissueReason;
    // Filled in by reserve() when left empty: this station's host name and user.
    QString station;
    QString osUser;

    static NewBatch of(const BatchSettings &settings, const QString &outputFolder);
};

struct Reservation
{
    enum class Status {
        Reserved, // recorded as running under id
        Conflict, // not recorded: the numbers overlap the records in conflicts
        Error     // not recorded: error says why
    };
    Status status = Status::Error;
    qint64 id = 0;
    QVector<BatchRecord> conflicts;
    QString error;
};

// Whether a range is free; ok is false when the registry could not be asked (see error).
struct RangeCheck
{
    bool ok = false;
    QVector<BatchRecord> conflicts; // empty when the range is free
    QString error;
};

struct NextFree
{
    bool ok = false;   // false: the registry could not be asked, or no start is left (see error)
    qint64 start = 0;
    QString error;
};

struct HistoryFilter
{
    QString prefixContains;       // part of the URL prefix, compared case-sensitively
    qint64 device = -1;           // only records whose devices include this number, when >= 0
    QDateTime startedFrom;        // only records started at or after this, when valid
    QDateTime startedBefore;      // only records started before this, when valid
    int limit = 0;                // at most this many records, when > 0
};

struct HistoryResult
{
    bool ok = false;
    QVector<BatchRecord> records; // newest first
    QString error;
};

// The record of every batch the stations issued, so that no two devices get the same code.
// Nothing here throws: every failure comes back as a message in plain words that names the
// registry, with the database's own reason.
//
// A batch is reserved before its first device is written and finished when it ends. A record
// still "running" (the program died) keeps its numbers issued. A cancelled or failed batch
// keeps the devices it really wrote; one that wrote none stays in the history without devices.
class BatchRegistry
{
public:
    // The layout of the registry's tables this program creates and understands.
    static constexpr int kSchemaVersion = 1;

    BatchRegistry();
    ~BatchRegistry();
    BatchRegistry(const BatchRegistry &) = delete;
    BatchRegistry &operator=(const BatchRegistry &) = delete;

    // Opens (creating the SQLite file and its folder, or the tables, on first use) and
    // brings the tables to kSchemaVersion. Returns false with error() set when it cannot.
    bool open(const RegistryLocation &location);
    // The same from the connection setting (see parseRegistryLocation()).
    bool open(const QString &setting);
    bool isOpen() const;
    void close();

    // The reason of the last failure of open() or finish(), in plain words.
    QString error() const;
    const RegistryLocation &location() const { return m_location; }

    // Checks and records the batch in one transaction. An overlap with recorded numbers of
    // the same family gives Conflict with those records, unless the batch is a re-issue; a
    // re-issue over free numbers is recorded as an ordinary batch.
    Reservation reserve(const NewBatch &batch);

    // Records the end of a running batch: its outcome and the last device it wrote
    // (firstDevice - 1 when it wrote none). The record shrinks to the devices written.
    bool finish(qint64 id, RecordOutcome outcome, qint64 lastDeviceWritten);

    // The recorded batches of the family whose devices overlap first..first+count-1.
    RangeCheck check(const BatchFamily &family, qint64 firstDevice, qint64 deviceCount);

    // The smallest start >= from at which deviceCount devices of the family are all free.
    NextFree nextFreeStart(const BatchFamily &family, qint64 from, qint64 deviceCount);

    HistoryResult history(const HistoryFilter &filter = HistoryFilter());

    // This station's name and user as reserve() records them.
    static QString thisStation();
    static QString thisUser();

private:
    bool fail(const QString &message);
    QString where() const;
    bool exec(const QString &sql, QString *error);
    bool migrate();
    bool conflictsOf(const QString &familyKey, qint64 first, qint64 last, QVector<BatchRecord> *out,
                     QString *error);

    RegistryLocation m_location;
    QString m_connection;
    QSqlDatabase m_db;
    QString m_error;
    bool m_postgres = false;
};
