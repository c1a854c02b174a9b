#pragma once

#include "registry/registrylocation.h"

#include <QString>
#include <QStringList>

// The one-time set-up of a registry by its administrator: the tables (by the same schema code
// that a station's SQLite file is made with) and, on PostgreSQL, the rights of the stations'
// group role. Run as the database's owner; running it again changes nothing.
//
// The stations' role may read every record, record new batches (the database notes the
// station's login with each) and end its own running batches, giving back devices it did not
// write. Deleting records, or changing another station's or an ended one, is the owner's alone.
struct RegistryInitResult
{
    bool ok = false;
    QString error;    // why it stopped, in plain words naming the registry
    QStringList done; // what it changed, one line each; empty when all was in place
};

// The stations' group role when none is given.
QString defaultStationRole();

RegistryInitResult initialiseRegistry(const QString &setting, const QString &stationRole = defaultStationRole());
