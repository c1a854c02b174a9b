/*
 * Turns a registry setting into a RegistryLocation and back into text. parseRegistryLocation()
 * sorts a setting by its scheme into an SQLite path or a PostgreSQL URL, and refuses what it
 * cannot place with a message for the operator. A password is split off before libpq parses the
 * URL and stays out of both describe() and connectionOptions(). The lookups at the end choose
 * which setting and station name apply: the given one, then the configured ones.
 */
#include "registry/registrylocation.h"

#include "generation/uitext.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include <libpq-fe.h>

namespace {

RegistryLocationParse refuse(const QString &reason)
{
    RegistryLocationParse result;
    result.error = reason;
    return result;
}

// The folder of the settings file, which a "./" or "../" registry path starts from.
QString settingsFolder()
{
    // Made only to learn the file's path. The names must match those in registrySettingInUse(), so
    // that "./" means the folder of the file the setting is read from.
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zentavo"),
                             QStringLiteral("zentavo"));
    return QFileInfo(settings.fileName()).absolutePath();
}

// An SQLite file: an absolute path, "~/" for the home folder, or "./" and "../" for the settings
// file's folder. A bare relative path would hang on the folder the program happened to start
// in, so that two runs could use two records unawares: it is refused.
RegistryLocationParse sqliteAt(const QString &path)
{
    QString full = path;
    // Only "~/" is expanded: "~ann/reg.sqlite" counts as a relative path and is refused.
    if (path.startsWith(QLatin1String("~/")))
        full = QDir::home().filePath(path.mid(2));
    else if (path.startsWith(QLatin1String("./")) || path.startsWith(QLatin1String("../")))
        full = QDir(settingsFolder()).filePath(path);
    else if (QDir::isRelativePath(path))
        return refuse(
            UiText::tr("登记册文件“%1”是相对路径：请写绝对路径，或用 ./%1 表示设置文件所在文件夹 %2 中的文件。")
                .arg(path, QDir::toNativeSeparators(settingsFolder())));
    RegistryLocationParse result;
    result.location.engine = RegistryLocation::Engine::Sqlite;
    // "./a/../reg.sqlite" and "./reg.sqlite" end as the same path, and so as the same describe()
    // text and journal.
    result.location.sqlitePath = QDir::cleanPath(QFileInfo(full).absoluteFilePath());
    return result;
}

// Each port of a comma-separated list is empty (libpq's default) or a number from 1 to 65535.
bool portsAreNumbers(const QString &ports, QString *bad)
{
    // The split keeps empty parts: "5432,,5433" passes, "5432,0" fails with "0" as the bad port,
    // and an empty string is one empty part and passes.
    for (const QString &port : ports.split(QLatin1Char(','))) {
        if (port.isEmpty())
            continue;
        bool ok = false;
        const int value = port.toInt(&ok);
        if (!ok || value < 1 || value > 65535) {
            *bad = port;
            return false;
        }
    }
    return true;
}

// The URL's query keys, decoded, in order: for the refusal of a password there.
QStringList queryKeys(const QString &url)
{
    QStringList keys;
    const int mark = url.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return keys;
    // Decoded, because libpq decodes keys too: "pass%77ord" has to be found as "password".
    for (const QString &item : url.mid(mark + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts))
        keys << QUrl::fromPercentEncoding(item.section(QLatin1Char('='), 0, 0).toUtf8());
    return keys;
}

// A postgresql URL split at its password: the URL without it (all that libpq and any message
// ever see) and the password, decoded.
struct SplitUrl
{
    QString url;
    QString password;
    bool hasPassword = false;
};

SplitUrl splitPassword(const QString &setting)
{
    SplitUrl split;
    split.url = setting;
    const int authority = setting.indexOf(QLatin1String("://")) + 3;
    int end = setting.size();
    // The user, password and hosts end at the first '/' or '?', whichever comes earlier; an '@' or
    // ':' further on belongs to the path or the query.
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?')}) {
        const int at = setting.indexOf(stop, authority);
        if (at >= 0)
            end = qMin(end, at);
    }
    // The last '@' is the separator, so that an unescaped one stays in the password: "ann:a@b@db1"
    // gives "a@b".
    const int at = setting.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at < authority)
        return split;
    const int colon = setting.indexOf(QLatin1Char(':'), authority);
    // A colon after the '@' starts a port, as in "ann@db1:5433", not a password.
    if (colon < 0 || colon > at)
        return split;
    split.hasPassword = true;
    split.password = QUrl::fromPercentEncoding(setting.mid(colon + 1, at - colon - 1).toUtf8());
    split.url = setting.left(colon) + setting.mid(at);
    return split;
}

RegistryLocationParse parsePostgres(const QString &setting)
{
    const SplitUrl split = splitPassword(setting);
    const QString &shown = split.url;
    if (queryKeys(split.url).contains(QLatin1String("password"))) {
        // A password in the query would end up in every copy of the setting; the URL's
        // user:password@ form is kept out of messages, this one could not be hidden as well.
        return refuse(UiText::tr("登记册 URL 的查询部分含有密码；请改用 ~/.pgpass 或 PGPASSWORD。"));
    }

    // libpq reads the URL itself, so that every parameter it knows passes, as it knows it.
    char *parseError = nullptr;
    // The array lists every option libpq knows; those the URL does not give have a null value,
    // which the loop skips, so libpq's own defaults still apply at connection time.
    PQconninfoOption *options = PQconninfoParse(split.url.toUtf8().constData(), &parseError);
    if (!options) {
        // libpq leaves the message null when it ran out of memory.
        const QString reason = parseError ? QString::fromUtf8(parseError).trimmed() : UiText::tr("内存不足");
        PQfreemem(parseError);
        return refuse(UiText::tr("登记册设置 %1 不是 libpq 能读懂的 postgresql URL：%2。").arg(shown, reason));
    }

    RegistryLocationParse result;
    RegistryLocation &loc = result.location;
    loc.engine = RegistryLocation::Engine::Postgres;
    loc.password = split.password;
    QString refusal;
    for (const PQconninfoOption *option = options; option->keyword; ++option) {
        if (!option->val)
            continue;
        const QString key = QString::fromUtf8(option->keyword);
        const QString value = QString::fromUtf8(option->val);
        // Remembered instead of returned, so that the loop ends and the options are freed first.
        // The first offending value is the one reported.
        if (value.contains(QLatin1Char(';')) && refusal.isEmpty()) {
            // Qt's driver turns every ';' of the connection string into a space.
            refusal = UiText::tr("登记册 URL %1 给 %2 的值含有“;”，连接无法传递它。").arg(shown, key);
        }
        // The other parameters are kept in libpq's order, not the URL's: two URLs that differ only
        // in the order of their parameters get the same describe() text, and so the same journal.
        if (key == QLatin1String("host"))
            loc.host = value;
        else if (key == QLatin1String("port"))
            loc.port = value;
        else if (key == QLatin1String("user"))
            loc.user = value;
        else if (key == QLatin1String("dbname"))
            loc.database = value;
        else if (key != QLatin1String("password"))
            loc.parameters.append({key, value});
    }
    PQconninfoFree(options);
    if (!refusal.isEmpty())
        return refuse(refusal);

    QString badPort;
    if (!portsAreNumbers(loc.port, &badPort))
        return refuse(UiText::tr("登记册 URL %1 给出的端口“%2”不是 1 到 65535 的数字。").arg(shown, badPort));
    // libpq would otherwise take the user's name as the database.
    if (loc.database.isEmpty())
        return refuse(UiText::tr("登记册 URL %1 没有指定数据库；请写成 postgresql://user@host/dbname。").arg(shown));
    if (loc.database.contains(QLatin1Char('/')))
        return refuse(UiText::tr("登记册 URL %1 指定的数据库“%2”不是单个名称。").arg(shown, loc.database));
    return result;
}

// '/', ',' and ':' stay as they are, so that socket folders and host lists remain readable.
QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "/,:"));
}

// libpq's quoting of a connection-string value: in single quotes, with ' and \ escaped.
QString quoted(QString value)
{
    // Backslashes first: done second, this would double the ones just put before the quotes. a'b\c
    // becomes 'a\'b\\c'.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

} // namespace

// Takes libpq's keywords, the four with fields of their own included. A null string means the
// setting does not give the parameter; the password is never found here.
QString RegistryLocation::parameter(const QString &keyword) const
{
    if (keyword == QLatin1String("host"))
        return host;
    if (keyword == QLatin1String("port"))
        return port;
    if (keyword == QLatin1String("user"))
        return user;
    if (keyword == QLatin1String("dbname"))
        return database;
    for (const auto &p : parameters) {
        if (p.first == keyword)
            return p.second;
    }
    return QString();
}

// Not only for messages: journalFileFor() hashes this text, so a change to its form would give
// each shared record a new journal file and leave the batches in the old one unread.
QString RegistryLocation::describe() const
{
    if (engine == Engine::Sqlite)
        return QDir::toNativeSeparators(sqlitePath);
    const QStringList hosts = host.isEmpty() ? QStringList() : host.split(QLatin1Char(','));
    const QStringList ports = port.isEmpty() ? QStringList() : port.split(QLatin1Char(','));
    bool inAuthority = !hosts.isEmpty() && (ports.isEmpty() || ports.size() == hosts.size() || ports.size() == 1);
    for (const QString &h : hosts)
        inAuthority = inAuthority && !h.isEmpty() && !h.startsWith(QLatin1Char('/'));

    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += encoded(user) + QLatin1Char('@');
    QStringList query;
    if (inAuthority) {
        QStringList servers;
        for (int i = 0; i < hosts.size(); ++i) {
            // An IPv6 address needs brackets, or its colons would read as the start of a port:
            // "::1" with port 5433 becomes "[::1]:5433".
            QString server =
                hosts[i].contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(hosts[i]) : encoded(hosts[i]);
            // A single port holds for every host: "db1,db2" with 5433 gives "db1:5433,db2:5433".
            // An empty port is left out.
            if (!ports.isEmpty() && !ports.value(ports.size() == 1 ? 0 : i).isEmpty())
                server += QLatin1Char(':') + ports.value(ports.size() == 1 ? 0 : i);
            servers << server;
        }
        text += servers.join(QLatin1Char(','));
    } else {
        if (!host.isEmpty())
            query << QStringLiteral("host=") + encoded(host);
        if (!port.isEmpty())
            query << QStringLiteral("port=") + encoded(port);
    }
    text += QLatin1Char('/') + encoded(database);
    for (const auto &p : parameters)
        query << p.first + QLatin1Char('=') + encoded(p.second);
    if (!query.isEmpty())
        text += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return text;
}

// The password is not among the items, so whoever connects has to pass it separately. Empty fields
// are left out too, which leaves them to libpq's defaults.
QString RegistryLocation::connectionOptions() const
{
    QStringList items;
    const QPair<QString, QString> named[] = {{QStringLiteral("host"), host},
                                             {QStringLiteral("port"), port},
                                             {QStringLiteral("user"), user},
                                             {QStringLiteral("dbname"), database}};
    for (const auto &p : named) {
        if (!p.second.isEmpty())
            items << p.first + QLatin1Char('=') + quoted(p.second);
    }
    for (const auto &p : parameters)
        items << p.first + QLatin1Char('=') + quoted(p.second);
    return items.join(QLatin1Char(' '));
}

QString defaultRegistryFile()
{
    // One folder for both programs, the window and zentavo-batch, whatever each is called: a
    // station keeps one record.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The journals go into this file's folder as well, so moving it moves them. Nothing here
    // creates the folder.
    return QDir(folder).filePath(QStringLiteral("zentavo/registry.sqlite"));
}

RegistryLocationParse parseRegistryLocation(const QString &setting)
{
    const QString text = setting.trimmed();
    if (text.isEmpty())
        return sqliteAt(defaultRegistryFile());

    const int schemeEnd = text.indexOf(QLatin1String("://"));
    // Without a scheme the text is a file path, held to the same rules as the path of an sqlite
    // URL.
    if (schemeEnd < 0)
        return sqliteAt(text);

    const QString scheme = text.left(schemeEnd).toLower();
    if (scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres"))
        return parsePostgres(text);
    if (scheme == QLatin1String("sqlite")) {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid())
            return refuse(UiText::tr("登记册设置“%1”不是有效的 sqlite URL（%2）。").arg(text, url.errorString()));
        if (!url.host().isEmpty())
            return refuse(
                UiText::tr(
                    "登记册 URL“%1”指定了主机；SQLite 登记册是本工作站上的文件：请写成 sqlite:///path/to/file.sqlite。")
                    .arg(text));
        // Fully decoded, so that "%20" is a space in the file name. A query is refused rather than
        // silently dropped.
        const QString path = url.path(QUrl::FullyDecoded);
        if (path.isEmpty() || path == QLatin1String("/") || url.hasQuery())
            return refuse(UiText::tr("登记册 URL“%1”没有指定文件；请写成 sqlite:///path/to/file.sqlite。").arg(text));
        return sqliteAt(path);
    }
    // A Windows path like C:/x has no "://", so anything here is a URL of another kind.
    const QUrl other(text);
    // The password can be removed only from a URL that Qt can parse; of any other text just the
    // scheme is shown.
    const QString shown = other.isValid() ? other.toString(QUrl::RemovePassword) : scheme + QStringLiteral("://...");
    return refuse(UiText::tr("登记册设置“%1”的类型是“%2”，不是 postgresql:// 或 sqlite://。").arg(shown, scheme));
}

// An empty result is valid: parseRegistryLocation() turns it into the default file. An environment
// variable that is set but empty counts as not set.
QString registrySettingInUse(const QString &given)
{
    if (!given.isEmpty())
        return given;
    const QString fromEnvironment = qEnvironmentVariable("ZENTAVO_REGISTRY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zentavo"),
                             QStringLiteral("zentavo"));
    return settings.value(QStringLiteral("registry")).toString();
}

// Blank names fall through to the next source, and spaces around a name are cut, so that " A1 "
// and "A1" are recorded as one station. The machine's host name comes last.
QString stationNameInUse(const QString &given)
{
    if (!given.trimmed().isEmpty())
        return given.trimmed();
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zentavo"),
                             QStringLiteral("zentavo"));
    const QString configured = settings.value(QStringLiteral("station")).toString().trimmed();
    return configured.isEmpty() ? QSysInfo::machineHostName() : configured;
}
