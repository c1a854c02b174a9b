// Records that their batch cannot end: a zentavo-batch killed with SIGKILL leaves its record
// running, the next start on the machine marks it interrupted (its numbers still issued), and
// `zentavo-batch close` settles it by hand.

#include "tests/support/batchprocess.h"
#include "registry/batchregistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

using Run = BatchProcessRun;

// Binds the program under test to the path the build passes in, so both tests run the same binary.
Run runBatch(const QString &home, const QStringList &arguments)
{
    return runBatchProcess(QStringLiteral(ZENTAVO_BATCH_PATH), home, arguments);
}

} // namespace

// The tests share nothing: each has its own temporary folder with a home and an SQLite record in
// it, so they can run in any order.
class TestRecordSettling : public QObject
{
    Q_OBJECT

private slots:
    void killedBatchIsInterruptedAtTheNextStart();
    void closeCommand_data();
    void closeCommand();
};

void TestRecordSettling::killedBatchIsInterruptedAtTheNextStart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString record = dir.filePath(QStringLiteral("registry.sqlite"));
    QProcess batch;
    batch.setProcessEnvironment(batchEnvironment(home));
    // The batch covers devices 5000-24999, enough work for it to be still writing when the kill
    // comes.
    batch.start(QStringLiteral(ZENTAVO_BATCH_PATH),
                {"--registry", record, "--start", "5000", "--devices", "20000", "--ports", "2", "--out",
                 dir.filePath(QStringLiteral("out")), "--quiet"});
    QVERIFY(batch.waitForStarted(30000));
    // Until its record is there and its first pictures are written.
    QElapsedTimer waited;
    waited.start();
    bool running = false;
    // The loop also ends when the batch exits by itself, so an early failure is reported at once
    // and not after 60 seconds.
    while (!running && waited.elapsed() < 60000 && batch.state() == QProcess::Running) {
        QTest::qWait(50);
        BatchRegistry registry;
        if (!registry.open(record))
            continue;
        const QVector<BatchRecord> records = registry.history().records;
        // Both are needed: the record shows that the numbers are reserved, the first device's
        // folder that writing has begun, so the kill falls inside the batch.
        running = records.size() == 1 && records.first().outcome == RecordOutcome::Running
            && QDir(dir.filePath(QStringLiteral("out/二维码/5000"))).exists();
    }
    QVERIFY2(running, "the batch's running record never showed");
    // Read before the kill, because QProcess gives 0 once the process has ended. SIGKILL cannot be
    // caught, so the batch gets no chance to write an end to its record.
    const qint64 pid = batch.processId();
    ::kill(pid_t(pid), SIGKILL);
    QVERIFY(batch.waitForFinished(30000));

    const Run history = runBatch(home, {"history", "--registry", record});
    QVERIFY2(history.status == 0, qPrintable(history.err));
    QVERIFY2(history.out.contains(QStringLiteral("interrupted (process %1 on").arg(pid)), qPrintable(history.out));
    // Its numbers stay issued.
    const Run check =
        runBatch(home, {"check", "--registry", record, "--start", "24000", "--devices", "1", "--ports", "2"});
    // 24000 lies near the end of 5000-24999. Status 5 says it counts as issued, however far the
    // batch had come.
    QVERIFY2(check.status == 5, qPrintable(check.out + check.err));
}

void TestRecordSettling::closeCommand_data()
{
    QTest::addColumn<QStringList>("close");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("freeFrom"); // the first device free afterwards; empty: none of the batch's

    // The batch holds 5000-5009. With 5004 as the last device written, 5005-5009 are given back.
    QTest::newRow("last device") << QStringList{"--last-device", "5004"} << 0 << QStringLiteral("5005");
    QTest::newRow("reason, all issued") << QStringList{"--reason", "station lost power"} << 0 << QString();
    // This row and the next are usage errors: status 2, and the record must stay as it was.
    QTest::newRow("neither") << QStringList() << 2 << QString();
    QTest::newRow("not a number") << QStringList{"--last-device", "x"} << 2 << QString();
}

void TestRecordSettling::closeCommand()
{
    QFETCH(QStringList, close);
    QFETCH(int, status);
    QFETCH(QString, freeFrom);

    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString record = dir.filePath(QStringLiteral("registry.sqlite"));
    // Kept outside the block, which closes the registry before the program opens the same file. No
    // finish() is called, so the record is left running.
    qint64 id = 0;
    {
        BatchRegistry registry;
        QVERIFY2(registry.open(record), qPrintable(registry.error()));
        BatchSettings s;
        s.startNumber = 5000;
        s.deviceCount = 10;
        s.portCount = 2;
        s.urlPrefix = QStringLiteral("http://c.example/?c=");
        s.separator = QStringLiteral("/");
        const Reservation r = registry.reserve(NewBatch::of(s, dir.path()));
        QVERIFY2(r.status == Reservation::Status::Reserved, qPrintable(r.error));
        id = r.id;
    }
    const Run closed = runBatch(home, QStringList{"close", QString::number(id), "--registry", record} + close);
    QVERIFY2(closed.status == status, qPrintable(QString::number(closed.status) + closed.err));
    BatchRegistry registry;
    QVERIFY2(registry.open(record), qPrintable(registry.error()));
    const BatchRecord r = registry.history().records.first();
    if (status != 0) {
        QCOMPARE(r.outcome, RecordOutcome::Running);
        return;
    }
    // A batch closed by hand is stored as failed. The note is what tells it from one that failed
    // by itself.
    QCOMPARE(r.outcome, RecordOutcome::Failed);
    QVERIFY(!r.settledNote.isEmpty());
    // A record ends only once: a second close is refused with status 6 even though its reason is a
    // valid one.
    const Run again =
        runBatch(home, QStringList{"close", QString::number(id), "--registry", record, "--reason", "twice"});
    QCOMPARE(again.status, 6);
    QVERIFY2(again.err.contains(QLatin1String("already ended")), qPrintable(again.err));
    const Run history = runBatch(home, {"history", "--registry", record});
    QVERIFY2(history.out.contains(QLatin1String("closed by hand")), qPrintable(history.out));
    // Where all numbers stay issued, the batch's last one, 5009, is asked for and must give 5;
    // otherwise 5005 must give 0.
    const QString first = freeFrom.isEmpty() ? QStringLiteral("5009") : freeFrom;
    // The URL and separator repeat those of the reservation, so that the check asks about the same
    // family of numbers.
    const Run check = runBatch(home,
                               {"check", "--registry", record, "--url", "http://c.example/?c=", "--separator", "/",
                                "--start", first, "--devices", "1", "--ports", "2"});
    QCOMPARE(check.status, freeFrom.isEmpty() ? 5 : 0);
}

QTEST_GUILESS_MAIN(TestRecordSettling)
#include "tst_recordsettling.moc"
