// The administrator's side of a shared record of issued numbers, run as the real zentavo-batch
// on a PostgreSQL server of the test's own: the one-time set-up and the stations' rights.

#include "tests/support/pgserver.h"

#include "registry/batchregistry.h"
#include "tests/support/batchprocess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The status stays -1 for a run that never started, ran out of time or crashed, so it cannot be
// mistaken for an exit status a test expects.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// Runs the program to its end and collects its exit status and both outputs; the callers judge
// them.
Run zentavoBatch(const QStringList &arguments, const QString &home)
{
    QProcess process;
    // A home of its own: no settings file of this machine's user takes part.
    process.setProcessEnvironment(batchEnvironment(home));
    // A relative --out folder is resolved against this directory. historyOfOneStation() relies on
    // it to tell by the folder where a batch was started.
    process.setWorkingDirectory(home);
    process.start(QStringLiteral(ZENTAVO_BATCH_PATH), arguments);
    Run run;
    // waitForFinished() is false for a program that could not be started as well as for one that
    // is still running after three minutes. Both return the untouched result, with empty texts.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Everything of the database that a set-up could change, each row with its catalogue version
// (xmin), so that a rewrite of a row that leaves it as it was still shows.
const char kCatalogue[] =
    "SELECT string_agg(x, ' | ' ORDER BY x) FROM ("
    " SELECT c.relname::text || ' ' || c.relkind::text || ' ' || coalesce(c.relacl::text, '-') || ' ' || c.xmin::text "
    "AS x"
    "  FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace"
    " UNION ALL SELECT a.attrelid::regclass || '.' || a.attname || ' ' || coalesce(a.attacl::text, '-') || ' ' || "
    "a.xmin::text"
    "  FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid WHERE c.relnamespace = 'public'::regnamespace AND "
    "a.attnum > 0"
    " UNION ALL SELECT p.proname || ' ' || p.xmin::text FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace"
    " UNION ALL SELECT t.tgname || ' ' || t.xmin::text FROM pg_trigger t WHERE NOT t.tgisinternal"
    " UNION ALL SELECT 'extension ' || e.extname || ' ' || e.xmin::text FROM pg_extension e"
    " UNION ALL SELECT 'role ' || r.rolname || ' ' || r.xmin::text FROM pg_authid r WHERE r.rolname NOT LIKE 'pg\\_%'"
    " UNION ALL SELECT 'version ' || v.version || ' ' || v.xmin::text FROM schema_version v"
    ") s";

// The fields of one CSV line after RFC 4180 (quoted fields, doubled quotes).
QStringList csvFields(const QString &line)
{
    // Reads one line whose fields hold no line break, as the callers split the output at line ends
    // first. For example, "a""b",c gives the two fields a"b and c.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // This case must come before the plain quote below: inside quotes, two quotes in a row
        // stand for one in the text, and the second is skipped so that it does not end the quoted
        // part.
        if (quoted && c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
            field += c;
            ++i;
        } else if (c == QLatin1Char('"')) {
            // Quotes that open or close a field only switch the state and are not kept. While it
            // is on, a comma falls through to the last branch and becomes part of the field.
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field, so it is added here. An empty line therefore gives one
    // empty field, not an empty list.
    return fields << field;
}

} // namespace

// The tests share one server and the database "labels", and build on each other in the order
// declared. The set-up test makes the tables and the role zentavo_stations, the next one makes the
// logins station_a and station_b, and the last two work through those logins. Moving a test or
// running one alone breaks this, as does an extra record left before stationsKeepToTheirOwn(),
// which counts all batches.
class TestRegistryAdmin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void initOnceThenNothing();
    void stationsKeepToTheirOwn();
    void importTwice();
    void historyOfOneStation();

private:
    // The registry setting for "labels" under the given login, fit for --registry and for
    // BatchRegistry::open() alike.
    QString setting(const QString &user) const { return m_pg.setting(QStringLiteral("labels"), user); }
    // Runs a statement in "labels" past the program, to look at or prepare what the program sees.
    // Without a user it has the rights to make roles, which the owner "labels" lacks. On failure
    // the returned text holds the server's message, and ok tells the two cases apart.
    QString sql(const QString &statement, const QString &user = QString(), bool *ok = nullptr);

    PgServer m_pg;
    // Home and working directory of most runs, and the place of the files the tests make.
    QTemporaryDir m_home;
};

void TestRegistryAdmin::initTestCase()
{
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    QString error;
    QVERIFY2(m_pg.start(&error), qPrintable(error));
    // As the README's set-up: an owner of the database who is no superuser and may not make
    // roles, and one login per station.
    QString out;
    QVERIFY2(m_pg.psql(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE labels LOGIN"), &out), qPrintable(out));
    QVERIFY2(m_pg.createDatabase(QStringLiteral("labels"), &error, QStringLiteral("labels")), qPrintable(error));
    // This database is never set up, so that initOnceThenNothing() can watch a station meet an
    // empty one.
    QVERIFY2(m_pg.createDatabase(QStringLiteral("bare"), &error, QStringLiteral("labels")), qPrintable(error));
}

QString TestRegistryAdmin::sql(const QString &statement, const QString &user, bool *ok)
{
    QString output;
    const bool done = m_pg.psql(QStringLiteral("labels"), statement, &output, user);
    // Callers that compare the text leave ok out: an error message would not match what they
    // expect.
    if (ok)
        *ok = done;
    return output.trimmed();
}

// Takes the set-up through its states in turn: a database without tables, an owner without the
// stations' role, the first init that does the work, and a second one that must change nothing.
void TestRegistryAdmin::initOnceThenNothing()
{
    // A station's program on a database nobody set up says what to run, and makes nothing.
    const QString bare = m_pg.setting(QStringLiteral("bare"), QStringLiteral("labels"));
    const Run station = zentavoBatch({"history", "--registry", bare}, m_home.path());
    QCOMPARE(station.status, 6);
    QVERIFY2(station.err.contains(QStringLiteral("is not set up yet")), qPrintable(station.err));
    // The hint names the registry in the form describe() gives, so the expected text is built from
    // the parsed location and not from the raw setting.
    QVERIFY2(station.err.contains(QStringLiteral("zentavo-batch registry init --registry %1")
                                      .arg(parseRegistryLocation(bare).location.describe())),
             qPrintable(station.err));
    QString output;
    // The message alone would not show that the refused start left the database as it was, so the
    // tables are counted.
    QVERIFY(m_pg.psql(QStringLiteral("bare"),
                      QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), &output));
    QCOMPARE(output.trimmed(), QStringLiteral("0"));

    // The owner may not make the stations' role: told the one command that does.
    const Run noRole =
        zentavoBatch({"registry", "init", "--registry", setting(QStringLiteral("labels"))}, m_home.path());
    QCOMPARE(noRole.status, 6);
    QVERIFY2(noRole.err.contains(QStringLiteral("createuser --no-login zentavo_stations")), qPrintable(noRole.err));
    // A refused init leaves nothing half made: there is still no table, and the later init starts
    // from the same state.
    QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")), QStringLiteral("0"));

    bool ok = false;
    // Made with the rights sql() has by default, since "labels" may not make roles. It needs no
    // login of its own: the stations log in under their own roles and get its rights as members.
    output = sql(QStringLiteral("CREATE ROLE zentavo_stations NOLOGIN"), QString(), &ok);
    QVERIFY2(ok, qPrintable(output));
    const Run first =
        zentavoBatch({"registry", "init", "--registry", setting(QStringLiteral("labels"))}, m_home.path());
    QVERIFY2(first.status == 0, qPrintable(first.err));
    // The version comes from the registry's own constant, so a new table layout needs no change
    // here.
    QVERIFY2(first.out.contains(
                 QStringLiteral("made the tables (layout version %1)").arg(BatchRegistry::kSchemaVersion)),
             qPrintable(first.out));
    QVERIFY2(first.out.contains(QStringLiteral("gave zentavo_stations: ")), qPrintable(first.out));
    QVERIFY2(first.out.contains(QStringLiteral("UPDATE of batches.outcome")), qPrintable(first.out));
    // The tables belong to the login that ran init. The later tests count on it: the owner may
    // delete records, the stations may not.
    QCOMPARE(sql(QStringLiteral("SELECT tableowner FROM pg_tables WHERE tablename = 'batches'")),
             QStringLiteral("labels"));

    // Taken after the first init and compared after the second. As xmin changes with every rewrite
    // of a row, even granting the same rights again would show.
    const QString before = sql(QString::fromLatin1(kCatalogue));
    // Guards the comparison below: if the query failed, the same error text would come back twice
    // and count as equal.
    QVERIFY2(before.contains(QLatin1String("batches_guard")) && before.contains(QLatin1String("zentavo_stations")),
             qPrintable(before));
    const Run second =
        zentavoBatch({"registry", "init", "--registry", setting(QStringLiteral("labels"))}, m_home.path());
    QVERIFY2(second.status == 0, qPrintable(second.err));
    QVERIFY2(second.out.contains(QStringLiteral("is set up already; nothing was changed")), qPrintable(second.out));
    QCOMPARE(sql(QString::fromLatin1(kCatalogue)), before);
}

// Checks two barriers of the database. Rights on the table and its columns stop a statement before
// any row is looked at; a rule on the rows stops the changes those rights let through when the
// record is another station's, has ended, or would grow.
void TestRegistryAdmin::stationsKeepToTheirOwn()
{
    bool ok = false;
    // Neither login is granted anything directly, so whatever the stations can do below comes
    // through zentavo_stations.
    QString out = sql(QStringLiteral("CREATE ROLE station_a LOGIN IN ROLE zentavo_stations;"
                                     " CREATE ROLE station_b LOGIN IN ROLE zentavo_stations"),
                      QString(), &ok);
    QVERIFY2(ok, qPrintable(out));

    // Station A records and ends a batch of its own through the program.
    const QString folder = m_home.filePath(QStringLiteral("out-a"));
    const Run a = zentavoBatch({"--registry", setting(QStringLiteral("station_a")), "--devices", "2", "--ports", "1",
                                "--start", "700", "--quiet", "--out", folder},
                               m_home.path());
    QVERIFY2(a.status == 0, qPrintable(a.err));
    const QString id = sql(QStringLiteral("SELECT id FROM batches WHERE first_device = 700"));
    // db_role holds the database login that made the record. The refusals below go by it, not by
    // the station's name.
    QCOMPARE(sql(QStringLiteral("SELECT db_role || ' ' || outcome FROM batches WHERE id = %1").arg(id)),
             QStringLiteral("station_a done"));

    // Station A, still running a batch, and station B, which tries to end or change it.
    BatchRegistry stationA;
    QVERIFY2(stationA.open(setting(QStringLiteral("station_a"))), qPrintable(stationA.error()));
    NewBatch batch;
    batch.family.urlPrefix = QStringLiteral("http://rights.example/?c=");
    batch.family.separator = QStringLiteral("-");
    batch.firstDevice = 5000;
    batch.deviceCount = 100;
    batch.outputFolder = folder;
    // Reserved in this process and not finished yet, so devices 5000-5099 belong to a running
    // batch while station B tries its hand at it.
    const Reservation running = stationA.reserve(batch);
    QVERIFY2(running.status == Reservation::Status::Reserved, qPrintable(running.error));

    BatchRegistry stationB;
    QVERIFY2(stationB.open(setting(QStringLiteral("station_b"))), qPrintable(stationB.error()));
    // 4999 is one below the first device, so success would have given back all of station A's 100
    // numbers.
    QVERIFY(!stationB.finish(running.id, RecordOutcome::Cancelled, 4999));
    QVERIFY2(stationB.error().contains(
                 QStringLiteral(
                     "batch record %1 was recorded by the station role station_a; the role station_b may not change it")
                     .arg(running.id)),
             qPrintable(stationB.error()));

    // What the database refuses whatever program asks, each with its reason.
    const QList<QPair<QString, QString>> refused = {
        {QStringLiteral("DELETE FROM batches WHERE id = %1").arg(running.id),
         QStringLiteral("permission denied for table batches")},
        {QStringLiteral("DELETE FROM batches"), QStringLiteral("permission denied for table batches")},
        {QStringLiteral("TRUNCATE batches"), QStringLiteral("permission denied for table batches")},
        {QStringLiteral("UPDATE batches SET outcome = 'failed', last_device = 4999 WHERE id = %1").arg(running.id),
         QStringLiteral("was recorded by the station role station_a")},
        {QStringLiteral("UPDATE batches SET first_device = 90000 WHERE id = %1").arg(running.id),
         QStringLiteral("permission denied for table batches")},
        {QStringLiteral("UPDATE batches SET outcome = 'failed' WHERE id = %1").arg(id),
         QStringLiteral("was recorded by the station role station_a")},
        {QStringLiteral(
             "INSERT INTO batches (family, scheme, url_prefix, id_byte, code_separator, vendor_code, first_device,"
             " last_device, port_count, station, os_user, started_at, outcome, output_folder, db_role)"
             " VALUES ('f', 'hex-ports', 'p', 5, '-', '', 1, 1, 1, 's', 'u', 't', 'running', '/o', 'station_a')"),
         QStringLiteral("permission denied for table batches")},
        {QStringLiteral("DROP TABLE batches"), QStringLiteral("must be owner of table batches")},
    };
    // The reason is compared too, so that a statement failing for something else, such as a
    // misspelt column, does not pass. Changing the outcome gets past the column rights and is
    // stopped by the record's owner; changing first_device is stopped by the rights already.
    for (const auto &attempt : refused) {
        out = sql(attempt.first, QStringLiteral("station_b"), &ok);
        QVERIFY2(!ok, qPrintable(attempt.first));
        QVERIFY2(out.contains(attempt.second), qPrintable(attempt.first + QStringLiteral(": ") + out));
    }
    // Nor may station A take more devices at its batch's end, or change an ended batch.
    out = sql(QStringLiteral("UPDATE batches SET last_device = last_device + 50 WHERE id = %1").arg(running.id),
              QStringLiteral("station_a"), &ok);
    // The batch ends at 5099, so this asks for 5149. The end may only move down, as the finish()
    // below does with 5049.
    QVERIFY2(!ok && out.contains(QStringLiteral("may only give devices back")), qPrintable(out));
    out = sql(QStringLiteral("UPDATE batches SET outcome = 'failed' WHERE id = %1").arg(id),
              QStringLiteral("station_a"), &ok);
    QVERIFY2(!ok && out.contains(QStringLiteral("has ended (done)")), qPrintable(out));
    // The finished batch from 700 and the running one from 5000: no refused statement removed or
    // added a record.
    QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM batches")), QStringLiteral("2"));

    // Station A ends its own; the owner may close or delete any.
    QVERIFY2(stationA.finish(running.id, RecordOutcome::Cancelled, 5049), qPrintable(stationA.error()));
    out = sql(QStringLiteral("DELETE FROM batches WHERE id = %1").arg(id), QStringLiteral("labels"), &ok);
    QVERIFY2(ok, qPrintable(out));
    // With the other record deleted one row is left, so the query needs no condition. Devices
    // 5000-5049 stay with the batch, and the other 50 are free again.
    QCOMPARE(sql(QStringLiteral("SELECT id || ' ' || outcome || ' ' || last_device FROM batches")),
             QStringLiteral("%1 cancelled 5049").arg(running.id));
}

// Builds a local record, puts one conflicting batch into the shared one, then runs the same import
// twice. The first run must enter all but the conflicting batch; the second must know them again
// and enter none.
void TestRegistryAdmin::importTwice()
{
    // A station's own record before the shared one: 1,000 batches in its SQLite file, of
    // every outcome, one of them a re-issue.
    const QString file = m_home.filePath(QStringLiteral("station-c.sqlite"));
    {
        BatchRegistry local;
        QVERIFY2(local.open(file), qPrintable(local.error()));
        for (int i = 0; i < 1000; ++i) {
            NewBatch b;
            b.family.urlPrefix = QStringLiteral("http://import.example/?c=");
            b.family.separator = QStringLiteral("-");
            // Batches lie ten numbers apart and do not overlap: batch 3 covers 100030-100039,
            // batch 500 covers 105000-105009.
            b.firstDevice = 100000 + qint64(i) * 10;
            b.deviceCount = 10;
            b.portCount = 4;
            b.station = QStringLiteral("station-c");
            b.osUser = QStringLiteral("operator-c");
            b.outputFolder = QStringLiteral("/srv/labels/batch-%1").arg(i);
            // The last batch takes the numbers of batch 0, 100000-100009, a second time, hence the
            // re-issue mark and its reason.
            if (i == 999) {
                b.firstDevice = 100000;
                b.reissue = true;
                b.reissueReason = QStringLiteral("labels smudged");
            }
            const Reservation r = local.reserve(b);
            QVERIFY2(r.status == Reservation::Status::Reserved, qPrintable(r.error));
            // The outcomes take turns by the remainder of i: 0 is done, 1 cancelled, 2 failed.
            // Batch 999 has remainder 0 and so is done; batch 500 has remainder 2 and so failed.
            const RecordOutcome outcome = i % 3 == 0 ? RecordOutcome::Done
                : i % 3 == 1                         ? RecordOutcome::Cancelled
                                                     : RecordOutcome::Failed;
            // Batches 7, 107 and so on up to 907 are never finished, which leaves ten running. Of
            // the others, a done batch keeps its ten devices and the rest keep five: batch 500
            // ends at 105004.
            if (i % 100 != 7)
                QVERIFY2(local.finish(r.id, outcome, b.firstDevice + (outcome == RecordOutcome::Done ? 9 : 4)),
                         qPrintable(local.error()));
        }
    }
    // Another station recorded devices 105000-105004 in the shared record meanwhile: the
    // station's batch 500 (105000-105004 written) cannot go in.
    BatchRegistry other;
    QVERIFY2(other.open(setting(QStringLiteral("station_b"))), qPrintable(other.error()));
    NewBatch clash;
    clash.family.urlPrefix = QStringLiteral("http://import.example/?c=");
    clash.family.separator = QStringLiteral("-");
    // Exactly the five numbers batch 500 kept, under the same URL prefix and separator, so that
    // only this one batch of the file conflicts.
    clash.firstDevice = 105000;
    clash.deviceCount = 5;
    clash.station = QStringLiteral("station-b");
    clash.outputFolder = QStringLiteral("/srv/b");
    QVERIFY(other.reserve(clash).status == Reservation::Status::Reserved);

    // Both runs use the very same arguments, so the second is a true repeat.
    const QStringList import{"registry", "import", file, "--registry", setting(QStringLiteral("station_a"))};
    const Run first = zentavoBatch(import, m_home.path());
    // One batch left out is enough for status 5, although the other 999 were entered.
    QVERIFY2(first.status == 5, qPrintable(first.out + first.err));
    QVERIFY2(first.out.contains(QStringLiteral("1000 batches read from %1: 999 entered").arg(file)),
             qPrintable(first.out));
    QVERIFY2(first.out.contains(QStringLiteral("0 there already, 1 not entered")), qPrintable(first.out));
    // The report names the numbers in conflict and, below, the station that holds them, so an
    // administrator knows whom to ask.
    QVERIFY2(first.out.contains(QStringLiteral("devices 105000-105004 of hex-ports http://import.example/?c=")),
             qPrintable(first.out));
    QVERIFY2(first.out.contains(QStringLiteral("station-b")), qPrintable(first.out));

    // Sums up the imported records in one line, so that two states can be compared as text. The
    // start time is part of the distinct pair because batch 0 and its re-issue share the first
    // device 100000. The condition on the station keeps the conflicting record of station-b out.
    const auto imported = [this] {
        return sql(QStringLiteral(
            "SELECT count(*) || ' ' || count(DISTINCT (first_device, started_at)) || ' '"
            " || sum(last_device - first_device + 1) || ' ' || count(*) FILTER (WHERE outcome = 'running')"
            " || ' ' || count(*) FILTER (WHERE reissue = 1) || ' ' || min(db_role)"
            " FROM batches WHERE station = 'station-c'"));
    };
    // 999 records once each; devices as written (334 done of 10, the rest 5, the re-issue done);
    // ten left running, as the program that wrote them died.
    const QString after = imported();
    // Equal counts of rows and of distinct pairs mean that no record went in twice.
    QVERIFY2(after.startsWith(QLatin1String("999 999 ")), qPrintable(after));
    // Ten running, one re-issue, and station_a as the role: the records belong to the login that
    // ran the import.
    QVERIFY2(after.endsWith(QLatin1String(" 10 1 station_a")), qPrintable(after));
    // One record in full, batch 3: it was done, so it ends at 100039, and its folder and user are
    // those of the file, not of the importing run.
    QCOMPARE(
        sql(QStringLiteral(
            "SELECT outcome || ' ' || last_device || ' ' || output_folder || ' ' || os_user || ' '"
            " || (ended_at > started_at)::text FROM batches WHERE station = 'station-c' AND first_device = 100030")),
        QStringLiteral("done 100039 /srv/labels/batch-3 operator-c true"));

    const Run second = zentavoBatch(import, m_home.path());
    // The conflict is still there, so the repeat ends with status 5 as well.
    QVERIFY2(second.status == 5, qPrintable(second.out + second.err));
    QVERIFY2(second.out.contains(QStringLiteral("0 entered"))
                 && second.out.contains(QStringLiteral("999 there already, 1 not entered")),
             qPrintable(second.out));
    QCOMPARE(imported(), after);

    // Not a file: refused, and no empty record is made in its place.
    const QString missing = m_home.filePath(QStringLiteral("missing.sqlite"));
    const Run none = zentavoBatch({"registry", "import", missing, "--registry", setting(QStringLiteral("station_a"))},
                                  m_home.path());
    QCOMPARE(none.status, 3);
    QVERIFY2(none.err.contains(missing), qPrintable(none.err));
    // SQLite by default creates a file that is not there when it is opened, so its absence is
    // checked besides the status.
    QVERIFY(!QFileInfo::exists(missing));
}

// Makes four batches under three station names, then reads them back through the filters of
// history. The stations can be told apart only by the recorded name, as all runs use the login
// station_a.
void TestRegistryAdmin::historyOfOneStation()
{
    // Three stations on machines of one name: A and B named on the command line, C in its
    // settings file. Each writes into "labels" below the folder it was started in.
    QTemporaryDir homeC;
    QVERIFY(homeC.isValid());
    QVERIFY(QDir().mkpath(homeC.filePath(QStringLiteral(".config/zentavo"))));
    QFile ini(homeC.filePath(QStringLiteral(".config/zentavo/zentavo.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nstation=C\n");
    ini.close();
    const QString registry = setting(QStringLiteral("station_a"));
    // The options all four runs share. The URL prefix is used by no earlier test, so --prefix can
    // pick these records out of the shared database.
    const QStringList batch{"--devices", "1",       "--ports",
                            "1",         "--quiet", "--out",
                            "labels",    "--url",   "http://who.example/?c="};
    // Each pair holds a run's own options and its home. The last one runs in C's home but names B,
    // so it shows that the command line wins over the settings file.
    const QList<QPair<QStringList, QString>> runs = {
        {{"--station", "A", "--start", "10"}, m_home.path()},
        {{"--station", "B", "--start", "20"}, m_home.path()},
        {{"--start", "30"}, homeC.path()},
        {{"--station", "B", "--start", "40"}, homeC.path()},
    };
    for (const auto &run : runs) {
        const Run r = zentavoBatch(QStringList{"--registry", registry} + batch + run.first, run.second);
        QVERIFY2(r.status == 0, qPrintable(run.first.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err));
    }

    // The command word after the options, as an administrator types it.
    const Run b =
        zentavoBatch({"--registry", registry, "history", "--station", "B", "--csv", "--prefix", "who.example"},
                     m_home.path());
    QVERIFY2(b.status == 0, qPrintable(b.err));
    // The CSV lines end in CR LF; the empty part after the last one is dropped.
    QStringList lines = b.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading and the two batches of station B, from 20 and 40.
    QCOMPARE(lines.size(), 3);
    // The fields below are read by position, so the headings are checked first to show that 3 and
    // 9 are still the station and the folder.
    QCOMPARE(csvFields(lines[0]).at(3), QStringLiteral("station"));
    QCOMPARE(csvFields(lines[0]).at(9), QStringLiteral("folder"));
    const QStringList newest = csvFields(lines[1]);
    const QStringList oldest = csvFields(lines[2]);
    // Station, first device and folder in one comparison; the newest batch comes first. The folder
    // was given as "labels" but is recorded in full, which shows that this B batch was started in
    // C's home.
    QCOMPARE(newest.at(3) + newest.at(6) + QLatin1Char(' ') + newest.at(9),
             QStringLiteral("B40 ") + homeC.filePath(QStringLiteral("labels")));
    QCOMPARE(oldest.at(3) + oldest.at(6) + QLatin1Char(' ') + oldest.at(9),
             QStringLiteral("B20 ") + m_home.filePath(QStringLiteral("labels")));

    const Run c = zentavoBatch({"history", "--registry", registry, "--station", "C", "--csv"}, m_home.path());
    lines = c.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading and batch 30 only: the batch from 40 ran in the same home but was recorded under
    // B.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(csvFields(lines[1]).at(6), QStringLiteral("30"));
    // The user is taken from the record itself, so the filter below works under whatever account
    // the tests run.
    const QString me = csvFields(lines[1]).at(4);
    QVERIFY(!me.isEmpty());

    // The user filter, and the word anywhere for the other commands too.
    const Run mine = zentavoBatch({"--csv", "--user", me, "--prefix", "who.example", "history", "--registry", registry},
                                  m_home.path());
    // The heading and all four batches, as the same user ran them whatever the station.
    QCOMPARE(mine.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 5);
    const Run nobodyElse =
        zentavoBatch({"history", "--csv", "--user", "someone-else", "--registry", registry}, m_home.path());
    // A filter that matches nothing still prints the heading, so one line is left.
    QCOMPARE(nobodyElse.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 1);
    const Run check = zentavoBatch({"--registry", registry, "--url", "http://who.example/?c=", "--start", "20",
                                    "--devices", "1", "check"},
                                   m_home.path());
    // Number 20 was issued by station B's first run, so status 5 and the text show that the word
    // at the very end was taken as the command.
    QVERIFY2(check.status == 5 && check.out.contains(QStringLiteral("were issued already")),
             qPrintable(check.out + check.err));
    // A value that is a command's name stays a value.
    const Run company =
        zentavoBatch({"--registry", registry, "--framed", "--company", "history", "--devices", "1", "--ports", "1",
                      "--start", "50", "--quiet", "--out", "labels", "--url", "http://who.example/?c="},
                     m_home.path());
    // Device 50 is outside the four runs above, so the batch meets no conflict that could fail it
    // for another reason.
    QVERIFY2(company.status == 0, qPrintable(company.err));
}

// The tests need no display. Qt Test calls the private slots in the order they are declared, which
// the class depends on.
QTEST_GUILESS_MAIN(TestRegistryAdmin)
#include "tst_registryadmin.moc"
