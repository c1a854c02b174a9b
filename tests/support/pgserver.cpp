#include "tests/support/pgserver.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <pwd.h>
#include <unistd.h>

namespace {

bool isRoot()
{
    return geteuid() == 0;
}

} // namespace

QStringList asUnprivileged(const QString &program, const QStringList &arguments)
{
    if (!isRoot())
        return QStringList{program} + arguments;
    return QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program}
    + arguments;
}

bool handToUnprivileged(const QString &path)
{
    if (!isRoot())
        return true;
    const passwd *nobody = getpwnam("nobody");
    if (!nobody)
        return false;
    return ::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}

PgServer::PgServer() : m_dir(QStringLiteral("/tmp/zentavo-pg-XXXXXX")) {}

PgServer::~PgServer()
{
    stop();
}

QString PgServer::binDir()
{
    return QStringLiteral("/usr/lib/postgresql/15/bin");
}

bool PgServer::runAsServerUser(const QString &program, const QStringList &arguments, QString *output)
{
    const QStringList command = asUnprivileged(binDir() + QLatin1Char('/') + program, arguments);
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    if (!process.waitForStarted(30000)) {
        *output = QStringLiteral("%1 did not start: %2").arg(command.join(QLatin1Char(' ')), process.errorString());
        return false;
    }
    process.waitForFinished(180000);
    *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PgServer::start(QString *error)
{
    for (const char *program : {"initdb", "pg_ctl", "createdb"}) {
        const QString path = binDir() + QLatin1Char('/') + QLatin1String(program);
        if (!QFileInfo(path).isExecutable()) {
            *error = QStringLiteral("The PostgreSQL 15 server program %1 is missing: install the Debian package "
                                    "postgresql-15 (scripts/setup-debian.sh does).")
                         .arg(path);
            return false;
        }
    }
    if (!m_dir.isValid()) {
        *error = QStringLiteral("No temporary folder for the PostgreSQL server: %1").arg(m_dir.errorString());
        return false;
    }
    if (!handToUnprivileged(m_dir.path())) {
        *error = QStringLiteral("The folder %1 could not be given to the user nobody.").arg(m_dir.path());
        return false;
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    QString output;
    if (!runAsServerUser(QStringLiteral("initdb"),
                         {QStringLiteral("-D"), data, QStringLiteral("-U"), QLatin1String(kUser), QStringLiteral("-A"),
                          QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                          QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
                         &output)) {
        *error = QStringLiteral("initdb failed in %1:\n%2").arg(data, output);
        return false;
    }
    const QString options = QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off -c max_connections=40").arg(m_dir.path());
    if (!runAsServerUser(QStringLiteral("pg_ctl"),
                         {QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("-D"), data,
                          QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-o"),
                          options, QStringLiteral("start")},
                         &output)) {
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("pg_ctl start failed:\n%1\n%2").arg(output, QString::fromLocal8Bit(log.readAll()));
        return false;
    }
    m_running = true;
    return true;
}

bool PgServer::stop(QString *error)
{
    if (!m_running)
        return true;
    QString output;
    const bool stopped = runAsServerUser(QStringLiteral("pg_ctl"),
                                         {QStringLiteral("-w"), QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                          QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")},
                                         &output);
    if (stopped)
        m_running = false;
    else if (error)
        *error = QStringLiteral("pg_ctl stop failed:\n%1").arg(output);
    return stopped;
}

bool PgServer::createDatabase(const QString &name, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(binDir() + QStringLiteral("/createdb"),
                  {QStringLiteral("-h"), m_dir.path(), QStringLiteral("-U"), QLatin1String(kUser), name});
    process.waitForFinished(60000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("createdb %1 failed: %2").arg(name, QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

QString PgServer::setting(const QString &database) const
{
    return QStringLiteral("postgresql://%1@/%2?host=%3").arg(QLatin1String(kUser), database, m_dir.path());
}
