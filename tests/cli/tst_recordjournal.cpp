// A station whose shared record (PostgreSQL) cannot be reached: with --offline its batches go
// into its journal and say "not recorded yet"; once the server is back they are entered at the
// next batch or by zentavo-batch sync, a batch that another station's issued codes meanwhile
// is told with both, and a batch killed with SIGKILL before the sync loses nothing.

#include "tests/support/batchprocess.h"
#include "registry/batchregistry.h"
#include "tests/support/pgserver.h"
#include "tests/support/sharedregistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

using Run = BatchProcessRun;

Run runBatch(const QString &home, const QStringList &arguments)
{
    return runBatchProcess(QStringLiteral(ZENTAVO_BATCH_PATH), home, arguments);
}

// The journal file a station with that home keeps for the shared record.
QString journalOf(const QString &home)
{
    const QDir folder(home + QStringLiteral("/.local/share/zentavo"));
    const QStringList found = folder.entryList({QStringLiteral("journal-*.sqlite")}, QDir::Files);
    return found.size() == 1 ? folder.filePath(found.first()) : QString();
}

QString describe(const Run &run)
{
    return QStringLiteral("status %1\n%2%3").arg(run.status).arg(run.out, run.err);
}

} // namespace

class TestRecordJournal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void journalEntersTheRecordLater();

private:
    PgServer m_pg;
    QTemporaryDir m_dir;
};

void TestRecordJournal::initTestCase()
{
    QVERIFY2(m_dir.isValid(), qPrintable(m_dir.errorString()));
    QString error;
    // No skip: CI installs the server, and a record untested on PostgreSQL is a fault.
    QVERIFY2(m_pg.start(&error), qPrintable(error));
    QVERIFY2(createSharedRegistry(m_pg, QStringLiteral("shared"), &error), qPrintable(error));
}

void TestRecordJournal::journalEntersTheRecordLater()
{
    const QString record = m_pg.setting(QStringLiteral("shared"));
    const QString a = m_dir.filePath(QStringLiteral("station-a"));
    const QString b = m_dir.filePath(QStringLiteral("station-b"));
    const auto batch = [&](const QString &home, int start, const QStringList &more = QStringList()) {
        return runBatch(home,
                        QStringList{"--registry", record, "--start", QString::number(start), "--devices", "10",
                                    "--ports", "1", "--no-pictures", "--list",
                                    m_dir.filePath(QStringLiteral("list-%1.txt").arg(start)), "--quiet"}
                            + more);
    };
    QString error;
    QVERIFY2(m_pg.stop(&error, QStringLiteral("fast")), qPrintable(error));

    // Without --offline an unreachable record refuses the batch, and says what else there is.
    Run run = batch(a, 100);
    QVERIFY2(run.status == 6 && run.err.contains(QLatin1String("--offline")), qPrintable(describe(run)));
    run = batch(a, 100, {"--offline"});
    QVERIFY2(run.status == 0, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QLatin1String("not recorded yet")), qPrintable(describe(run)));
    const QString journal = journalOf(a);
    QVERIFY2(!journal.isEmpty(), "no journal beside the default record");
    // The journal is a record of its own: it refuses its own codes twice.
    run = batch(a, 105, {"--offline"});
    QCOMPARE(run.status, 5);

    // A batch killed mid-way while offline: its record in the journal stays running.
    QProcess killed;
    killed.setProcessEnvironment(batchEnvironment(a));
    killed.start(QStringLiteral(ZENTAVO_BATCH_PATH),
                 {"--registry", record, "--offline", "--start", "5000", "--devices", "20000", "--ports", "2", "--out",
                  m_dir.filePath(QStringLiteral("killed")), "--quiet"});
    QVERIFY(killed.waitForStarted(30000));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && killed.state() == QProcess::Running
           && !QDir(m_dir.filePath(QStringLiteral("killed/二维码/5000"))).exists())
        QTest::qWait(50);
    QVERIFY(killed.state() == QProcess::Running);
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(30000));

    QVERIFY2(m_pg.startAgain(&error), qPrintable(error));
    // Meanwhile another station, which can reach the record, issues codes the journal holds.
    run = batch(b, 105);
    QVERIFY2(run.status == 0, qPrintable(describe(run)));

    run = runBatch(a, {"history", "--registry", record});
    QVERIFY2(run.status == 0, qPrintable(describe(run)));
    QCOMPARE(run.out.count(QStringLiteral("not recorded yet")), 2);

    // The sync enters the killed batch (its numbers issued: it never ended) and tells the
    // conflict with both batches; the conflicting one stays in the journal.
    run = runBatch(a, {"sync", "--registry", record});
    QVERIFY2(run.status == 5, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QLatin1String("100-109")) && run.err.contains(QLatin1String("105-114")),
             qPrintable(describe(run)));
    QVERIFY2(run.out.startsWith(QLatin1String("1 batch(es) entered")), qPrintable(describe(run)));
    run = runBatch(b, {"check", "--registry", record, "--start", "24999", "--devices", "1", "--ports", "2"});
    QVERIFY2(run.status == 5, qPrintable(describe(run)));
    run = runBatch(a, {"history", "--registry", record});
    QCOMPARE(run.out.count(QStringLiteral("not recorded yet")), 1);

    // Another batch made offline is entered by the next batch that reaches the record.
    QVERIFY2(m_pg.stop(&error, QStringLiteral("fast")), qPrintable(error));
    run = batch(a, 300, {"--offline"});
    QVERIFY2(run.status == 0, qPrintable(describe(run)));
    QVERIFY2(m_pg.startAgain(&error), qPrintable(error));
    run = batch(a, 400);
    QVERIFY2(run.status == 0, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QLatin1String("1 batch(es) of this station's journal entered")),
             qPrintable(describe(run)));
    run = runBatch(b, {"check", "--registry", record, "--start", "305", "--devices", "1", "--ports", "1"});
    QVERIFY2(run.status == 5, qPrintable(describe(run)));

    BatchRegistry shared;
    QVERIFY2(shared.open(record), qPrintable(shared.error()));
    int fromA = 0;
    for (const BatchRecord &r : shared.history().records)
        fromA += r.firstDevice == 5000 || r.firstDevice == 300 || r.firstDevice == 400 ? 1 : 0;
    QCOMPARE(fromA, 3);
}

QTEST_GUILESS_MAIN(TestRecordJournal)
#include "tst_recordjournal.moc"
