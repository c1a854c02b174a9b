// zentavo-batch and the record of issued numbers: issued numbers refuse a batch with their own
// exit status unless it starts at the next free number or is a re-issue; an unreachable record
// refuses it unless it runs without one; history and check read the record.

#include "registry/batchregistry.h"
#include "tests/support/testfiles.h"
#include "tests/support/batchprocess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCommandRecord : public QObject
{
    Q_OBJECT

private slots:
    void issuedNumbers_data();
    void issuedNumbers();
    void unreachableRecord();
    void historyAndCheck();
    void defaultRecordIsTheWindows();
    void closedStandardOutput_data();
    void closedStandardOutput();
};

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run zentavoBatch(const QStringList &arguments, const QString &dataHome = QString())
{
    QProcess process;
    QProcessEnvironment env = englishEnvironment();
    if (!dataHome.isEmpty())
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("ZENTAVO_REGISTRY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZENTAVO_BATCH_PATH), arguments);
    Run run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Every file below folder, relative to it, with its bytes.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), fileBytes(path));
    }
    return files;
}

} // namespace

void TestCommandRecord::issuedNumbers_data()
{
    QTest::addColumn<QStringList>("again");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("writtenStart"); // -1: nothing written
    QTest::addColumn<bool>("reissue");

    QTest::newRow("refused") << QStringList() << 5 << -1 << false;
    QTest::newRow("next free start") << QStringList{"--start", "next"} << 0 << 13000003 << false;
    QTest::newRow("re-issue") << QStringList{"--start", "13000001", "--reissue", "the first labels were lost"} << 0
                              << 13000001 << true;
}

void TestCommandRecord::issuedNumbers()
{
    QFETCH(QStringList, again);
    QFETCH(int, status);
    QFETCH(int, writtenStart);
    QFETCH(bool, reissue);

    QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry.sqlite"));
    const QString first = dir.filePath(QStringLiteral("first"));
    const QStringList common{"--registry", registry, "--devices", "2", "--ports", "1", "--quiet"};
    const Run made = zentavoBatch(common + QStringList{"--out", first});
    QCOMPARE(made.status, 0);

    const QString second = dir.filePath(QStringLiteral("second"));
    QStringList arguments = common + QStringList{"--out", second};
    if (!again.contains(QStringLiteral("--start")))
        arguments << QStringLiteral("--start") << QStringLiteral("13000002");
    arguments += again;
    const Run run = zentavoBatch(arguments);
    QVERIFY2(run.status == status, qPrintable(run.err));
    if (writtenStart < 0) {
        QVERIFY2(run.err.contains(QStringLiteral("13000001-13000002")), qPrintable(run.err));
        QVERIFY(filesIn(second).isEmpty());
    } else {
        const QString folder = QStringLiteral("%1/二维码/%2").arg(second).arg(writtenStart);
        QVERIFY2(QDir(folder).exists(), qPrintable(folder));
    }

    BatchRegistry record;
    QVERIFY2(record.open(registry), qPrintable(record.error()));
    const QVector<BatchRecord> records = record.history().records;
    QCOMPARE(records.size(), writtenStart < 0 ? 1 : 2);
    if (writtenStart >= 0) {
        QCOMPARE(records.first().firstDevice, qint64(writtenStart));
        QCOMPARE(records.first().outcome, RecordOutcome::Done);
        QCOMPARE(records.first().reissue, reissue);
    }
}

void TestCommandRecord::unreachableRecord()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString registry = blocker.fileName() + QStringLiteral("/registry.sqlite");
    const QString out = dir.filePath(QStringLiteral("out"));

    const Run refused = zentavoBatch({"--registry", registry, "--out", out, "--quiet"});
    QCOMPARE(refused.status, 6);
    QVERIFY2(refused.err.contains(blocker.fileName()), qPrintable(refused.err));
    QVERIFY(filesIn(out).isEmpty());

    const Run without = zentavoBatch({"--no-registry", "--out", out, "--quiet"});
    QCOMPARE(without.status, 0);
    QCOMPARE(filesIn(out).size(), 11);
}

void TestCommandRecord::historyAndCheck()
{
    QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry.sqlite"));
    const QStringList batch{"--registry", registry, "--devices", "3", "--ports", "1", "--quiet"};
    QCOMPARE(zentavoBatch(batch + QStringList{"--out", dir.filePath("a"), "--url", "http://a.example/,x"}).status, 0);
    QCOMPARE(zentavoBatch(batch
                          + QStringList{"--out", dir.filePath("b"), "--no-pictures", "--list", dir.filePath("list.txt"),
                                        "--start", "500"})
                 .status,
             0);

    const Run csv = zentavoBatch({"history", "--registry", registry, "--csv"});
    QCOMPARE(csv.status, 0);
    const QStringList lines = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3); // the header and two batches, newest first
    QVERIFY2(lines.at(1).contains(QStringLiteral("500")), qPrintable(lines.at(1)));
    // A prefix with a comma (and the separator's quotes) stays in one quoted field.
    QVERIFY2(lines.at(2).contains(QStringLiteral(",\"hex-ports http://a.example/,x id 05 sep \"\"/\"\"\",")),
             qPrintable(lines.at(2)));

    const Run table = zentavoBatch({"history", "--registry", registry, "--device", "501"});
    QCOMPARE(table.status, 0);
    QVERIFY2(table.out.contains(QStringLiteral("500-502")) && !table.out.contains(QStringLiteral("13000001")),
             qPrintable(table.out));

    const Run issued = zentavoBatch({"check", "--registry", registry, "--start", "502", "--devices", "10"});
    QCOMPARE(issued.status, 5);
    QVERIFY2(issued.out.contains(QStringLiteral("500-502")), qPrintable(issued.out));
    const Run free = zentavoBatch({"check", "--registry", registry, "--start", "503", "--devices", "10"});
    QCOMPARE(free.status, 0);
    QVERIFY2(free.out.contains(QStringLiteral("free")), qPrintable(free.out));
}

// Without a setting, the command line keeps its record where the window keeps its own: one record
// per station, whichever program made the batch.
void TestCommandRecord::defaultRecordIsTheWindows()
{
    QTemporaryDir dir;
    const QString dataHome = dir.filePath(QStringLiteral("data"));
    QCOMPARE(zentavoBatch({"--devices", "1", "--out", dir.filePath("out"), "--quiet"}, dataHome).status, 0);
    const QString file = dataHome + QStringLiteral("/zentavo/registry.sqlite");
    QVERIFY2(QFile::exists(file), qPrintable(file));
    BatchRegistry record;
    QVERIFY2(record.open(file), qPrintable(record.error()));
    QCOMPARE(record.history().records.size(), 1);
}

QTEST_MAIN(TestCommandRecord)
#include "tst_commandrecord.moc"

void TestCommandRecord::closedStandardOutput_data()
{
    QTest::addColumn<QStringList>("batch");
    QTest::addColumn<bool>("stopsEarly");
    // A list of ordinary size goes out when the pictures are written; its reader's end is found then
    // (3,300 lines: more than a pipe holds, so the reader's going is seen).
    QTest::newRow("kept list, pictures") << QStringList{"--devices", "300", "--ports", "10"} << false;
    // A list of millions of lines streams while the batch runs: the batch stops soon after the
    // reader has gone instead of making every line for nobody.
    QTest::newRow("streamed list") << QStringList{"--no-pictures", "--devices", "300000", "--ports", "10"} << true;
}

// `zentavo-batch --list - | head -1`: the reader goes after one line. The batch ends as at a failed
// write (status 1, said on standard error) and its record is finished, not left running.
void TestCommandRecord::closedStandardOutput()
{
    QFETCH(QStringList, batch);
    QFETCH(bool, stopsEarly);
    QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry.sqlite"));
    QStringList arguments{QStringLiteral(ZENTAVO_BATCH_PATH),
                          "--registry",
                          registry,
                          "--out",
                          dir.filePath("out"),
                          "--quiet",
                          "--list",
                          "-"};
    arguments << batch;
    QStringList quoted;
    for (const QString &argument : arguments)
        quoted << QLatin1Char('\'') + argument + QLatin1Char('\'');
    QProcess shell;
    QProcessEnvironment env = englishEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(dir.path());
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 quoted.join(QLatin1Char(' '))
                     + QStringLiteral(" 2>err.txt | head -1 >first.txt; echo ${PIPESTATUS[0]}")});
    QVERIFY(shell.waitForFinished(120000));
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).trimmed(), QStringLiteral("1"));
    const QString err = QString::fromUtf8(fileBytes(dir.filePath(QStringLiteral("err.txt"))));
    QVERIFY2(err.contains(QStringLiteral("standard output")), qPrintable(err));
    QVERIFY(fileBytes(dir.filePath(QStringLiteral("first.txt"))).startsWith("http://"));

    const Run csv = zentavoBatch({"history", "--registry", registry, "--csv"});
    QCOMPARE(csv.status, 0);
    const QStringList lines = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(!lines.at(1).contains(QStringLiteral("running")) && !lines.at(1).contains(QStringLiteral(",done")),
             qPrintable(lines.at(1)));
    if (stopsEarly)
        QVERIFY2(!lines.at(1).contains(QStringLiteral("13300000")), qPrintable(lines.at(1)));
}
