#pragma once

#include "registry/batchfamily.h"
#include "registry/batchrecord.h"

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
    QVector<BatchRecord> conflicts;
    QString error;
};

// The registry's writes: a batch is reserved before its first device is written and finished
// when it ends, each in one transaction on the open connection.

// Checks and records the batch; see BatchRegistry::reserve().
Reservation reserveBatch(RegistryConnection &connection, const NewBatch &batch);

// Records the end of a running batch; see BatchRegistry::finish(). Returns false with *error
// set when it cannot.
bool finishBatch(RegistryConnection &connection, qint64 id, RecordOutcome outcome, qint64 lastDeviceWritten,
                 QString *error);

// This station's name and user as a reservation records them.
QString stationHostName();
QString stationUser();
