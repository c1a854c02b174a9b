/*
 * Runs PostgreSQL servers in temporary folders by starting the server programs as child processes,
 * and makes TLS certificates with openssl. A server begins either as a new cluster from initdb or
 * as a copy of a running primary from pg_basebackup; both ways then write the settings and start
 * it through pg_ctl. Options and TLS files are only stored until that point, so they have to be
 * given before the start. Programs that touch the data folder run as an unprivileged user, while
 * createdb and psql run as the caller and connect through the socket in the server's folder.
 */
#include "tests/support/pgserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool isRoot()
{
    return geteuid() == 0;
}

bool runProgram(const QString &program, const QStringList &arguments, const QString &folder, QString *output)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Merged, so that the error texts built from *output include what the program wrote to stderr.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        *output = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return false;
    }
    process.waitForFinished(180000);
    *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool appendTo(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return false;
    // Compares UTF-8 bytes with UTF-8 bytes; text.size() counts UTF-16 units and would differ for
    // non-ASCII text.
    return file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

// initdb and the server refuse to run as root, so root passes the command to nobody through
// runuser. The "--" keeps the program's own options from being read by runuser: initdb -D x
// becomes runuser -u nobody -- initdb -D x. The program to start is the first element of the
// result in either case.
QStringList asUnprivileged(const QString &program, const QStringList &arguments)
{
    if (!isRoot())
        return QStringList{program} + arguments;
    return QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                       program}
    + arguments;
}

// Changes the owner of this one path and not of a folder's contents, so files that root puts there
// later must be handed over one by one. Without root the servers run as the caller, who owns the
// files already.
bool handToUnprivileged(const QString &path)
{
    if (!isRoot())
        return true;
    const passwd *nobody = getpwnam("nobody");
    if (!nobody)
        return false;
    return ::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}

PgServer::PgServer()
    : m_dir(QStringLiteral("/tmp/zentavo-pg-XXXXXX"))
{
}

PgServer::~PgServer()
{
    // m_dir is destroyed after this body, so pg_ctl still finds the data folder here.
    stop();
}

QString PgServer::binDir()
{
    // Debian does not put initdb and pg_ctl on PATH, so the programs are called by their full
    // path.
    return QStringLiteral("/usr/lib/postgresql/15/bin");
}

// Binds to port 0, for which the kernel picks an unused loopback port, and reads the choice back
// with getsockname(). The socket is closed again before the return, so the number is found but not
// reserved. 0 means that none could be found.
int PgServer::freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

QString PgServer::dataDir() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

// Empty when there is no log yet, for example when pg_ctl failed before it could launch the
// server.
QString PgServer::logText() const
{
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(log.readAll());
}

// Keeps only the paths. The files are copied by writeSettings(), so they must still exist when the
// server is started.
void PgServer::useTls(const QString &certificateFile, const QString &keyFile)
{
    m_certificate = certificateFile;
    m_key = keyFile;
}

void PgServer::setOption(const QString &name, const QString &value)
{
    // The value is written as it stands, so it must bring the quotes that postgresql.conf needs:
    // the name cluster_name with the value 'standby', quotes included, gives cluster_name =
    // 'standby'.
    m_options << QStringLiteral("%1 = %2").arg(name, value);
}

bool PgServer::runAsServerUser(const QString &program, const QStringList &arguments, QString *output)
{
    const QStringList command = asUnprivileged(binDir() + QLatin1Char('/') + program, arguments);
    // The server's folder is the working directory because nobody can enter it, which need not
    // hold for the folder the test was started in.
    return runProgram(command.first(), command.mid(1), m_dir.path(), output);
}

bool PgServer::serverProgramsPresent(QString *error) const
{
    // Checked before anything is created, so that a missing package is reported by name and not as
    // a failed start.
    for (const char *program : {"initdb", "pg_ctl", "createdb", "psql", "pg_basebackup"}) {
        const QString path = binDir() + QLatin1Char('/') + QLatin1String(program);
        if (!QFileInfo(path).isExecutable()) {
            *error = QStringLiteral("The PostgreSQL 15 server program %1 is missing: install the Debian package "
                                    "postgresql-15 (scripts/setup-debian.sh does).")
                         .arg(path);
            return false;
        }
    }
    return true;
}

bool PgServer::prepareFolder(QString *error)
{
    if (!serverProgramsPresent(error))
        return false;
    if (!m_dir.isValid()) {
        *error = QStringLiteral("No temporary folder for the PostgreSQL server: %1").arg(m_dir.errorString());
        return false;
    }
    // A temporary folder is open to its owner alone, so under root this must come before initdb or
    // pg_basebackup creates the data folder in it as nobody.
    if (!handToUnprivileged(m_dir.path())) {
        *error = QStringLiteral("The folder %1 could not be given to the user nobody.").arg(m_dir.path());
        return false;
    }
    return true;
}

// The test's settings go at the end of postgresql.conf, where they win over initdb's (and,
// for a standby, over the primary's copied ones).
bool PgServer::writeSettings(QString *error)
{
    // Without a TCP port listen_addresses is empty, and the server can be reached only through the
    // socket in m_dir. With fsync off the data may not survive a crash of the machine, which a
    // temporary cluster does not need.
    QStringList lines =
        {QStringLiteral("unix_socket_directories = '%1'").arg(m_dir.path()),
         QStringLiteral("listen_addresses = '%1'").arg(m_tcpPort > 0 ? QStringLiteral("127.0.0.1") : QString()),
         QStringLiteral("fsync = off"), QStringLiteral("max_connections = 40")};
    // The port is also part of the socket's file name, as in .s.PGSQL.5432, so clients on the
    // socket have to give it too.
    if (m_tcpPort > 0)
        lines << QStringLiteral("port = %1").arg(m_tcpPort);
    QString hba;
    if (!m_certificate.isEmpty()) {
        // The key must belong to the server's user and be readable by it alone.
        const QString certificate = m_dir.filePath(QStringLiteral("server.crt"));
        const QString key = m_dir.filePath(QStringLiteral("server.key"));
        // QFile::copy() does not overwrite, so copies left by an earlier call would make it fail.
        QFile::remove(certificate);
        QFile::remove(key);
        if (!QFile::copy(m_certificate, certificate) || !QFile::copy(m_key, key)
            || !QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || !handToUnprivileged(certificate) || !handToUnprivileged(key)) {
            *error = QStringLiteral("The server's certificate and key could not be put into %1.").arg(m_dir.path());
            return false;
        }
        lines << QStringLiteral("ssl = on") << QStringLiteral("ssl_cert_file = '%1'").arg(certificate)
              << QStringLiteral("ssl_key_file = '%1'").arg(key);
        // Before initdb's own lines, which would let TCP clients in without TLS.
        hba = QStringLiteral("hostssl all all 127.0.0.1/32 trust\nhost all all 127.0.0.1/32 reject\n");
    }
    // Placed after the lines above, so that an option set by the test overrides them too: of a
    // repeated name PostgreSQL takes the last value, here for instance for max_connections.
    lines += m_options;
    const QString conf = dataDir() + QStringLiteral("/postgresql.conf");
    if (!appendTo(conf, QStringLiteral("\n# the test's own\n") + lines.join(QLatin1Char('\n')) + QLatin1Char('\n'))) {
        *error = QStringLiteral("%1 could not be written.").arg(conf);
        return false;
    }
    // The first line of pg_hba.conf that matches a connection decides, so new lines must stand at
    // the top and the file is rewritten, not appended to.
    if (!hba.isEmpty()) {
        const QString hbaFile = dataDir() + QStringLiteral("/pg_hba.conf");
        QFile file(hbaFile);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1 could not be read.").arg(hbaFile);
            return false;
        }
        const QByteArray old = file.readAll();
        file.close();
        // Truncating the existing file keeps its owner and mode, so the server's user can still
        // read it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(hba.toUtf8() + old) < 0) {
            *error = QStringLiteral("%1 could not be written.").arg(hbaFile);
            return false;
        }
    }
    return true;
}

bool PgServer::startServer(QString *error)
{
    QString output;
    // With -w pg_ctl returns once the server accepts connections, or fails after the 120 seconds
    // of -t, which is less than the 180 that runProgram() waits. -l sends the server's messages to
    // the file that logText() reads for the error text.
    if (!runAsServerUser(QStringLiteral("pg_ctl"),
                         {QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("-D"),
                          dataDir(), QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")),
                          QStringLiteral("start")},
                         &output)) {
        *error = QStringLiteral("pg_ctl start failed:\n%1\n%2").arg(output, logText());
        return false;
    }
    // Until this is set, stop() does nothing and reports success.
    m_running = true;
    return true;
}

bool PgServer::start(QString *error)
{
    if (!prepareFolder(error))
        return false;
    QString output;
    // kUser becomes the superuser that later connections use by default, and trust lets it in
    // without a password. The C locale makes sorting go by byte values, whatever the machine's
    // locale is. initdb refuses a data folder that is not empty, so a second start() on the same
    // object fails here.
    if (!runAsServerUser(QStringLiteral("initdb"),
                         {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), QLatin1String(kUser),
                          QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                          QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
                         &output)) {
        *error = QStringLiteral("initdb failed in %1:\n%2").arg(dataDir(), output);
        return false;
    }
    // initdb must have made the configuration files before they can be extended, and the server
    // reads them as it starts.
    return writeSettings(error) && startServer(error);
}

// The primary must be running, because the copy is taken through its socket. -X stream fetches the
// write-ahead log during the copy, so that the copy is complete in itself, and -c fast asks for an
// immediate checkpoint where the default would spread it over time.
bool PgServer::startStandbyOf(const PgServer &primary, QString *error)
{
    if (!prepareFolder(error))
        return false;
    QString output;
    // -R writes standby.signal and the primary's connection, so that the copy starts streaming.
    if (!runAsServerUser(QStringLiteral("pg_basebackup"),
                         {QStringLiteral("-D"), dataDir(), QStringLiteral("-h"), primary.socketDir(),
                          QStringLiteral("-U"), QLatin1String(kUser), QStringLiteral("-R"), QStringLiteral("-X"),
                          QStringLiteral("stream"), QStringLiteral("--no-sync"), QStringLiteral("-c"),
                          QStringLiteral("fast")},
                         &output)) {
        *error = QStringLiteral("pg_basebackup of %1 failed:\n%2").arg(primary.socketDir(), output);
        return false;
    }
    // Known to the primary by this name, for synchronous_standby_names.
    m_options << QStringLiteral("cluster_name = 'standby'");
    // The copied postgresql.conf still names the primary's socket folder, so this server's own
    // settings must be in place before it starts.
    return writeSettings(error) && startServer(error);
}

// Returns true at once when no server is running, so the destructor can follow an explicit stop().
// After a failure m_running stays set and a later call tries again. `error` may be null; `mode` is
// pg_ctl's shutdown mode, where immediate skips the clean shutdown and leaves recovery to the next
// start.
bool PgServer::stop(QString *error, const QString &mode)
{
    if (!m_running)
        return true;
    QString output;
    const bool stopped = runAsServerUser(QStringLiteral("pg_ctl"),
                                         {QStringLiteral("-w"), QStringLiteral("-D"), dataDir(), QStringLiteral("-m"),
                                          mode, QStringLiteral("stop")},
                                         &output);
    if (stopped)
        m_running = false;
    else if (error)
        *error = QStringLiteral("pg_ctl stop failed:\n%1").arg(output);
    return stopped;
}

// Needs a running standby, as pg_ctl refuses to promote any other server. Because of -w, true
// means that the promotion is complete and the server takes writes.
bool PgServer::promote(QString *error)
{
    QString output;
    if (!runAsServerUser(QStringLiteral("pg_ctl"),
                         {QStringLiteral("-w"), QStringLiteral("-D"), dataDir(), QStringLiteral("promote")}, &output)) {
        *error = QStringLiteral("pg_ctl promote failed:\n%1\n%2").arg(output, logText());
        return false;
    }
    return true;
}

// The owner, when given, must be an existing role; otherwise the database belongs to kUser, who
// connects.
bool PgServer::createDatabase(const QString &name, QString *error, const QString &owner)
{
    QStringList arguments{QStringLiteral("-h"),    m_dir.path(),         QStringLiteral("-p"),
                          QString::number(port()), QStringLiteral("-U"), QLatin1String(kUser)};
    if (!owner.isEmpty())
        arguments << QStringLiteral("--owner") << owner;
    QString output;
    // Runs as the caller, who either owns the server's folder or is root and so can reach the
    // socket in it.
    if (!runProgram(binDir() + QStringLiteral("/createdb"), arguments << name, QDir::tempPath(), &output)) {
        *error = QStringLiteral("createdb %1 failed: %2").arg(name, output);
        return false;
    }
    return true;
}

// -X ignores the user's psqlrc, and -q, -A and -t leave bare rows with fields separated by "|", so
// SELECT 1 gives "1" and a newline. An SQL error makes psql exit with a code other than 0, hence
// false, with the message in *output.
bool PgServer::psql(const QString &database, const QString &sql, QString *output, const QString &user)
{
    return runProgram(binDir() + QStringLiteral("/psql"),
                      {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                       QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), m_dir.path(),
                       QStringLiteral("-p"), QString::number(port()), QStringLiteral("-U"),
                       user.isEmpty() ? QLatin1String(kUser) : user, QStringLiteral("-d"), database,
                       QStringLiteral("-c"), sql},
                      QDir::tempPath(), output);
}

// The host goes into the query part because it is a folder: libpq takes a host that begins with a
// slash as a socket directory. The connection therefore uses the socket even when the server has a
// TCP port, and the port then only selects the socket file.
QString PgServer::setting(const QString &database, const QString &user) const
{
    QString text = QStringLiteral("postgresql://%1@/%2?host=%3")
                       .arg(user.isEmpty() ? QLatin1String(kUser) : user, database, m_dir.path());
    if (m_tcpPort > 0)
        text += QStringLiteral("&port=%1").arg(m_tcpPort);
    return text;
}

// Makes two unrelated roots and one server certificate signed by the first. The other root has
// signed nothing here, so a client that trusts only that one must reject the server.
bool makeTestCertificates(const QString &folder, TestCertificates *out, QString *error)
{
    const QDir dir(folder);
    out->root = dir.filePath(QStringLiteral("root.crt"));
    out->otherRoot = dir.filePath(QStringLiteral("other-root.crt"));
    out->serverCertificate = dir.filePath(QStringLiteral("server.crt"));
    out->serverKey = dir.filePath(QStringLiteral("server.key"));
    const QString extensions = dir.filePath(QStringLiteral("server.ext"));
    QFile ext(extensions);
    // Both names are listed, so a client that checks the host name accepts the certificate for
    // localhost as well as for 127.0.0.1.
    if (!ext.open(QIODevice::WriteOnly) || ext.write("subjectAltName = DNS:localhost, IP:127.0.0.1\n") < 0) {
        *error = QStringLiteral("%1 could not be written.").arg(extensions);
        return false;
    }
    // Flushes the text to disk before openssl reads the file.
    ext.close();
    const auto openssl = [&](const QStringList &arguments) {
        QString output;
        if (runProgram(QStringLiteral("openssl"), arguments, folder, &output))
            return true;
        *error = QStringLiteral("openssl %1 failed (the Debian package openssl): %2")
                     .arg(arguments.join(QLatin1Char(' ')), output);
        return false;
    };
    // -nodes leaves the keys without a passphrase, for which openssl would otherwise prompt.
    const QStringList newRoot{QStringLiteral("req"),      QStringLiteral("-x509"),  QStringLiteral("-newkey"),
                              QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                              QStringLiteral("2")};
    // The chain stops at the first failure, so *error describes that one. The order matters: the
    // last command signs server.csr with the root certificate and key made by the earlier ones.
    return openssl(newRoot
                   + QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=Zentavo test root"),
                                 QStringLiteral("-keyout"), dir.filePath(QStringLiteral("root.key")),
                                 QStringLiteral("-out"), out->root})
        && openssl(newRoot
                   + QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=Someone else's root"),
                                 QStringLiteral("-keyout"), dir.filePath(QStringLiteral("other-root.key")),
                                 QStringLiteral("-out"), out->otherRoot})
        && openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                    QStringLiteral("-nodes"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                    QStringLiteral("-keyout"), out->serverKey, QStringLiteral("-out"),
                    dir.filePath(QStringLiteral("server.csr"))})
        && openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    dir.filePath(QStringLiteral("server.csr")), QStringLiteral("-CA"), out->root,
                    QStringLiteral("-CAkey"), dir.filePath(QStringLiteral("root.key")),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-extfile"), extensions, QStringLiteral("-out"), out->serverCertificate});
}
