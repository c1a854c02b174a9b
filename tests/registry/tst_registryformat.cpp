#include "registry/batchfamily.h"
#include "registry/historyformat.h"
#include "registry/registrylocation.h"
#include "tests/support/englishtexts.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

Q_DECLARE_METATYPE(BatchSettings)

class TestRegistryFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(installEnglishTexts());
    }

    void location_data();
    void location();
    void passwordIsNeverShown();

    void familyKey_data();
    void familyKey();

    void csvField_data();
    void csvField();
    void csvAndTable();
};

namespace {

QString settingsFolder()
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zentavo"),
                             QStringLiteral("zentavo"));
    return QFileInfo(settings.fileName()).absolutePath();
}

} // namespace

void TestRegistryFormat::location_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected"); // describe() of the location, or "!" + part of the refusal
    QTest::addColumn<QString>("fields");   // host|port|user|database|other parameters for PostgreSQL

    QTest::newRow("sqlite url") << "sqlite:///var/lib/zentavo/r.sqlite"
                                << "/var/lib/zentavo/r.sqlite"
                                << "";
    QTest::newRow("sqlite url, encoded") << "sqlite:///srv/a%20b.sqlite"
                                         << "/srv/a b.sqlite"
                                         << "";
    QTest::newRow("plain path") << "/srv/registry.sqlite"
                                << "/srv/registry.sqlite"
                                << "";
    // A relative path is the settings file's folder's when it says so, and refused otherwise.
    QTest::newRow("beside the settings file") << "./labels/r.sqlite" << settingsFolder() + "/labels/r.sqlite"
                                              << "";
    QTest::newRow("above the settings file")
        << "../r.sqlite" << QFileInfo(settingsFolder()).absolutePath() + "/r.sqlite"
        << "";
    QTest::newRow("home") << "~/r.sqlite" << QDir::homePath() + "/r.sqlite"
                          << "";
    QTest::newRow("relative path") << "r.sqlite"
                                   << "!is a relative path: write an absolute one, or ./r.sqlite"
                                   << "";
    QTest::newRow("empty is the default file") << "" << defaultRegistryFile() << "";
    QTest::newRow("tcp") << "postgresql://labels@db.example:5433/zentavo"
                         << "postgresql://labels@db.example:5433/zentavo"
                         << "db.example|5433|labels|zentavo|";
    QTest::newRow("tcp, default port") << "postgres://labels@db.example/zentavo"
                                       << "postgresql://labels@db.example/zentavo"
                                       << "db.example||labels|zentavo|";
    QTest::newRow("socket folder") << "postgresql:///reg?host=/run/postgresql"
                                   << "postgresql:///reg?host=/run/postgresql"
                                   << "/run/postgresql|||reg|";
    QTest::newRow("socket folder and user") << "postgresql://z@/reg?host=/tmp/s&port=5999"
                                            << "postgresql://z@/reg?host=/tmp/s&port=5999"
                                            << "/tmp/s|5999|z|reg|";
    QTest::newRow("query names database") << "postgresql://h/?dbname=reg&user=u"
                                          << "postgresql://u@h/reg"
                                          << "h||u|reg|";
    // Every libpq parameter passes through, by libpq's own reading of the URL.
    QTest::newRow("TLS checked against a root certificate")
        << "postgresql://labels@db.example/reg?sslmode=verify-full&sslrootcert=/etc/zentavo/root.crt"
        << "postgresql://labels@db.example/reg?sslmode=verify-full&sslrootcert=/etc/zentavo/root.crt"
        << "db.example||labels|reg|sslmode=verify-full,sslrootcert=/etc/zentavo/root.crt";
    QTest::newRow("two servers, the one that takes writes")
        << "postgresql://labels@db1.example:5432,db2.example:5433/reg?target_session_attrs=read-write&connect_timeout=3"
        << "postgresql://labels@db1.example:5432,db2.example:5433/reg?connect_timeout=3&target_session_attrs=read-write"
        << "db1.example,db2.example|5432,5433|labels|reg|connect_timeout=3,target_session_attrs=read-write";
    QTest::newRow("two socket folders")
        << "postgresql:///reg?host=/run/a,/run/b&port=5432,5433&application_name=station%20A"
        << "postgresql:///reg?host=/run/a,/run/b&port=5432,5433&application_name=station%20A"
        << "/run/a,/run/b|5432,5433||reg|application_name=station A";
    QTest::newRow("IPv6 server") << "postgresql://u@[::1]:5999/reg"
                                 << "postgresql://u@[::1]:5999/reg"
                                 << "::1|5999|u|reg|";

    QTest::newRow("no database") << "postgresql://labels@db.example/"
                                 << "!names no database"
                                 << "";
    QTest::newRow("bad port") << "postgresql://labels@db.example:99999/z"
                              << "!\"99999\", which is not a number"
                              << "";
    QTest::newRow("bad second port") << "postgresql://a:5432,b:0/z"
                                     << "!\"0\", which is not a number"
                                     << "";
    QTest::newRow("bad query port") << "postgresql:///z?host=/tmp&port=x"
                                    << "!\"x\", which is not a number"
                                    << "";
    QTest::newRow("sslmode") << "postgresql://h/z?sslmode=require"
                             << "postgresql://h/z?sslmode=require"
                             << "h|||z|sslmode=require";
    QTest::newRow("unknown query key") << "postgresql:///z?sslmodes=require"
                                       << "!invalid URI query parameter: \"sslmodes\""
                                       << "";
    QTest::newRow("a ';' the driver would change") << "postgresql://h/z?sslrootcert=/a;b"
                                                   << "!value with ';'"
                                                   << "";
    QTest::newRow("password in the query") << "postgresql:///z?password=s3cret"
                                           << "!~/.pgpass"
                                           << "";
    QTest::newRow("two path parts") << "postgresql://h/a/b"
                                    << "!not one name"
                                    << "";
    QTest::newRow("other kind") << "mysql://u@h/z"
                                << "!\"mysql\", which is not one of"
                                << "";
    QTest::newRow("sqlite with host") << "sqlite://host/x.sqlite"
                                      << "!names a host"
                                      << "";
    QTest::newRow("sqlite without file") << "sqlite:///"
                                         << "!names no file"
                                         << "";
}

void TestRegistryFormat::location()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    QFETCH(QString, fields);
    const RegistryLocationParse parsed = parseRegistryLocation(setting);
    if (expected.startsWith(QLatin1Char('!'))) {
        QVERIFY2(!parsed.ok(), qPrintable(parsed.location.describe()));
        QVERIFY2(parsed.error.contains(expected.mid(1)), qPrintable(parsed.error));
        return;
    }
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QCOMPARE(parsed.location.describe(), expected);
    if (fields.isEmpty()) {
        QCOMPARE(parsed.location.engine, RegistryLocation::Engine::Sqlite);
        return;
    }
    QCOMPARE(parsed.location.engine, RegistryLocation::Engine::Postgres);
    const RegistryLocation &l = parsed.location;
    QStringList others;
    for (const auto &p : l.parameters)
        others << p.first + QLatin1Char('=') + p.second;
    QCOMPARE(QStringList({l.host, l.port, l.user, l.database, others.join(QLatin1Char(','))}).join(QLatin1Char('|')),
             fields);
    // What goes to libpq names each parameter the URL gave, and the password never.
    const QString options = l.connectionOptions();
    for (const auto &p : l.parameters)
        QVERIFY2(options.contains(p.first + QStringLiteral("='")), qPrintable(options));
    QVERIFY2(!options.contains(QLatin1String("password")), qPrintable(options));
}

void TestRegistryFormat::passwordIsNeverShown()
{
    const RegistryLocationParse parsed = parseRegistryLocation(QStringLiteral("postgresql://u:s3cr%40t@h:5432/z"));
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QCOMPARE(parsed.location.password, QStringLiteral("s3cr@t")); // handed to the connection
    QCOMPARE(parsed.location.describe(), QStringLiteral("postgresql://u@h:5432/z"));

    // Two servers, a password with the URL's own delimiters; libpq never sees it in the URL.
    const RegistryLocationParse two =
        parseRegistryLocation(QStringLiteral("postgresql://u:p%2Fw%3A%40d@a:1,b:2/z?sslmode=require"));
    QVERIFY2(two.ok(), qPrintable(two.error));
    QCOMPARE(two.location.password, QStringLiteral("p/w:@d"));
    QCOMPARE(two.location.describe(), QStringLiteral("postgresql://u@a:1,b:2/z?sslmode=require"));
    QVERIFY(!two.location.connectionOptions().contains(QLatin1String("p/w")));

    for (const char *bad : {"postgresql://u:s3cret@h/", "postgresql://u:s3cret@h/z?x=1", "mysql://u:s3cret@h/z",
                            "postgresql://u:s3cret@h/z?password=s3cret", "postgresql://u:s3cret@h:x,y/z",
                            "postgresql://u:s3cret@h/z?sslmode=x%zz"}) {
        const RegistryLocationParse refused = parseRegistryLocation(QString::fromLatin1(bad));
        QVERIFY(!refused.ok());
        QVERIFY2(!refused.error.contains(QLatin1String("s3cret")), qPrintable(refused.error));
    }
}

void TestRegistryFormat::familyKey_data()
{
    QTest::addColumn<BatchSettings>("a");
    QTest::addColumn<BatchSettings>("b");
    QTest::addColumn<bool>("same");

    BatchSettings hex;
    hex.urlPrefix = QStringLiteral("http://x.example/?c=");
    hex.separator = QStringLiteral("-");
    hex.idByte = 5;
    BatchSettings tower = hex;
    tower.tower = true;
    tower.vendorCode = QStringLiteral("VA");

    BatchSettings s = hex;
    s.startNumber = 1;
    s.deviceCount = 99;
    s.portCount = 3;
    s.decimalPart = false;
    s.ffLine = false;
    QTest::newRow("numbers and list switches do not change the family") << hex << s << true;
    s = hex;
    s.idByte = 6;
    QTest::newRow("id byte") << hex << s << false;
    s = hex;
    s.separator = QStringLiteral("_");
    QTest::newRow("separator") << hex << s << false;
    s = hex;
    s.portCodes = false;
    // A device code ends in the port count as two hex digits, as a port code ends in its index:
    // 3 ports give ".../03", the code of a port-code batch's fourth port.
    QTest::newRow("device code against port codes") << hex << s << true;
    s = hex;
    s.urlPrefix += QLatin1Char('/');
    QTest::newRow("prefix") << hex << s << false;
    QTest::newRow("tower against hexadecimal") << hex << tower << false;
    s = tower;
    s.vendorCode = QStringLiteral("VB");
    s.idByte = 9;
    s.separator = QStringLiteral("/");
    QTest::newRow("tower: vendor, id byte and separator do not matter") << tower << s << true;

    // The separator and the prefix side by side could be read apart in two ways.
    BatchSettings a = hex;
    a.separator = QStringLiteral("|");
    a.urlPrefix = QStringLiteral("p");
    BatchSettings b = hex;
    b.separator = QString();
    b.urlPrefix = QStringLiteral("||p");
    QTest::newRow("separator and prefix boundary") << a << b << false;
}

void TestRegistryFormat::familyKey()
{
    QFETCH(BatchSettings, a);
    QFETCH(BatchSettings, b);
    QFETCH(bool, same);
    QCOMPARE(BatchFamily::of(a).key() == BatchFamily::of(b).key(), same);
}

void TestRegistryFormat::csvField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("csv");
    QTest::newRow("plain") << "abc"
                           << "abc";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("comma") << "a,b"
                           << "\"a,b\"";
    QTest::newRow("quote") << "say \"hi\""
                           << "\"say \"\"hi\"\"\"";
    QTest::newRow("line break") << "a\nb"
                                << "\"a\nb\"";
    QTest::newRow("carriage return") << "a\rb"
                                     << "\"a\rb\"";
    QTest::newRow("spaces stay bare") << " a b "
                                      << " a b ";
    QTest::newRow("wide characters") << "二维码/13000001"
                                     << "二维码/13000001";
}

void TestRegistryFormat::csvField()
{
    QFETCH(QString, field);
    QFETCH(QString, csv);
    QCOMPARE(::csvField(field), csv);
}

void TestRegistryFormat::csvAndTable()
{
    BatchRecord a;
    a.id = 7;
    a.family.scheme = CodeFamily::HexPorts;
    a.family.urlPrefix = QStringLiteral("http://x/?c=");
    a.family.idByte = 5;
    a.family.separator = QStringLiteral("-");
    a.firstDevice = 100;
    a.lastDevice = 149;
    a.portCount = 10;
    a.station = QStringLiteral("st1");
    a.osUser = QStringLiteral("op");
    a.startedAt = QDateTime(QDate(2026, 12, 31), QTime(8, 0, 1, 250), Qt::UTC);
    a.endedAt = QDateTime(QDate(2026, 12, 31), QTime(8, 5), Qt::UTC);
    a.outcome = RecordOutcome::Cancelled;
    a.errorCorrection = ErrorCorrection::Q;
    a.outputFolder = QStringLiteral("/out/二维码");
    BatchRecord b = a;
    b.id = 8;
    b.lastDevice = 99;
    b.outcome = RecordOutcome::Failed;
    b.reissue = true;
    b.reissueReason = QStringLiteral("jam, \"again\"\nsecond line");
    b.outputFolder = QStringLiteral("/o");
    b.errorCorrection = ErrorCorrection::H;

    const QString csv = historyCsv({a, b});
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4); // header, two records, and the empty rest after the last CRLF
    QCOMPARE(lines[0], QStringLiteral("id,started,ended,station,user,family,devices,ports,outcome,folder,reissue,ecc"));
    QCOMPARE(lines[1],
             QStringLiteral("7,2026-12-31T08:00:01.250Z,2026-12-31T08:05:00.000Z,st1,op,"
                            "\"hex-ports http://x/?c= id 05 sep \"\"-\"\"\",100-149,10,"
                            "cancelled after device 149,/out/二维码,,Q"));
    QVERIFY2(lines[2].endsWith(QStringLiteral("failed before any device,/o,\"jam, \"\"again\"\"\nsecond line\",H")),
             qPrintable(lines[2]));
    QVERIFY(lines[2].contains(QStringLiteral(",none (from 100),")));
    QVERIFY(lines[3].isEmpty());

    const QStringList table = historyTable({a, b}).split(QLatin1Char('\n'));
    QCOMPARE(table.size(), 5);
    QVERIFY(table[1].startsWith(QLatin1String("--  ")));
    // Every column starts at the same terminal column on every line, the wide folder name
    // counting twice.
    const int reissueColumn = displayWidth(table[0].left(table[0].indexOf(QLatin1String("reissue"))));
    const int eccColumn = displayWidth(table[0].left(table[0].indexOf(QLatin1String("ecc"))));
    // No reason: the empty cell padded to the level, which ends the line.
    QVERIFY2(displayWidth(table[2]) == eccColumn + 1 && table[2].endsWith(QLatin1String("  Q")), qPrintable(table[2]));
    QCOMPARE(displayWidth(table[3].left(table[3].indexOf(QLatin1String("jam")))), reissueColumn);
    QVERIFY2(table[3].contains(QLatin1String("jam, \"again\" second line  ")), qPrintable(table[3]));
    QVERIFY2(displayWidth(table[3]) == eccColumn + 1 && table[3].endsWith(QLatin1String("  H")), qPrintable(table[3]));
    const int folderColumn = displayWidth(table[0].left(table[0].indexOf(QLatin1String("folder"))));
    QCOMPARE(displayWidth(table[2].left(table[2].indexOf(QLatin1String("/out")))), folderColumn);
    QCOMPARE(displayWidth(QStringLiteral("/out/二维码")), 11);
    QVERIFY(table[4].isEmpty());
}

QTEST_GUILESS_MAIN(TestRegistryFormat)
#include "tst_registryformat.moc"
