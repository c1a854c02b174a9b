#pragma once

#include "registry/batchfamily.h"
#include "registry/batchrecord.h"

#include <QSet>
#include <QDateTime>
#include <QString>
#include <QVector>

class RegistryConnection;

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
    ErrorCorrection errorCorrection = ErrorCorrection::L;
    // Filled in by reserve() when left empty: this station's name (the settings file's
    // "station", else the host name; see stationNameInUse()) and user.
    QString station;
    QString osUser;
    // Reserve at the first start from firstDevice on where all the batch's codes are free, found
    // in the same transaction as the reservation (Reservation::firstDevice says which).
    bool startAtNextFree = false;
    // For a re-issue: the records the operator agreed to write over. A re-issue that meets any
    // other is refused as a conflict, so that the operator is asked again; empty: any.
    QVector<qint64> reissueOver;

    // What makes the batch's code texts.
    CodeTemplate codes() const { return family.codes(portCount); }
    qint64 lastDevice() const { return firstDevice + deviceCount - 1; }
    // Filled in by reserve() when not valid: now. With the station and the first device it
    // tells this reservation's record apart, for a reservation whose commit was cut off.
    QDateTime startedAt;

    // The output folder is recorded as an absolute path, resolved against the current folder.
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
    qint64 firstDevice = 0; // the batch's first device as reserved (see NewBatch::startAtNextFree)
    // Conflict without conflicts: with NewBatch::startAtNextFree, no start up to the family's last
    // device leaves the batch's codes free (error says so).
    bool noFreeStart = false;
    QVector<BatchRecord> conflicts;
    QString error;
};

// The registry's writes: a batch is reserved before its first device is written and finished
// when it ends, each in one transaction on the open connection.

// Checks and records the batch; see BatchRegistry::reserve().
Reservation reserveBatch(RegistryConnection &connection, const NewBatch &batch);

// Records the end of a running batch; see BatchRegistry::finish(). Returns false with *error
// set when it cannot.
// With a note, the record says why it was settled (by hand: zentavo-batch close).
bool finishBatch(RegistryConnection &connection, qint64 id, RecordOutcome outcome, qint64 lastDeviceWritten,
                 QString *error, const QString &note = QString());

// Puts the transaction's reservation after every other station's (PostgreSQL; SQLite's write
// transaction does it already). Returns false with *error holding the database's reason.
bool lockReservations(RegistryConnection &connection, QString *error);

// Keeps of batch record `id`'s code blocks those of devices first..last. Returns false with
// *error holding the database's reason.
bool shrinkBlocks(RegistryConnection &connection, qint64 id, const CodeTemplate &codes, qint64 first, qint64 last,
                  QString *error);

// The records of those ids, in device order.
bool readRecords(RegistryConnection &connection, const QSet<qint64> &ids, QVector<BatchRecord> *out, QString *error);

// "... has no N free devices of FAMILY from device F up to device L."
QString noFreeStartText(const RegistryConnection &connection, const NewBatch &batch);

// How often a reservation is tried when the database reports a deadlock, a serialisation failure
// or another station's row refused at the same moment.
constexpr int kReservationAttempts = 8;
// The id of the record that a reservation of batch made (by its station, user, start time and
// family), 0 when there is none; -1 with *error when it cannot be read. *firstDevice, when
// given, gets the record's first device.
qint64 findReservation(RegistryConnection &connection, const NewBatch &batch, QString *error,
                       qint64 *firstDevice = nullptr);

// This station's name and user as a reservation records them.
QString stationHostName();
QString stationUser();
