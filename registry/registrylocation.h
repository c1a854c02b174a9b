#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// Where the batch registry lives: one SQLite file on this station, or a PostgreSQL database
// that several stations share.
struct RegistryLocation
{
    enum class Engine { Sqlite, Postgres };

    Engine engine = Engine::Sqlite;
    QString sqlitePath; // absolute path of the SQLite file

    // PostgreSQL, as libpq reads the URL. An empty host or port leaves the choice to libpq (its
    // defaults, PGHOST...); a host starting with '/' is the folder of the server's Unix socket.
    // Several servers are a comma-separated list in host (and in port, one per host or one for
    // all), which libpq tries in turn.
    QString host;
    QString port;
    QString user;
    QString database;
    // Every other libpq connection parameter the URL gave (sslmode, sslrootcert, connect_timeout,
    // target_session_attrs, application_name...), by libpq's keyword, in the order libpq lists
    // them. Handed to libpq as they are.
    QVector<QPair<QString, QString>> parameters;
    // Only ever handed to the driver for the connection; never shown, logged or written
    // anywhere. ~/.pgpass or PGPASSWORD, which libpq reads itself, are the better place.
    QString password;

    // The value of a libpq parameter the URL gave (host, port, user and dbname included), or
    // an empty string.
    QString parameter(const QString &keyword) const;

    // The location in words for messages: the URL without the password, or the file path.
    QString describe() const;

    // The libpq connection string of every parameter but the password, each value quoted as
    // libpq reads it.
    QString connectionOptions() const;
};

// The outcome of reading a connection setting: a location, or why the setting was refused.
struct RegistryLocationParse
{
    RegistryLocation location;
    QString error; // empty when the setting was understood
    bool ok() const { return error.isEmpty(); }
};

// Reads the one connection setting the stations are configured with:
//   empty                                    the default SQLite file (defaultRegistryFile())
//   sqlite:///path/file.sqlite or a path     that SQLite file
//   postgresql://user@host:port/dbname       a PostgreSQL database over TCP
//   postgresql:///dbname?host=/socket/dir    a PostgreSQL database over its Unix socket
//   postgresql://user@a:5432,b:5432/dbname?target_session_attrs=read-write
//                                            the first of two servers that takes writes
// A postgresql URL is read by libpq itself, so it takes every parameter libpq takes in its
// query (sslmode=verify-full&sslrootcert=/path/root.crt, connect_timeout=5...). A password
// in the query is refused: it would be copied with the setting into every message.
RegistryLocationParse parseRegistryLocation(const QString &setting);

// zentavo/registry.sqlite in the data folder of this user (~/.local/share on Linux), the same
// for the window and the command line.
QString defaultRegistryFile();

// The connection setting in force: `given` when not empty (a command-line option, a test's own
// registry), else the environment variable ZENTAVO_REGISTRY, else the key "registry" of the
// program's settings file, else empty (the default SQLite file).
QString registrySettingInUse(const QString &given);

// The station's name as the records keep it: `given` when not empty (--station), else the key
// "station" of the program's settings file, else this machine's host name.
QString stationNameInUse(const QString &given);
