#pragma once

#include <QString>
#include <QTemporaryDir>

// A PostgreSQL 15 server of a test's own: a fresh cluster in a temporary folder, reached only
// over a Unix socket in that folder, run as `nobody` when the test runs as root (the server
// refuses root). The destructor stops it, so a failing test does not leave it running.
class PgServer
{
public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // initdb and pg_ctl start; false with the reason when the server binaries are missing or
    // the server does not come up.
    bool start(QString *error);
    bool stop(QString *error = nullptr);
    bool isRunning() const { return m_running; }

    bool createDatabase(const QString &name, QString *error);
    // The registry setting of a database on this server.
    QString setting(const QString &database) const;
    QString socketDir() const { return m_dir.path(); }

    static QString binDir();
    static constexpr const char *kUser = "zentavo";

private:
    // Runs a server program as the server's user; its output goes into *output.
    bool runAsServerUser(const QString &program, const QStringList &arguments, QString *output);

    QTemporaryDir m_dir;
    bool m_running = false;
};

// Runs program as `nobody` when this process is root, and as this user otherwise; the way
// tests reach what root's permissions would hide.
QStringList asUnprivileged(const QString &program, const QStringList &arguments);
// Gives path to the user asUnprivileged() runs as (a no-op when not root).
bool handToUnprivileged(const QString &path);
