#pragma once

#include "registry/batchrecord.h"

#include <QString>
#include <QVector>

class RegistryConnection;

// A record that was not entered: the numbers it holds are recorded already for other batches.
struct ImportConflict
{
    BatchRecord record;           // as the station's file holds it
    QVector<BatchRecord> holders; // the records of this registry that hold its numbers
};

struct ImportResult
{
    bool ok = false; // false: the registry could not be read or written (see error); nothing entered
    QString error;
    int entered = 0; // records entered now
    int already = 0; // records this registry holds already from an earlier import
    QVector<ImportConflict> conflicts;
};

// Enters records of another registry (a station's SQLite file) into this one, oldest first,
// each as it was: its family, devices, station, user, times, outcome, folder and re-issue. A
// record already entered (the same family, first device, station, user and start time) is not
// entered again, so that an import can be run again; one whose numbers overlap other records
// of this registry is listed and not entered. All of it in one transaction: an import that
// fails midway enters nothing.
ImportResult importRecords(RegistryConnection &connection, const QVector<BatchRecord> &records);
