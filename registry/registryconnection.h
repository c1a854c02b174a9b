#pragma once

#include "registry/registrylocation.h"

#include <QSqlDatabase>
#include <QString>

class QSqlError;

// The database's own reason for a failed call, in its words ("no reason given" when it gave none).
QString sqlReason(const QSqlError &error);

// The location's libpq parameters, with the station's own defaults where the URL gives none:
// a connection attempt gives up after 10 seconds (connect_timeout), and the server lists the
// session under the program's name (fallback_application_name), which the administrator sees
// in pg_stat_activity. The password is not in it.
QString postgresConnectOptions(const RegistryLocation &location, const QString &programName);

// The driver's reason for a refused connection, led by what it means in plain words where
// libpq's own words are terse: a server certificate that the root certificate does not vouch
// for, a certificate made out for another host, a server without TLS, a refused password.
QString plainConnectionReason(const QString &reason, const RegistryLocation &location);

// Why the SQLite file at path is not a registry, or an empty string: one that does not exist yet
// is made on first use, but an empty file or one of another kind is refused, named.
QString sqliteFileRefusal(const QString &path);

// Makes a new record file at path (whole, or not at all: another process may make it at the
// same moment, and then its file stays). Returns false with *error holding the reason.
bool createRecordFile(const QString &path, QString *error);

// One open connection to a registry, SQLite file or PostgreSQL database: opening it with the
// settings each engine needs, the name the operator's messages give it, and the statements and
// transactions that the schema, the reservations and the queries share.
class RegistryConnection
{
public:
    RegistryConnection();
    ~RegistryConnection();
    RegistryConnection(const RegistryConnection &) = delete;
    RegistryConnection &operator=(const RegistryConnection &) = delete;

    // Connects (making the SQLite file's folder on first use). Returns false with *error set,
    // in plain words naming the registry, when it cannot.
    bool open(const RegistryLocation &location, QString *error);
    bool isOpen() const;
    void close();

    // Whether a PostgreSQL connection was lost (its server stopped, the network went), as
    // against a statement that the server refused. An SQLite file is never lost this way.
    bool lost() const;
    // Connects again to the same location after lost(): libpq tries the URL's servers in turn
    // (with target_session_attrs=read-write, only one that takes writes: a standby once it is
    // promoted), again every second until one answers or waitMs have passed.
    bool reconnect(int waitMs, QString *error);

    const RegistryLocation &location() const { return m_location; }
    bool isPostgres() const { return m_postgres; }
    QSqlDatabase &database() { return m_db; }

    // "The batch registry file /path" or "The PostgreSQL batch registry host/db": how every
    // message of the registry starts.
    QString where() const;

    // Runs one statement without values; *error gets the database's reason when it fails.
    bool exec(const QString &sql, QString *error);
    // A write transaction: on SQLite it takes the write lock at once, so that two stations
    // never both read the free numbers before either records its own.
    bool begin(QString *error);
    // Drops the transaction after a failure that is already being reported.
    void rollback();

private:
    RegistryLocation m_location;
    QString m_name;
    QSqlDatabase m_db;
    bool m_postgres = false;
};
