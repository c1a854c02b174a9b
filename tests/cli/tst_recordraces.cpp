// zentavo-batch and the record of issued numbers compared by code texts, run as the operators
// run it: a later batch whose codes equal an earlier one's in another scheme, length or form is
// refused with status 5; a batch whose own codes collide, or whose numbers pass 99999999, is
// refused before anything is written; stations racing for numbers on SQLite and PostgreSQL never
// get the same codes, whether they ask for the next free start or re-issue beside each other.

#include "tests/support/batchprocess.h"
#include "registry/batchregistry.h"
#include "tests/support/pgserver.h"
#include "tests/support/sharedregistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

const QString kSqlite = QStringLiteral("sqlite");
const QString kPostgres = QStringLiteral("postgresql");
const QString kUrl = QStringLiteral("http://t.example/rx5200/");

using Run = BatchProcessRun;

Run runBatch(const QString &home, const QStringList &arguments)
{
    return runBatchProcess(QStringLiteral(ZENTAVO_BATCH_PATH), home, arguments);
}

// Processes started at once that wait for one file to appear, so that they reach the record
// within milliseconds of each other, whatever their start-up took.
class Release
{
public:
    explicit Release(const QString &folder)
        : m_go(folder + QStringLiteral("/go"))
    {
        QFile::remove(m_go);
    }

    QProcess *add(const QString &home, const QStringList &arguments)
    {
        auto *p = new QProcess;
        p->setProcessEnvironment(batchEnvironment(home));
        p->start(QStringLiteral("/bin/sh"),
                 QStringList{QStringLiteral("-c"),
                             QStringLiteral("while [ ! -e \"$0\" ]; do sleep 0.005; done; exec \"$@\""), m_go,
                             QStringLiteral(ZENTAVO_BATCH_PATH)}
                     + arguments);
        m_processes.emplace_back(p);
        return p;
    }

    // Lets them go; true when every one ended on its own.
    bool go()
    {
        for (const auto &p : m_processes) {
            if (!p->waitForStarted(30000))
                return false;
        }
        QFile file(m_go);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.close();
        bool ended = true;
        for (const auto &p : m_processes)
            ended = p->waitForFinished(300000) && p->exitStatus() == QProcess::NormalExit && ended;
        return ended;
    }

private:
    QString m_go;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace

class TestRecordRaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void laterBatchWithTheSameCodes_data();
    void laterBatchWithTheSameCodes();
    void labelsOnPaperAreRecorded();
    void refusedBeforeAnythingIsWritten_data();
    void refusedBeforeAnythingIsWritten();
    void startNextRaces_data() { engines(); }
    void startNextRaces();
    void reissueBesideOrdinaryBatches_data() { engines(); }
    void reissueBesideOrdinaryBatches();

private:
    void engines();
    QString freshRecord(const QString &engine);

    PgServer m_pg;
    QTemporaryDir m_dir;
    int m_records = 0;
};

void TestRecordRaces::initTestCase()
{
    QVERIFY2(m_dir.isValid(), qPrintable(m_dir.errorString()));
    QString error;
    // No skip: CI installs the server, and a record untested on PostgreSQL is a fault.
    QVERIFY2(m_pg.start(&error), qPrintable(error));
}

void TestRecordRaces::engines()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << kSqlite;
    QTest::newRow("postgresql") << kPostgres;
}

QString TestRecordRaces::freshRecord(const QString &engine)
{
    const QString name = QStringLiteral("record%1").arg(++m_records);
    if (engine == kSqlite)
        return m_dir.filePath(name + QStringLiteral("/registry.sqlite"));
    QString error;
    if (!createSharedRegistry(m_pg, name, &error))
        qWarning("%s", qPrintable(error));
    return m_pg.setting(name);
}

void TestRecordRaces::laterBatchWithTheSameCodes_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("later");

    const QStringList tower{"--tower", "--url", kUrl};
    const QStringList rows[][2] = {
        // 13000001 as a whole device is port 01 of 130000.
        {tower + QStringList{"--ports", "10", "--start", "130000"},
         tower + QStringList{"--ports", "255", "--start", "13000001"}},
        // Port index 100 of 123456 is port 00 of 1234561.
        {tower + QStringList{"--ports", "101", "--start", "123456"},
         tower + QStringList{"--ports", "1", "--start", "1234561"}},
        // Across 9999999 and 10000000: 9999999 + "100" and 99999991 + "00".
        {tower + QStringList{"--ports", "200", "--start", "9999999"},
         tower + QStringList{"--ports", "2", "--start", "99999991"}},
        // Tower device 13000001's port 00 and hexadecimal device 19 of id byte 1 without a separator.
        {tower + QStringList{"--ports", "10", "--start", "13000001"},
         QStringList{"--url", kUrl, "--separator", "", "--id-byte", "1", "--ports", "1", "--start", "19"}},
    };
    const char *names[] = {"whole device = port 01", "port index 100 = a longer number's port 00",
                           "across 9999999 and 10000000", "tower = hexadecimal without separator"};
    for (const QString &engine : {kSqlite, kPostgres}) {
        for (int i = 0; i < int(std::size(rows)); ++i)
            QTest::addRow("%s %s", qPrintable(engine), names[i]) << engine << rows[i][0] << rows[i][1];
    }
}

// The commands of the operators who issued the same codes twice: the later batch is refused.
void TestRecordRaces::laterBatchWithTheSameCodes()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, first);
    QFETCH(QStringList, later);
    const QString record = freshRecord(engine);
    const QString home = m_dir.filePath(QStringLiteral("home"));
    const QStringList common{"--registry", record, "--devices", "1", "--quiet"};
    const QString out = m_dir.filePath(QStringLiteral("out%1").arg(m_records));

    Run run = runBatch(home, common + first + QStringList{"--out", out});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    run = runBatch(home, QStringList{"check"} + common + later);
    QVERIFY2(run.status == 5, qPrintable(QString::number(run.status) + run.err));
    const QString laterOut = out + QStringLiteral("-later");
    run = runBatch(home, common + later + QStringList{"--out", laterOut});
    QVERIFY2(run.status == 5, qPrintable(QString::number(run.status) + run.err));
    QVERIFY(!QDir(laterOut + QStringLiteral("/二维码")).exists());
}

// A PDF of the labels puts their codes on paper as pictures do: checked and recorded.
void TestRecordRaces::labelsOnPaperAreRecorded()
{
    const QString record = freshRecord(kSqlite);
    const QString home = m_dir.filePath(QStringLiteral("home"));
    const QString out = m_dir.filePath(QStringLiteral("paper%1").arg(m_records));
    const QStringList batch{"--registry", record, "--devices", "2", "--ports", "2", "--quiet"};
    Run run = runBatch(home, batch + QStringList{"--out", out});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QString pdf = m_dir.filePath(QStringLiteral("again%1.pdf").arg(m_records));
    run = runBatch(home, batch + QStringList{"--no-pictures", "--pdf", pdf, "--out", out + QStringLiteral("-pdf")});
    QVERIFY2(run.status == 5, qPrintable(QString::number(run.status) + run.err));
    QVERIFY(!QFile::exists(pdf));
    run = runBatch(home,
                   batch
                       + QStringList{"--no-pictures", "--pdf", pdf, "--start", "next", "--out",
                                     out + QStringLiteral("-pdf")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(QFile::exists(pdf));
    BatchRegistry registry;
    QVERIFY2(registry.open(record), qPrintable(registry.error()));
    const QVector<BatchRecord> records = registry.history().records;
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.first().firstDevice, qint64(13000003));
    QCOMPARE(records.first().outcome, RecordOutcome::Done);
}

void TestRecordRaces::refusedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // a text of the refusal

    QTest::newRow("device 100000000") << QStringList{"--tower",  "--ports",   "255", "--start",
                                                     "99999999", "--devices", "2"}
                                      << QStringLiteral("100000000");
    // 100000 + "100" is 1000001 + "00": a batch holding both devices would carry one code twice.
    QTest::newRow("two codes of the batch alike")
        << QStringList{"--tower", "--ports", "101", "--start", "100000", "--devices", "900002", "--no-pictures"}
        << QStringLiteral("100000100");
}

void TestRecordRaces::refusedBeforeAnythingIsWritten()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const QString record = freshRecord(kSqlite);
    const QString out = m_dir.filePath(QStringLiteral("refused%1").arg(m_records));
    const QString list = out + QStringLiteral("/list.txt");
    const Run run =
        runBatch(m_dir.filePath(QStringLiteral("home")),
                 arguments + QStringList{"--url", kUrl, "--registry", record, "--out", out, "--list", list});
    QVERIFY2(run.status == 3, qPrintable(QString::number(run.status) + run.err));
    QVERIFY2(run.err.contains(named), qPrintable(run.err));
    QVERIFY(!QFile::exists(list));
    QVERIFY(!QDir(out + QStringLiteral("/二维码")).exists());
    BatchRegistry registry;
    QVERIFY2(registry.open(record), qPrintable(registry.error()));
    QCOMPARE(registry.history().records.size(), 0);
}

// Twenty stations asking for the next free start at the same moment, five rounds: every one gets
// a range, and no two the same numbers.
void TestRecordRaces::startNextRaces()
{
    QFETCH(QString, engine);
    const QString record = freshRecord(engine);
    const QString home = m_dir.filePath(QStringLiteral("home"));
    constexpr int kStations = 20;
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        const QString folder = m_dir.filePath(QStringLiteral("next-%1-%2").arg(m_records).arg(round));
        QVERIFY(QDir().mkpath(folder));
        Release release(folder);
        std::vector<QProcess *> stations;
        for (int i = 0; i < kStations; ++i) {
            stations.push_back(
                release.add(home,
                            {"--registry", record, "--start", "next", "--devices", "5", "--ports", "1", "--no-pictures",
                             "--list", folder + QStringLiteral("/list%1.txt").arg(i), "--quiet"}));
        }
        QVERIFY(release.go());
        for (QProcess *p : stations)
            QVERIFY2(p->exitCode() == 0,
                     qPrintable(QStringLiteral("round %1: status %2: %3")
                                    .arg(round)
                                    .arg(p->exitCode())
                                    .arg(QString::fromUtf8(p->readAllStandardError()))));
    }
    BatchRegistry registry;
    QVERIFY2(registry.open(record), qPrintable(registry.error()));
    QVector<BatchRecord> records = registry.history().records;
    QCOMPARE(records.size(), kStations * kRounds);
    std::sort(records.begin(), records.end(),
              [](const BatchRecord &a, const BatchRecord &b) { return a.firstDevice < b.firstDevice; });
    for (int i = 0; i < records.size(); ++i) {
        QCOMPARE(records.at(i).outcome, RecordOutcome::Done);
        QCOMPARE(records.at(i).deviceCount(), qint64(5));
        if (i > 0)
            QVERIFY2(records.at(i).firstDevice > records.at(i - 1).lastDevice,
                     qPrintable(QStringLiteral("%1 and %2")
                                    .arg(records.at(i - 1).devicesText(), records.at(i).devicesText())));
    }
    qInfo("%d --start next runs on %s in %d rounds of %d released together: all reserved, no two ranges overlap",
          kStations * kRounds, qPrintable(engine), kRounds, kStations);
}

// A re-issue of devices S+5..S+24 over a batch of S..S+9, and at the same moment an ordinary batch
// of S+15..S+19 inside the re-issue's new part: either the ordinary batch is refused, or it was
// recorded first and the re-issue wrote over it knowingly (its record is older). Twenty pairs at
// once, five rounds.
void TestRecordRaces::reissueBesideOrdinaryBatches()
{
    QFETCH(QString, engine);
    const QString record = freshRecord(engine);
    const QString home = m_dir.filePath(QStringLiteral("home"));
    constexpr int kPairs = 20;
    constexpr int kRounds = 5;
    int first = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QString folder = m_dir.filePath(QStringLiteral("reissue-%1-%2").arg(m_records).arg(round));
        QVERIFY(QDir().mkpath(folder));
        const auto start = [&](int pair) { return QString::number(1000000 + (round * kPairs + pair) * 100); };
        const auto plus = [&](int pair, int n) { return QString::number(start(pair).toInt() + n); };
        for (int pair = 0; pair < kPairs; ++pair) {
            const Run base =
                runBatch(home,
                         {"--registry", record, "--start", start(pair), "--devices", "10", "--ports", "1",
                          "--no-pictures", "--list", folder + QStringLiteral("/base%1.txt").arg(pair), "--quiet"});
            QVERIFY2(base.status == 0, qPrintable(base.err));
        }
        Release release(folder);
        std::vector<std::pair<QProcess *, QProcess *>> pairs;
        for (int pair = 0; pair < kPairs; ++pair) {
            QProcess *again = release.add(home,
                                          {"--registry", record, "--reissue", "labels smudged", "--start",
                                           plus(pair, 5), "--devices", "20", "--ports", "1", "--no-pictures", "--list",
                                           folder + QStringLiteral("/again%1.txt").arg(pair), "--quiet"});
            QProcess *ordinary = release.add(home,
                                             {"--registry", record, "--start", plus(pair, 15), "--devices", "5",
                                              "--ports", "1", "--no-pictures", "--list",
                                              folder + QStringLiteral("/ordinary%1.txt").arg(pair), "--quiet"});
            pairs.emplace_back(again, ordinary);
        }
        QVERIFY(release.go());
        for (const auto &p : pairs) {
            QVERIFY2(p.first->exitCode() == 0, p.first->readAllStandardError());
            QVERIFY2(p.second->exitCode() == 0 || p.second->exitCode() == 5, p.second->readAllStandardError());
        }
    }

    BatchRegistry registry;
    QVERIFY2(registry.open(record), qPrintable(registry.error()));
    const QVector<BatchRecord> records = registry.history().records;
    for (const BatchRecord &o : records) {
        if (o.reissue || o.deviceCount() != 5)
            continue;
        // An ordinary batch inside a re-issue's new part: recorded only when it came first.
        for (const BatchRecord &r : records) {
            if (r.reissue && r.firstDevice <= o.firstDevice && o.lastDevice <= r.lastDevice) {
                QVERIFY2(o.id < r.id,
                         qPrintable(QStringLiteral("ordinary record %1 (%2) after re-issue %3 (%4)")
                                        .arg(o.id)
                                        .arg(o.devicesText())
                                        .arg(r.id)
                                        .arg(r.devicesText())));
                ++first;
            }
        }
    }
    const int refused = kPairs * kRounds - first;
    QCOMPARE(records.size(), kPairs * kRounds * 2 + first);
    qInfo("%d re-issue/ordinary pairs on %s: %d ordinary batches refused, %d recorded before their re-issue, none "
          "inside a"
          " re-issue's new part",
          kPairs * kRounds, qPrintable(engine), refused, first);
}

QTEST_GUILESS_MAIN(TestRecordRaces)
#include "tst_recordraces.moc"
