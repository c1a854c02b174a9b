/*
 * Opens, checks and repairs the connection to a registry held in an SQLite file or a PostgreSQL
 * database. open() drops the old connection, makes or checks the SQLite file, then connects and
 * applies the session settings. After a statement fails, lost() tells a dead PostgreSQL connection
 * from a refusal, and reconnect() runs open() again on the location kept from the last attempt.
 * exec(), begin() and rollback() all work on that one connection, so a transaction spans the calls
 * made between them.
 */
#include "registry/registryconnection.h"

#include "generation/uitext.h"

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
    // Relaxed ordering is enough, as the number only has to be unique within the process. Qt keeps
    // connections in a process-wide list by name, and adding a name twice would replace the first.
    static QAtomicInt counter;
    return QStringLiteral("zentavo-registry-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

QString sqlReason(const QSqlError &error)
{
    // The driver's text goes in front unless the database's text already contains it: "Unable to
    // connect" and "timeout" give "Unable to connect: timeout", and either one alone stands as it
    // is.
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    else if (!driver.isEmpty() && !text.contains(driver))
        text = driver + QStringLiteral(": ") + text;
    return text.isEmpty() ? UiText::tr("没有给出原因") : text;
}

QString postgresConnectOptions(const RegistryLocation &location, const QString &programName)
{
    RegistryLocation withDefaults = location;
    // A value from the URL wins: connect_timeout=3 stays 3, and only a missing or empty one
    // becomes 10.
    if (withDefaults.parameter(QStringLiteral("connect_timeout")).isEmpty())
        withDefaults.parameters.append({QStringLiteral("connect_timeout"), QStringLiteral("10")});
    if (withDefaults.parameter(QStringLiteral("fallback_application_name")).isEmpty() && !programName.isEmpty())
        withDefaults.parameters.append({QStringLiteral("fallback_application_name"), programName});
    return withDefaults.connectionOptions();
}

QString plainConnectionReason(const QString &reason, const RegistryLocation &location)
{
    const QString rootCertificate = location.parameter(QStringLiteral("sslrootcert"));
    // libpq's own default place, used here only to name the file in the message.
    const QString root = rootCertificate.isEmpty() ? QStringLiteral("~/.postgresql/root.crt") : rootCertificate;
    QString meaning;
    // The first match decides, and the matches are on libpq's and the server's English wording. A
    // reason that matches nothing is returned unchanged, and a matched one is still quoted in full
    // after its meaning.
    if (reason.contains(QLatin1String("certificate verify failed"))) {
        meaning = UiText::tr("服务器的 TLS 证书不是由根证书 "
                             "%1（sslrootcert）签发的，这台服务器可能不是登记册的服务器；没有向它发送任何内容")
                      .arg(root);
    } else if (reason.contains(QLatin1String("does not match host name"))) {
        meaning = UiText::tr("服务器的 TLS 证书所写的主机名与登记册 URL 中的不同（sslmode=verify-full 会检查这一点）");
    } else if (reason.contains(QLatin1String("root certificate file"))
               && reason.contains(QLatin1String("does not exist"))) {
        meaning = UiText::tr("用来检查服务器 TLS 证书的根证书 %1 不存在").arg(root);
    } else if (reason.contains(QLatin1String("server does not support SSL"))) {
        meaning = UiText::tr("服务器不提供 TLS，而登记册 URL 的 sslmode 要求 TLS");
    } else if (reason.contains(QLatin1String("password authentication failed"))) {
        meaning = UiText::tr("服务器拒绝了用户的密码（来自 ~/.pgpass、PGPASSWORD 或 URL）");
    } else if (reason.contains(QLatin1String("no pg_hba.conf entry"))
               || reason.contains(QLatin1String("pg_hba.conf rejects"))) {
        meaning = UiText::tr("服务器的 pg_hba.conf 只允许这个用户从这里通过 TLS 登录，或根本不允许（sslmode=require 或 "
                             "verify-full 要求 TLS）");
    } else if (reason.contains(QLatin1String("read-write"))) {
        meaning = UiText::tr(
            "登记册 URL 所列的服务器现在都不接受写入（target_session_attrs=read-write）：是否有备用服务器尚未提升？");
    }
    return meaning.isEmpty() ? reason : meaning + UiText::tr("。服务器的回答：") + reason;
}

QString sqliteFileRefusal(const QString &path)
{
    QFile file(path);
    // No file is no refusal. open() has already made a missing file by the time it asks.
    if (!file.exists())
        return QString(); // made on first use
    if (!file.open(QIODevice::ReadOnly))
        return UiText::tr("它无法读取（%1）。").arg(file.errorString());
    if (file.size() == 0) {
        // SQLite would take it for a new, empty database, and the numbers the station issued
        // before would be forgotten without a word.
        return UiText::tr("它是空的（0 "
                          "字节），所以不是已发编号登记册（登记册从不为空）。如果登记册丢失了，请从备份恢复；删除这个空"
                          "文件则会新建一个登记册。");
    }
    static const QByteArray header("SQLite format 3", 16); // with its terminating NUL
    // A file shorter than 16 bytes reads short and so differs from the header too. Only the file's
    // kind is checked here, not which tables it holds.
    if (file.read(header.size()) != header)
        return UiText::tr("它不是 SQLite 数据库，所以不是已发编号登记册。");
    return QString();
}

bool createRecordFile(const QString &path, QString *error)
{
    // Made whole under another name and linked into place: another station process starting at
    // the same moment finds either no file or a whole one, never the empty file SQLite leaves
    // until its first write (which is refused as not a record).
    const QString made = QStringLiteral("%1.new-%2").arg(path).arg(QCoreApplication::applicationPid());
    // A connection name of its own, so that this short-lived database does not disturb the one a
    // RegistryConnection holds.
    const QString name = newConnectionName();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(made);
        if (db.open()) {
            QSqlQuery q(db);
            // SQLite writes nothing to a new file until the first change, so a table is created to
            // give it the header that sqliteFileRefusal() looks for.
            ok = q.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"));
            if (!ok)
                *error = sqlReason(q.lastError());
        } else {
            *error = sqlReason(db.lastError());
        }
        db.close();
    }
    // Qt requires every QSqlDatabase and QSqlQuery on the connection to be gone before its name is
    // removed, hence the inner block around them.
    QSqlDatabase::removeDatabase(name);
#ifdef Q_OS_UNIX
    // link() never replaces an existing file. EEXIST means another process was first, which counts
    // as success: its file stays and is the one open() goes on to use.
    if (ok && ::link(QFile::encodeName(made).constData(), QFile::encodeName(path).constData()) != 0
        && errno != EEXIST) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
#else
    // A rename that does not replace: the other process's file stays.
    if (ok && !QFile::rename(made, path) && !QFileInfo::exists(path)) {
        *error = UiText::tr("无法把它移到位");
        ok = false;
    }
#endif
    // After a link the file has two names and this drops the temporary one. After a lost race or a
    // failure it removes the unused file.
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
    // The member must let go of the connection before removeDatabase(), or Qt warns that it is
    // still in use. Calling this on a closed connection does nothing, so open() and the destructor
    // call it freely.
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
    return (m_postgres ? UiText::tr("PostgreSQL 登记册 %1") : UiText::tr("登记册文件 %1")).arg(m_location.describe());
}

bool RegistryConnection::open(const RegistryLocation &location, QString *error)
{
    // The location and engine are set before anything can fail, because where() builds each error
    // message from them and reconnect() needs the location after a failed attempt.
    close();
    m_location = location;
    m_postgres = location.engine == RegistryLocation::Engine::Postgres;
    const QString driver = m_postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        *error = UiText::tr("%1 无法打开：没有安装 Qt 的 %2 数据库驱动（Debian 软件包 %3）。")
                     .arg(where(), driver,
                          m_postgres ? QStringLiteral("libqt5sql5-psql") : QStringLiteral("libqt5sql5-sqlite"));
        return false;
    }

    if (!m_postgres) {
        const QString folder = QFileInfo(location.sqlitePath).absolutePath();
        if (!QDir().mkpath(folder)) {
            *error = UiText::tr("%1 无法打开：无法建立它的文件夹 %2（是否有同名文件挡在那里，或没有写入权限？）。")
                         .arg(where(), QDir::toNativeSeparators(folder));
            return false;
        }
        // A folder also counts as existing, so it would pass the test below and be reported with a
        // less helpful reason.
        if (QFileInfo(location.sqlitePath).isDir()) {
            *error = UiText::tr("%1 无法打开：它是一个文件夹。").arg(where());
            return false;
        }
        if (!QFileInfo::exists(location.sqlitePath) && !createRecordFile(location.sqlitePath, error)) {
            *error = UiText::tr("%1 无法建立：%2").arg(where(), *error);
            return false;
        }
        // Checked after creation, so a file that another process has just linked into place is
        // examined as well.
        const QString notARecord = sqliteFileRefusal(location.sqlitePath);
        if (!notARecord.isEmpty()) {
            *error = UiText::tr("%1 无法打开：%2").arg(where(), notARecord);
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
    // The reason is read before close(), which discards the database object holding it. Closing
    // also makes isOpen() false, so on PostgreSQL lost() stays true after a failed reconnect.
    if (!m_db.open()) {
        QString reason = sqlReason(m_db.lastError());
        if (m_postgres)
            reason = plainConnectionReason(reason, location);
        close();
        *error = UiText::tr("%1 无法打开：%2").arg(where(), reason);
        return false;
    }
    // These settings belong to the session, not the database, so they are applied again on each
    // open(), including those made by reconnect(). A failure here does not refuse the connection.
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
    // A connection closed by a failed open() has no handle to ask, and counts as lost.
    if (!isOpen())
        return true;
    // Qt hands out the driver's PGconn pointer inside a QVariant, so the type name is checked
    // before the cast. With any other handle the state is unknown and the connection is not called
    // lost.
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return false;
    // PQstatus() reports what libpq last noticed and sends nothing to the server. The answer is
    // therefore meaningful after a statement has failed, not as a test beforehand.
    PGconn *connection = *static_cast<PGconn *const *>(handle.data());
    return !connection || PQstatus(connection) == CONNECTION_BAD;
}

bool RegistryConnection::reconnect(int waitMs, QString *error)
{
    // A copy, because open() takes a reference and assigns m_location while it runs.
    const RegistryLocation location = m_location;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (open(location, error))
            return true;
        // At least one attempt is made, even with waitMs 0. With 30000, a failure at 28500 ms
        // sleeps and tries again, while one at 29500 ms gives up. An attempt already under way is
        // not cut short, so the call can last longer than waitMs.
        if (waited.elapsed() + 1000 > waitMs)
            return false;
        QThread::msleep(1000);
    }
}

bool RegistryConnection::exec(const QString &sql, QString *error)
{
    // On success *error is left untouched, so a caller must not read it as a sign of failure.
    QSqlQuery q(m_db);
    if (q.exec(sql))
        return true;
    *error = sqlReason(q.lastError());
    return false;
}

bool RegistryConnection::begin(QString *error)
{
    // Plain BEGIN locks no table on PostgreSQL; importRecords() calls lockReservations() straight
    // after it.
    return exec(m_postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), error);
}

void RegistryConnection::rollback()
{
    // A failure is dropped so that it does not hide the error that led here.
    QString ignored;
    exec(QStringLiteral("ROLLBACK"), &ignored);
}
