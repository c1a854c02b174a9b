#include "registry/registryinit.h"

#include "registry/registryconnection.h"
#include "registry/registryschema.h"
#include "generation/uitext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// An SQL identifier in double quotes, as PostgreSQL's quote_ident writes one.
QString identifier(QString name)
{
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

bool querySingle(RegistryConnection &connection, const QString &sql, const QVariantList &values, QVariant *out,
                 QString *reason)
{
    QSqlQuery q(connection.database());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        *reason = sqlReason(q.lastError());
        return false;
    }
    *out = q.next() ? q.value(0) : QVariant();
    return true;
}

// What the stations' role must hold: reading every table, inserting batches (every column but
// the key and the recording role), and ending one (its outcome, last device and end time).
struct Right
{
    QString check; // has_*_privilege(role, ...) arguments after the role
    QString grant; // the GRANT that gives it
};

bool rightsOfStations(RegistryConnection &connection, const QString &role, QVector<Right> *out, QString *reason)
{
    const QString who = identifier(role);
    QSqlQuery q(connection.database());
    // Every table of the registry, so that tables a later layout adds are readable too.
    if (!q.exec(
            QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY tablename"))) {
        *reason = sqlReason(q.lastError());
        return false;
    }
    while (q.next()) {
        const QString table = q.value(0).toString();
        out->append({QStringLiteral("table:%1:SELECT").arg(table),
                     QStringLiteral("GRANT SELECT ON %1 TO %2").arg(identifier(table), who)});
    }
    if (!q.exec(QStringLiteral(
            "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema()"
            " AND table_name = 'batches' AND column_name NOT IN ('id', 'db_role') ORDER BY ordinal_position"))) {
        *reason = sqlReason(q.lastError());
        return false;
    }
    while (q.next()) {
        const QString column = q.value(0).toString();
        out->append({QStringLiteral("column:batches:%1:INSERT").arg(column),
                     QStringLiteral("GRANT INSERT (%1) ON batches TO %2").arg(identifier(column), who)});
    }
    // The codes of a batch: its frames and blocks written with it, its blocks freed at its end
    // (the guard on code_blocks keeps a station to its own running batches).
    for (const char *table : {"code_frames", "code_blocks"}) {
        q.prepare(
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema()"
                           " AND table_name = ? AND column_name <> 'id' ORDER BY ordinal_position"));
        q.addBindValue(QLatin1String(table));
        if (!q.exec()) {
            *reason = sqlReason(q.lastError());
            return false;
        }
        while (q.next()) {
            const QString column = q.value(0).toString();
            out->append(
                {QStringLiteral("column:%1:%2:INSERT").arg(QLatin1String(table), column),
                 QStringLiteral("GRANT INSERT (%1) ON %2 TO %3").arg(identifier(column), QLatin1String(table), who)});
        }
    }
    out->append(
        {QStringLiteral("table:code_blocks:DELETE"), QStringLiteral("GRANT DELETE ON code_blocks TO %1").arg(who)});
    for (const char *column : {"outcome", "last_device", "ended_at", "interrupted_at", "settled_note"}) {
        out->append({QStringLiteral("column:batches:%1:UPDATE").arg(QLatin1String(column)),
                     QStringLiteral("GRANT UPDATE (%1) ON batches TO %2").arg(QLatin1String(column), who)});
    }
    return true;
}

bool holds(RegistryConnection &connection, const QString &role, const Right &right, bool *held, QString *reason)
{
    const QStringList parts = right.check.split(QLatin1Char(':'));
    QVariant value;
    const bool table = parts[0] == QLatin1String("table");
    const QString sql = table ? QStringLiteral("SELECT has_table_privilege(?, ?, ?)")
                              : QStringLiteral("SELECT has_column_privilege(?, ?, ?, ?)");
    QVariantList values{role, parts[1], parts[2]};
    if (!table)
        values << parts[3];
    if (!querySingle(connection, sql, values, &value, reason))
        return false;
    *held = value.toBool();
    return true;
}

// The group role the stations' logins belong to: made here when this user may make roles,
// else the administrator is told the one command that makes it.
bool ensureRole(RegistryConnection &connection, const QString &role, RegistryInitResult *result)
{
    QString reason;
    QVariant exists;
    if (!querySingle(connection, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {role}, &exists,
                     &reason)) {
        result->error = UiText::tr("%1：无法读取其角色（%2）。").arg(connection.where(), reason);
        return false;
    }
    if (exists.toInt() > 0)
        return true;
    if (!connection.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(identifier(role)), &reason)) {
        result->error =
            UiText::tr(
                "%1：工作站的角色 %2 不存在，这个用户也无权建立它（%3）。请由服务器的超级用户建立一次：createuser "
                "--no-login %2；然后再运行 registry init。")
                .arg(connection.where(), role, reason);
        return false;
    }
    result->done << UiText::tr("建立了工作站的角色 %1（它自己不能登录：每个工作站的登录用户都加为它的成员）").arg(role);
    return true;
}

} // namespace

QString defaultStationRole()
{
    return QStringLiteral("zentavo_stations");
}

RegistryInitResult initialiseRegistry(const QString &setting, const QString &stationRole)
{
    RegistryInitResult result;
    const RegistryLocationParse parsed = parseRegistryLocation(setting);
    if (!parsed.ok()) {
        result.error = parsed.error;
        return result;
    }
    RegistryConnection connection;
    if (!connection.open(parsed.location, &result.error))
        return result;

    // The role first: a set-up that cannot be finished leaves the database as it was.
    if (connection.isPostgres()) {
        if (stationRole.trimmed().isEmpty()) {
            result.error = UiText::tr("工作站的角色没有名称。");
            return result;
        }
        if (!ensureRole(connection, stationRole, &result))
            return result;
    }
    int before = 0;
    if (!bringRegistrySchemaUp(connection, &result.error, &before))
        return result;
    if (before < kRegistrySchemaVersion) {
        result.done << (before == 0
                            ? UiText::tr("建立了表（结构版本 %1）").arg(kRegistrySchemaVersion)
                            : UiText::tr("把表从结构版本 %1 升级到 %2").arg(before).arg(kRegistrySchemaVersion));
    }
    if (!connection.isPostgres()) {
        result.ok = true;
        return result;
    }

    QVector<Right> rights;
    QString reason;
    if (!rightsOfStations(connection, stationRole, &rights, &reason)) {
        result.error = UiText::tr("%1：无法列出其表（%2）。").arg(connection.where(), reason);
        return result;
    }
    // Only what is missing is granted, so that a second run leaves the catalogue untouched.
    QStringList granted;
    for (const Right &right : rights) {
        bool held = false;
        if (!holds(connection, stationRole, right, &held, &reason)) {
            result.error = UiText::tr("%1：无法读取 %2 的权限（%3）。").arg(connection.where(), stationRole, reason);
            return result;
        }
        if (held)
            continue;
        if (!connection.exec(right.grant, &reason)) {
            result.error = UiText::tr("%1：%2 失败（%3）；registry init 要由数据库的所有者运行。")
                               .arg(connection.where(), right.grant, reason);
            return result;
        }
        const QStringList parts = right.check.split(QLatin1Char(':'));
        granted << (parts[0] == QLatin1String("table")
                        ? QStringLiteral("%1 on %2").arg(parts[2], parts[1])
                        : QStringLiteral("%1 of %2.%3").arg(parts[3], parts[1], parts[2]));
    }
    if (!granted.isEmpty())
        result.done << UiText::tr("授予 %1：%2").arg(stationRole, granted.join(QStringLiteral(", ")));
    result.ok = true;
    return result;
}
