#pragma once

#include <QString>

// Where the batch registry lives: one SQLite file on this station, or a PostgreSQL database
// that several stations share.
struct RegistryLocation
{
    enum class Engine { Sqlite, Postgres };

    Engine engine = Engine::Sqlite;
    QString sqlitePath; // absolute path of the SQLite file

    // PostgreSQL: an empty host or port leaves the choice to libpq (its defaults, PGHOST...);
    // a host starting with '/' is the folder of the server's Unix socket.
    QString host;
    int port = -1;
    QString user;
    QString database;
    // Only ever handed to the driver for the connection; never shown, logged or written
    // anywhere. ~/.pgpass or PGPASSWORD, which libpq reads itself, are the better place.
    QString password;

    // The location in words for messages: the URL without the password, or the file path.
    QString describe() const;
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
// The query of a postgresql URL may also give port, user and dbname.
RegistryLocationParse parseRegistryLocation(const QString &setting);

// zentavo/registry.sqlite in the data folder of this user (~/.local/share on Linux), the same
// for the window and the command line.
QString defaultRegistryFile();

// The connection setting in force: `given` when not empty (a command-line option, a test's own
// registry), else the environment variable ZENTAVO_REGISTRY, else the key "registry" of the
// program's settings file, else empty (the default SQLite file).
QString registrySettingInUse(const QString &given);
