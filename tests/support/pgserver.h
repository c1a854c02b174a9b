#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PostgreSQL 15 server of a test's own: a fresh cluster in a temporary folder, reached over a
// Unix socket in that folder (and, when asked, over TCP on the loopback address), run as
// `nobody` when the test runs as root (the server refuses root). The destructor stops it, so
// a failing test does not leave it running.
class PgServer
{
public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // Before start(): listen on 127.0.0.1 at this port as well (see freePort()).
    void listenOnLoopback(int port) { m_tcpPort = port; }
    // Before start(): TLS with this certificate and key (copied into the server's folder);
    // pg_hba.conf then lets TCP clients in only over TLS.
    void useTls(const QString &certificateFile, const QString &keyFile);
    // Before start(): a server setting of postgresql.conf, name = value as written there.
    void setOption(const QString &name, const QString &value);

    // initdb and pg_ctl start; false with the reason when the server binaries are missing or
    // the server does not come up.
    bool start(QString *error);
    // A streaming standby of primary: pg_basebackup of the running primary, started in recovery
    // with its own socket folder. Instead of start().
    bool startStandbyOf(const PgServer &primary, QString *error);
    // pg_ctl stop: "immediate" is a server that dies, "fast" one that is shut down.
    bool stop(QString *error = nullptr, const QString &mode = QStringLiteral("immediate"));
    // Starts a server stopped by stop() again, with its databases as they were.
    bool startAgain(QString *error) { return startServer(error); }
    // pg_ctl promote of a standby; waits until it takes writes.
    bool promote(QString *error);
    bool isRunning() const { return m_running; }

    bool createDatabase(const QString &name, QString *error, const QString &owner = QString());
    // Runs SQL through psql as the cluster's superuser, or as `user`; *output gets psql's
    // output (unaligned, tuples only) and its errors.
    bool psql(const QString &database, const QString &sql, QString *output, const QString &user = QString());
    // The registry setting of a database on this server over its Unix socket, as `user`
    // (the superuser when empty).
    QString setting(const QString &database, const QString &user = QString()) const;
    QString socketDir() const { return m_dir.path(); }
    // The port of the socket (and of TCP when it listens there).
    int port() const { return m_tcpPort > 0 ? m_tcpPort : 5432; }
    QString logText() const;

    static QString binDir();
    static constexpr const char *kUser = "zentavo";
    // A TCP port on 127.0.0.1 that nothing listens on now.
    static int freePort();

private:
    // Runs a server program as the server's user; its output goes into *output.
    bool runAsServerUser(const QString &program, const QStringList &arguments, QString *output);
    bool serverProgramsPresent(QString *error) const;
    bool prepareFolder(QString *error);
    bool writeSettings(QString *error);
    bool startServer(QString *error);
    QString dataDir() const;

    QTemporaryDir m_dir;
    bool m_running = false;
    int m_tcpPort = 0;
    QString m_certificate;
    QString m_key;
    QStringList m_options;
};

// Runs program as `nobody` when this process is root, and as this user otherwise; the way
// tests reach what root's permissions would hide.
QStringList asUnprivileged(const QString &program, const QStringList &arguments);
// Gives path to the user asUnprivileged() runs as (a no-op when not root).
bool handToUnprivileged(const QString &path);

// The files of a small certificate authority made with openssl in folder: root.crt signs
// server.crt (key server.key) for localhost and 127.0.0.1; other-root.crt is a root that
// signed nothing here.
struct TestCertificates
{
    QString root;
    QString otherRoot;
    QString serverCertificate;
    QString serverKey;
};
bool makeTestCertificates(const QString &folder, TestCertificates *out, QString *error);
