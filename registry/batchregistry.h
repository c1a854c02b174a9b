#pragma once

#include "registry/batchfamily.h"
#include "registry/batchqueries.h"
#include "registry/batchrecord.h"
#include "registry/batchreservations.h"
#include "registry/registryconnection.h"
#include "registry/registryimport.h"
#include "registry/registrylocation.h"
#include "registry/registryschema.h"

#include <QString>

// The record of every batch the stations issued, so that no two devices get the same code.
// Nothing here throws: every failure comes back as a message in plain words that names the
// registry, with the database's own reason.
//
// A batch is reserved before its first device is written and finished when it ends. A record
// still "running" (the program died) keeps its numbers issued. A cancelled or failed batch
// keeps the devices it really wrote; one that wrote none stays in the history without devices.
//
// This class is the one door the front ends use; behind it the connection, the schema, the
// reservations and the queries each have a file of their own.
class BatchRegistry
{
public:
    // The layout of the registry's tables this program creates and understands.
    static constexpr int kSchemaVersion = kRegistrySchemaVersion;

    BatchRegistry();
    ~BatchRegistry();
    BatchRegistry(const BatchRegistry &) = delete;
    BatchRegistry &operator=(const BatchRegistry &) = delete;

    // Opens an SQLite file (creating it, its folder and its tables on first use, bringing them
    // to kSchemaVersion), or a PostgreSQL registry that `registry init` set up at
    // kSchemaVersion (its tables are never made here). Returns false with error() set, saying
    // what to run when the database is not set up, when it cannot.
    bool open(const RegistryLocation &location);
    // The same from the connection setting (see parseRegistryLocation()).
    bool open(const QString &setting);
    bool isOpen() const;
    void close();

    // The reason of the last failure of open() or finish(), in plain words.
    QString error() const;
    const RegistryLocation &location() const { return m_connection.location(); }

    // Checks and records the batch in one transaction. A batch one of whose code texts a
    // recorded batch issued (whatever its scheme, prefix, separator or port count) gives
    // Conflict with those records, unless it is a re-issue; a re-issue over free codes is
    // recorded as an ordinary batch. With batch.startAtNextFree the first free start from
    // batch.firstDevice on is found and reserved in the same transaction. A deadlock or a
    // serialisation failure of the database is tried again, never reported as a conflict.
    Reservation reserve(const NewBatch &batch);

    // Records the end of a running batch: its outcome and the last device it wrote
    // (firstDevice - 1 when it wrote none). The record shrinks to the devices written.
    bool finish(qint64 id, RecordOutcome outcome, qint64 lastDeviceWritten);

    // The recorded batches that issued one of the batch's code texts.
    RangeCheck check(const NewBatch &batch);

    // The smallest start >= batch.firstDevice at which all of the batch's code texts are free.
    NextFree nextFreeStart(const NewBatch &batch);

    HistoryResult history(const HistoryFilter &filter = HistoryFilter());

    // Settles a running (or interrupted) record by hand: with lastDevice >= 0 its devices after
    // that one are freed, with lastDevice < 0 all stay issued; the reason is kept with it.
    bool closeByHand(qint64 id, qint64 lastDevice, const QString &reason);

    // How many running records of this machine open() found with their process gone, and
    // marked interrupted (their numbers stay issued).
    int interruptedAtOpen() const { return m_interrupted; }

    // Enters another registry's records (a station's SQLite file), each once; see importRecords().
    ImportResult importRecords(const QVector<BatchRecord> &records);

    // This station's name and user as reserve() records them.
    static QString thisStation();
    static QString thisUser();

private:
    bool fail(const QString &message);

    RegistryConnection m_connection;
    QString m_error;
    int m_interrupted = 0;
};
