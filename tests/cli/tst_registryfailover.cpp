// A shared record that survives its server: a PostgreSQL primary with a streaming standby,
// both started by the test, the primary stopped while a station's batch runs, the standby
// promoted (or not). Run as the real zentavo-batch.

#include "tests/support/pgserver.h"

#include "registry/batchregistry.h"
#include "registry/registryinit.h"
#include "tests/support/batchprocess.h"
#include "tests/support/englishtexts.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

class TestRegistryFailover : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(installEnglishTexts()); }
    void batchAcrossTheSwitch_data();
    void batchAcrossTheSwitch();
};

namespace {

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace

void TestRegistryFailover::batchAcrossTheSwitch_data()
{
    QTest::addColumn<bool>("promoted");
    QTest::newRow("standby promoted") << true;
    QTest::newRow("no server takes writes") << false;
}

void TestRegistryFailover::batchAcrossTheSwitch()
{
    QFETCH(bool, promoted);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    PgServer primary;
    PgServer standby;
    QString error;
    QString out;
    QVERIFY2(primary.start(&error), qPrintable(error));
    QVERIFY2(primary.createDatabase(QStringLiteral("labels"), &error), qPrintable(error));
    // Both servers in one setting, the one that takes writes chosen by libpq.
    const QString setting =
        QStringLiteral("postgresql://%1@/labels?host=%2,%3&target_session_attrs=read-write&connect_timeout=2")
            .arg(QLatin1String(PgServer::kUser), primary.socketDir(), standby.socketDir());
    const RegistryInitResult init = initialiseRegistry(setting);
    QVERIFY2(init.ok, qPrintable(init.error));

    // The copy keeps none of the primary's wait for a standby once it is promoted itself.
    standby.setOption(QStringLiteral("synchronous_standby_names"), QStringLiteral("''"));
    QVERIFY2(standby.startStandbyOf(primary, &error), qPrintable(error));
    // A commit returns once the standby has it, so that a primary that dies loses no record.
    QVERIFY2(primary.psql(QStringLiteral("labels"), QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = '*'"),
                          &out),
             qPrintable(out));
    QVERIFY2(primary.psql(QStringLiteral("labels"), QStringLiteral("SELECT pg_reload_conf()"), &out), qPrintable(out));
    QVERIFY2(waitFor(
                 [&] {
                     return primary.psql(QStringLiteral("labels"),
                                         QStringLiteral("SELECT sync_state FROM pg_stat_replication"), &out)
                         && out.trimmed() == QLatin1String("sync");
                 },
                 60000),
             qPrintable(out));

    const auto sqlOn = [](PgServer &server, const QString &sql) {
        QString result;
        return server.psql(QStringLiteral("labels"), sql, &result) ? result.trimmed()
                                                                   : QStringLiteral("error: ") + result;
    };
    const QStringList batch{"--registry", setting, "--url", "http://failover.example/?c=", "--ports", "1", "--quiet"};

    // The station's batch runs; held still once its devices are recorded, it stays running
    // while the primary stops and the standby takes over.
    QProcess station;
    station.setProcessEnvironment(batchEnvironment(home.path()));
    station.setWorkingDirectory(home.path());
    station.start(QStringLiteral(ZENTAVO_BATCH_PATH),
                  batch
                      + QStringList{"--start", "13000001", "--devices", "3000", "--out",
                                    home.filePath(QStringLiteral("first"))});
    QVERIFY(station.waitForStarted(30000));
    QVERIFY2(waitFor(
                 [&] {
                     return sqlOn(primary, QStringLiteral("SELECT count(*) FROM batches WHERE outcome = 'running'"))
                         == QLatin1String("1");
                 },
                 60000),
             qPrintable(station.readAllStandardError()));
    QVERIFY(::kill(pid_t(station.processId()), SIGSTOP) == 0);
    // A second station, connected before the switch, reserves after it on the same connection.
    BatchRegistry waiting;
    QVERIFY2(waiting.open(setting), qPrintable(waiting.error()));
    QVERIFY2(primary.stop(&error, QStringLiteral("immediate")), qPrintable(error));
    if (promoted)
        QVERIFY2(standby.promote(&error), qPrintable(error));
    QVERIFY(::kill(pid_t(station.processId()), SIGCONT) == 0);

    NewBatch other;
    other.family.urlPrefix = QStringLiteral("http://failover.example/?c=");
    other.family.separator = QStringLiteral("/");
    other.firstDevice = 13005000;
    other.deviceCount = 10;
    other.portCount = 1;
    other.outputFolder = home.filePath(QStringLiteral("other"));
    // While the first station waits for its batch's end to be recorded.
    const Reservation afterSwitch = waiting.reserve(other);
    QVERIFY(station.waitForFinished(180000));
    const QString told = QString::fromUtf8(station.readAllStandardError());
    if (promoted) {
        QVERIFY2(afterSwitch.status == Reservation::Status::Reserved, qPrintable(afterSwitch.error));
        QVERIFY2(waiting.finish(afterSwitch.id, RecordOutcome::Done, 13005009), qPrintable(waiting.error()));
    } else {
        QCOMPARE(int(afterSwitch.status), int(Reservation::Status::Error));
        QVERIFY2(afterSwitch.error.contains(QStringLiteral("No server of the registry took writes again within 30 s")),
                 qPrintable(afterSwitch.error));
        QVERIFY2(afterSwitch.error.contains(QStringLiteral("the batch was not started")),
                 qPrintable(afterSwitch.error));
    }
    if (promoted) {
        QVERIFY2(station.exitCode() == 0, qPrintable(told));
        QCOMPARE(sqlOn(standby,
                       QStringLiteral(
                           "SELECT outcome || ' ' || first_device || '-' || last_device FROM batches ORDER BY id")),
                 QStringLiteral("done 13000001-13003000\ndone 13005000-13005009"));
    } else {
        // The operator is told that the end was not recorded, and what that means.
        QCOMPARE(station.exitCode(), 6);
        QVERIFY2(told.contains(QStringLiteral("the batch's end could not be recorded")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("No server of the registry took writes again within 30 s")),
                 qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("still says batch 1 is running, so all of its devices stay issued")),
                 qPrintable(told));
        QVERIFY2(standby.promote(&error), qPrintable(error));
        QCOMPARE(sqlOn(standby,
                       QStringLiteral("SELECT outcome || ' ' || first_device || '-' || last_device FROM batches")),
                 QStringLiteral("running 13000001-13003000"));
    }

    // The stations go on recording on the promoted standby, never over the numbers issued
    // before the switch.
    QProcess next;
    next.setProcessEnvironment(batchEnvironment(home.path()));
    next.setWorkingDirectory(home.path());
    next.start(QStringLiteral(ZENTAVO_BATCH_PATH),
               batch
                   + QStringList{"--start", "next", "--devices", "50", "--out",
                                 home.filePath(QStringLiteral("second"))});
    QVERIFY(next.waitForFinished(120000));
    QVERIFY2(next.exitCode() == 0, next.readAllStandardError());
    QCOMPARE(sqlOn(standby, QStringLiteral("SELECT count(*) || ' ' || count(DISTINCT started_at) FROM batches")),
             promoted ? QStringLiteral("3 3") : QStringLiteral("2 2"));
    QCOMPARE(sqlOn(standby,
                   QStringLiteral("SELECT first_device || '-' || last_device FROM batches WHERE outcome = 'done' ORDER "
                                  "BY id DESC LIMIT 1")),
             QStringLiteral("13003001-13003050"));
    QCOMPARE(
        sqlOn(standby,
              QStringLiteral(
                  "SELECT count(*) FROM batches a JOIN batches b ON a.id < b.id"
                  " AND int8range(a.first_device, a.last_device + 1) && int8range(b.first_device, b.last_device + 1)")),
        QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestRegistryFailover)
#include "tst_registryfailover.moc"
