#include "registry/registryconnection.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <libpq-fe.h>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Every registry object has a connection of its own, so that registries on other threads
// or other locations never share one.
QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("zentavo-registry-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

QString sqlReason(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    else if (!driver.isEmpty() && !text.contains(driver))
        text = driver + QStringLiteral(": ") + text;
    return text.isEmpty() ? QStringLiteral("no reason given") : text;
}

QString postgresConnectOptions(const RegistryLocation &location, const QString &programName)
{
    RegistryLocation withDefaults = location;
    if (withDefaults.parameter(QStringLiteral("connect_timeout")).isEmpty())
        withDefaults.parameters.append({QStringLiteral("connect_timeout"), QStringLiteral("10")});
    if (withDefaults.parameter(QStringLiteral("fallback_application_name")).isEmpty() && !programName.isEmpty())
        withDefaults.parameters.append({QStringLiteral("fallback_application_name"), programName});
    return withDefaults.connectionOptions();
}

QString plainConnectionReason(const QString &reason, const RegistryLocation &location)
{
    const QString rootCertificate = location.parameter(QStringLiteral("sslrootcert"));
    const QString root = rootCertificate.isEmpty() ? QStringLiteral("~/.postgresql/root.crt") : rootCertificate;
    QString meaning;
    if (reason.contains(QLatin1String("certificate verify failed"))) {
        meaning = QStringLiteral("the server's TLS certificate is not signed by the root certificate %1 (sslrootcert), "
                                 "so the server may not be the registry's; nothing was sent to it")
                      .arg(root);
    } else if (reason.contains(QLatin1String("does not match host name"))) {
        meaning = QStringLiteral("the server's TLS certificate is made out for another host name than the one the "
                                 "registry URL names (sslmode=verify-full checks it)");
    } else if (reason.contains(QLatin1String("root certificate file"))
               && reason.contains(QLatin1String("does not exist"))) {
        meaning =
            QStringLiteral("the root certificate %1 that checks the server's TLS certificate is not there").arg(root);
    } else if (reason.contains(QLatin1String("server does not support SSL"))) {
        meaning = QStringLiteral("the server does not offer TLS, which the registry URL's sslmode requires");
    } else if (reason.contains(QLatin1String("password authentication failed"))) {
        meaning = QStringLiteral("the server refused the user's password (from ~/.pgpass, PGPASSWORD or the URL)");
    } else if (reason.contains(QLatin1String("no pg_hba.conf entry"))
               || reason.contains(QLatin1String("pg_hba.conf rejects"))) {
        meaning = QStringLiteral("the server's pg_hba.conf lets this user in from here only over TLS, or not at all "
                                 "(sslmode=require or verify-full asks for TLS)");
    } else if (reason.contains(QLatin1String("read-write"))) {
        meaning = QStringLiteral("none of the servers the registry URL names takes writes now "
                                 "(target_session_attrs=read-write): a standby not yet promoted?");
    }
    return meaning.isEmpty() ? reason : meaning + QStringLiteral(". The server said: ") + reason;
}

QString sqliteFileRefusal(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QString(); // made on first use
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read (%1).").arg(file.errorString());
    if (file.size() == 0) {
        // SQLite would take it for a new, empty database, and the numbers the station issued
        // before would be forgotten without a word.
        return QStringLiteral(
            "it is empty (0 bytes), so it is not a record of issued numbers, which is never empty. "
            "If the record was lost, restore it from a backup; remove the empty file to start a new one.");
    }
    static const QByteArray header("SQLite format 3", 16); // with its terminating NUL
    if (file.read(header.size()) != header)
        return QStringLiteral("it is not an SQLite database, so not a record of issued numbers.");
    return QString();
}

bool createRecordFile(const QString &path, QString *error)
{
    // Made whole under another name and linked into place: another station process starting at
    // the same moment finds either no file or a whole one, never the empty file SQLite leaves
    // until its first write (which is refused as not a record).
    const QString made = QStringLiteral("%1.new-%2").arg(path).arg(QCoreApplication::applicationPid());
    const QString name = newConnectionName();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(made);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"));
            if (!ok)
                *error = sqlReason(q.lastError());
        } else {
            *error = sqlReason(db.lastError());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
#ifdef Q_OS_UNIX
    if (ok && ::link(QFile::encodeName(made).constData(), QFile::encodeName(path).constData()) != 0
        && errno != EEXIST) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
#else
    // A rename that does not replace: the other process's file stays.
    if (ok && !QFile::rename(made, path) && !QFileInfo::exists(path)) {
        *error = QStringLiteral("it could not be moved into place");
        ok = false;
    }
#endif
    QFile::remove(made);
    return ok;
}

RegistryConnection::RegistryConnection()
    : m_name(newConnectionName())
{
}

RegistryConnection::~RegistryConnection()
{
    close();
}

void RegistryConnection::close()
{
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
}

bool RegistryConnection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

QString RegistryConnection::where() const
{
    return (m_postgres ? QStringLiteral("The PostgreSQL batch registry %1")
                       : QStringLiteral("The batch registry file %1"))
        .arg(m_location.describe());
}

bool RegistryConnection::open(const RegistryLocation &location, QString *error)
{
    close();
    m_location = location;
    m_postgres = location.engine == RegistryLocation::Engine::Postgres;
    const QString driver = m_postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        *error = QStringLiteral("%1 cannot be opened: Qt's %2 database driver is not installed (Debian package %3).")
                     .arg(where(), driver,
                          m_postgres ? QStringLiteral("libqt5sql5-psql") : QStringLiteral("libqt5sql5-sqlite"));
        return false;
    }

    if (!m_postgres) {
        const QString folder = QFileInfo(location.sqlitePath).absolutePath();
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("%1 cannot be opened: its folder %2 cannot be made (is there a file in its place, "
                                    "or no write permission?).")
                         .arg(where(), QDir::toNativeSeparators(folder));
            return false;
        }
        if (QFileInfo(location.sqlitePath).isDir()) {
            *error = QStringLiteral("%1 cannot be opened: it is a folder.").arg(where());
            return false;
        }
        if (!QFileInfo::exists(location.sqlitePath) && !createRecordFile(location.sqlitePath, error)) {
            *error = QStringLiteral("%1 cannot be made: %2").arg(where(), *error);
            return false;
        }
        const QString notARecord = sqliteFileRefusal(location.sqlitePath);
        if (!notARecord.isEmpty()) {
            *error = QStringLiteral("%1 cannot be opened: %2").arg(where(), notARecord);
            return false;
        }
    }

    m_db = QSqlDatabase::addDatabase(driver, m_name);
    if (m_postgres) {
        // Every parameter of the URL goes to libpq as it is; the password on its own, so that
        // it is in no string but the driver's.
        if (!location.password.isEmpty())
            m_db.setPassword(location.password);
        m_db.setConnectOptions(postgresConnectOptions(location, QCoreApplication::applicationName()));
    } else {
        m_db.setDatabaseName(location.sqlitePath);
        // Another station process holding the write lock makes this one wait, not fail.
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    }
    if (!m_db.open()) {
        QString reason = sqlReason(m_db.lastError());
        if (m_postgres)
            reason = plainConnectionReason(reason, location);
        close();
        *error = QStringLiteral("%1 cannot be opened: %2").arg(where(), reason);
        return false;
    }
    QString ignored;
    if (m_postgres) {
        // The set-up's "already exists, skipping" notices are no news to the operator.
        exec(QStringLiteral("SET client_min_messages = warning"), &ignored);
    } else {
        // LIKE compares case-sensitively on PostgreSQL; the history filter must not depend
        // on the engine.
        exec(QStringLiteral("PRAGMA case_sensitive_like = ON"), &ignored);
    }
    return true;
}

bool RegistryConnection::lost() const
{
    if (!m_postgres)
        return false;
    if (!isOpen())
        return true;
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return false;
    PGconn *connection = *static_cast<PGconn *const *>(handle.data());
    return !connection || PQstatus(connection) == CONNECTION_BAD;
}

bool RegistryConnection::reconnect(int waitMs, QString *error)
{
    const RegistryLocation location = m_location;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (open(location, error))
            return true;
        if (waited.elapsed() + 1000 > waitMs)
            return false;
        QThread::msleep(1000);
    }
}

bool RegistryConnection::exec(const QString &sql, QString *error)
{
    QSqlQuery q(m_db);
    if (q.exec(sql))
        return true;
    *error = sqlReason(q.lastError());
    return false;
}

bool RegistryConnection::begin(QString *error)
{
    return exec(m_postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), error);
}

void RegistryConnection::rollback()
{
    QString ignored;
    exec(QStringLiteral("ROLLBACK"), &ignored);
}
