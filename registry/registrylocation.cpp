#include "registry/registrylocation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {

RegistryLocationParse refuse(const QString &reason)
{
    RegistryLocationParse result;
    result.error = reason;
    return result;
}

RegistryLocationParse sqliteAt(const QString &path)
{
    RegistryLocationParse result;
    result.location.engine = RegistryLocation::Engine::Sqlite;
    result.location.sqlitePath = QFileInfo(path).absoluteFilePath();
    return result;
}

bool isPortNumber(const QString &text, int *port)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > 65535)
        return false;
    *port = value;
    return true;
}

RegistryLocationParse parsePostgres(const QString &setting)
{
    const QUrl url(setting, QUrl::StrictMode);
    // The setting is quoted without its password, which must not reach a message either.
    const QString shown = url.isValid() ? url.toString(QUrl::RemovePassword) : QStringLiteral("the postgresql URL");
    if (!url.isValid())
        return refuse(QStringLiteral("The registry setting is not a valid postgresql URL (%1).").arg(url.errorString()));
    if (url.hasFragment())
        return refuse(QStringLiteral("The registry URL %1 has a '#' part, which a postgresql URL does not take.").arg(shown));

    RegistryLocationParse result;
    RegistryLocation &loc = result.location;
    loc.engine = RegistryLocation::Engine::Postgres;
    loc.user = url.userName(QUrl::FullyDecoded);
    loc.password = url.password(QUrl::FullyDecoded);
    loc.host = url.host(QUrl::FullyDecoded);
    loc.port = url.port(-1);
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    loc.database = path;

    const QUrlQuery query(url);
    for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
        const QString &key = item.first;
        const QString &value = item.second;
        if (key == QLatin1String("host")) {
            loc.host = value;
        } else if (key == QLatin1String("port")) {
            if (!isPortNumber(value, &loc.port))
                return refuse(QStringLiteral("The registry URL %1 gives the port \"%2\", which is not a number from 1 to 65535.").arg(shown, value));
        } else if (key == QLatin1String("user")) {
            loc.user = value;
        } else if (key == QLatin1String("dbname")) {
            loc.database = value;
        } else if (key == QLatin1String("password")) {
            // A password in the query would end up in every copy of the setting; the URL's
            // user:password@ form is kept out of messages, this one could not be hidden as well.
            return refuse(QStringLiteral("The registry URL %1 gives a password in its query; use ~/.pgpass or PGPASSWORD instead.").arg(shown));
        } else {
            return refuse(QStringLiteral("The registry URL %1 has the setting \"%2\", which is not one of host, port, user and dbname.").arg(shown, key));
        }
    }
    if (loc.database.isEmpty())
        return refuse(QStringLiteral("The registry URL %1 names no database; write postgresql://user@host/dbname.").arg(shown));
    if (loc.database.contains(QLatin1Char('/')))
        return refuse(QStringLiteral("The registry URL %1 names the database \"%2\", which is not one name.").arg(shown, loc.database));
    return result;
}

} // namespace

QString RegistryLocation::describe() const
{
    if (engine == Engine::Sqlite)
        return QDir::toNativeSeparators(sqlitePath);
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    if (!user.isEmpty())
        url.setUserName(user);
    const bool socketFolder = host.startsWith(QLatin1Char('/'));
    // An empty authority still needs the "//" of the URL; setHost("") gives it.
    url.setHost(socketFolder ? QString() : host);
    if (port > 0 && !socketFolder)
        url.setPort(port);
    url.setPath(QLatin1Char('/') + database);
    QUrlQuery query;
    if (socketFolder)
        query.addQueryItem(QStringLiteral("host"), host);
    if (socketFolder && port > 0)
        query.addQueryItem(QStringLiteral("port"), QString::number(port));
    if (!query.isEmpty())
        url.setQuery(query);
    QString text = url.toString(QUrl::RemovePassword | QUrl::PrettyDecoded);
    // QUrl writes "postgresql:/db" when there is no authority at all.
    if (!text.startsWith(QLatin1String("postgresql://")))
        text.replace(0, int(qstrlen("postgresql:")), QStringLiteral("postgresql://"));
    return text;
}

QString defaultRegistryFile()
{
    // One folder for both programs, the window and zentavo-batch, whatever each is called: a
    // station keeps one record.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(folder).filePath(QStringLiteral("zentavo/registry.sqlite"));
}

RegistryLocationParse parseRegistryLocation(const QString &setting)
{
    const QString text = setting.trimmed();
    if (text.isEmpty())
        return sqliteAt(defaultRegistryFile());

    const int schemeEnd = text.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return sqliteAt(text);

    const QString scheme = text.left(schemeEnd).toLower();
    if (scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres"))
        return parsePostgres(text);
    if (scheme == QLatin1String("sqlite")) {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid())
            return refuse(QStringLiteral("The registry setting \"%1\" is not a valid sqlite URL (%2).").arg(text, url.errorString()));
        if (!url.host().isEmpty())
            return refuse(QStringLiteral("The registry URL \"%1\" names a host; an SQLite registry is a file on this station: write sqlite:///path/to/file.sqlite.").arg(text));
        const QString path = url.path(QUrl::FullyDecoded);
        if (path.isEmpty() || path == QLatin1String("/") || url.hasQuery())
            return refuse(QStringLiteral("The registry URL \"%1\" names no file; write sqlite:///path/to/file.sqlite.").arg(text));
        return sqliteAt(path);
    }
    // A Windows path like C:/x has no "://", so anything here is a URL of another kind.
    const QUrl other(text);
    const QString shown = other.isValid() ? other.toString(QUrl::RemovePassword) : scheme + QStringLiteral("://...");
    return refuse(QStringLiteral("The registry setting \"%1\" is of the kind \"%2\", which is not one of postgresql:// and sqlite://.").arg(shown, scheme));
}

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
