// zentavo-batch checks all outputs of a batch together before anything is reserved or written:
// outputs that collide (with each other, standard output too, with the batch's pictures, with the
// record's file) and a printer that is not there are refused with status 3, no picture, no record
// and every file as it was (hashes). Pictures an earlier batch left at the batch's paths are not
// replaced without --replace (or --reissue). A signal in the PDF phase and during font fitting
// ends the program with status 4 at once, and the record says what was made.

#include "registry/batchregistry.h"
#include "tests/support/testfiles.h"

#include "pictures/qrdecode.h"
#include "tests/support/batchprocess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

struct Run
{
    int status = -1;
    QString err;
    QByteArray out;
};

// In Chinese: the refusals read here are the layers' own texts.
QProcessEnvironment headless()
{
    QProcessEnvironment env = chineseEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

Run zentavoBatch(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setProcessEnvironment(headless());
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(ZENTAVO_BATCH_PATH), arguments);
    Run run;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    run.out = process.readAllStandardOutput();
    return run;
}

// Every file under `folder` with the hash of its bytes.
QMap<QString, QByteArray> hashes(const QString &folder)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found.insert(QDir(folder).relativeFilePath(path),
                     QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256));
    }
    return found;
}

QVector<BatchRecord> records(const QString &registry)
{
    BatchRegistry record;
    if (!record.open(registry))
        return {};
    return record.history().records;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestCommandOutputs : public QObject
{
    Q_OBJECT

private slots:
    void refusedBeforeAnything_data();
    void refusedBeforeAnything();
    void readmeExampleMakesItsFolders();
    void earlierPicturesAreNotReplacedSilently_data();
    void earlierPicturesAreNotReplacedSilently();
    void signalStopsThePhaseInHand_data();
    void signalStopsThePhaseInHand();
};

void TestCommandOutputs::refusedBeforeAnything_data()
{
    QTest::addColumn<QStringList>("options"); // relative to the work folder; REGISTRY: the record's file
    QTest::addColumn<QString>("says");

    QTest::newRow("list and manifest at one file")
        << QStringList{"--list", "x.txt", "--manifest", "x.txt"} << QString::fromUtf8("是同一个文件");
    QTest::newRow("PDF at the list") << QStringList{"--list", "a.txt", "--pdf", "./sub/../a.txt"}
                                     << QString::fromUtf8("是同一个文件");
    QTest::newRow("list and PDF to standard output")
        << QStringList{"--list", "-", "--pdf", "-"} << QString::fromUtf8("标准输出");
    QTest::newRow("manifest at one of the batch's pictures")
        << QStringList{"--manifest", "out/二维码/13000001/1300000101.jpg", "--reissue", "again"}
        << QString::fromUtf8("一张图片");
    QTest::newRow("PDF at one of the batch's pictures")
        << QStringList{"--pdf", "out/二维码/13000002/13000002.jpg"} << QString::fromUtf8("一张图片");
    QTest::newRow("list at the record") << QStringList{"--list", "REGISTRY"} << QString::fromUtf8("登记册");
    QTest::newRow("printer that is not there")
        << QStringList{"--print", "zentavo-no-such-printer"} << QStringLiteral("zentavo-no-such-printer");
}

void TestCommandOutputs::refusedBeforeAnything()
{
    QFETCH(QStringList, options);
    QFETCH(QString, says);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("sub")));
    const QString registry = work.filePath(QStringLiteral("registry.sqlite"));
    // An earlier batch of other numbers in the record, and files where the outputs would go.
    const QStringList common{"--registry", registry, "--ports", "1", "--devices", "2", "--out", "out", "--quiet"};
    QCOMPARE(zentavoBatch(common + QStringList{"--start", "200"}, work.path()).status, 0);
    writeFile(work.filePath(QStringLiteral("x.txt")), "an older list\n");
    writeFile(work.filePath(QStringLiteral("a.txt")), "another older list\n");
    const QMap<QString, QByteArray> before = hashes(work.path());
    const int recordsBefore = records(registry).size();
    QCOMPARE(recordsBefore, 1);

    for (QString &option : options) {
        if (option == QLatin1String("REGISTRY"))
            option = registry;
    }
    const Run run = zentavoBatch(common + options, work.path());

    QCOMPARE(run.status, 3);
    QVERIFY2(run.err.contains(says), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // No picture, no record, every file as it was.
    QCOMPARE(hashes(work.path()), before);
    QCOMPARE(records(registry).size(), recordsBefore);
}

// The README's first example in a new folder: --out is made first, then the list and the
// manifest inside it can be written.
void TestCommandOutputs::readmeExampleMakesItsFolders()
{
    QTemporaryDir work;
    const Run run = zentavoBatch({"--no-registry", "--devices", "2", "--ports", "1", "--out", "labels", "--list",
                                  "labels/list.txt", "--manifest", "labels/manifest.csv", "--quiet"},
                                 work.path());
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(QFileInfo(work.filePath(QStringLiteral("labels/list.txt"))).isFile());
    QVERIFY(QFileInfo(work.filePath(QStringLiteral("labels/manifest.csv"))).isFile());
    QCOMPARE(hashes(work.filePath(QString::fromUtf8("labels/二维码"))).size(), 4);
    // A folder elsewhere that is not there is not made: the list is refused when opened.
    const Run elsewhere =
        zentavoBatch({"--no-registry", "--devices", "2", "--out", "labels2", "--list", "missing/list.txt", "--quiet"},
                     work.path());
    QCOMPARE(elsewhere.status, 3);
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("missing"))));
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("labels2"))));
}

void TestCommandOutputs::earlierPicturesAreNotReplacedSilently_data()
{
    QTest::addColumn<QStringList>("second"); // the second batch's own options
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("codesFrom"); // whose codes the pictures carry afterwards

    QTest::newRow("another family: refused") << QStringList{"--url", "http://b.example/"} << 3 << "http://a.example/";
    QTest::newRow("another family with --replace")
        << QStringList{"--url", "http://b.example/", "--replace"} << 0 << "http://b.example/";
    // Moved by the record past the earlier batch's numbers: nothing of it is in the way.
    QTest::newRow("the next free start") << QStringList{"--url", "http://a.example/", "--start", "next"} << 0
                                         << "http://a.example/";
    QTest::newRow("a re-issue replaces") << QStringList{"--url", "http://a.example/", "--reissue", "labels torn"} << 0
                                         << "http://a.example/";
}

void TestCommandOutputs::earlierPicturesAreNotReplacedSilently()
{
    QFETCH(QStringList, second);
    QFETCH(int, status);
    QFETCH(QString, codesFrom);
    QTemporaryDir work;
    const QString registry = work.filePath(QStringLiteral("registry.sqlite"));
    const QStringList common{"--registry", registry, "--ports", "1", "--devices", "2", "--out", "out", "--quiet"};
    QCOMPARE(zentavoBatch(common + QStringList{"--url", "http://a.example/"}, work.path()).status, 0);
    const QMap<QString, QByteArray> before = hashes(work.filePath(QStringLiteral("out")));
    QCOMPARE(before.size(), 4);
    const int recordsBefore = records(registry).size();

    const Run run = zentavoBatch(common + second, work.path());

    QVERIFY2(run.status == status, qPrintable(run.err));
    const QString picture = work.filePath(QString::fromUtf8("out/二维码/13000001/1300000101.jpg"));
    QCOMPARE(QString::fromUtf8(decodeQr(QImage(picture)).bytes).left(codesFrom.size()), codesFrom);
    if (status == 3) {
        // Said with how many and where; nothing written, nothing recorded.
        QVERIFY2(run.err.contains(QString::fromUtf8("已有这个批次要写的 4 张图片")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QFileInfo(work.filePath(QStringLiteral("out"))).canonicalFilePath()),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("--replace")), qPrintable(run.err));
        QCOMPARE(hashes(work.filePath(QStringLiteral("out"))), before);
        QCOMPARE(records(registry).size(), recordsBefore);
    } else {
        QCOMPARE(records(registry).size(), recordsBefore + 1);
    }
}

void TestCommandOutputs::signalStopsThePhaseInHand_data()
{
    QTest::addColumn<QString>("phase");
    QTest::newRow("PDF of 33,000 labels") << "pdf";
    QTest::newRow("font fitting of every label") << "fitting";
}

// The phase runs long unstopped (the PDF of 33,000 labels about 10 s, the pictures of 3,000 framed
// devices whose every number and company name is fitted far longer); the signal ends it at once.
void TestCommandOutputs::signalStopsThePhaseInHand()
{
    QFETCH(QString, phase);
    QTemporaryDir work;
    const QString registry = work.filePath(QStringLiteral("registry.sqlite"));
    QStringList arguments{"--registry", registry, "--devices", "3000", "--ports", "10", "--out", "out", "--quiet"};
    QString ready; // a file whose coming shows the phase has begun
    if (phase == QLatin1String("pdf")) {
        // The list is made before the PDF: once it is there, the PDF is being drawn.
        arguments << "--no-pictures"
                  << "--list"
                  << "list.txt"
                  << "--pdf"
                  << "labels.pdf";
        ready = work.filePath(QStringLiteral("list.txt"));
    } else {
        arguments << "--framed"
                  << "--number-font"
                  << "Liberation Sans,200"
                  << "--company"
                  << "Voltbay Charging Networks International Ltd";
        ready = work.filePath(QString::fromUtf8("out/二维码/13000003"));
    }
    QProcess process;
    process.setProcessEnvironment(headless());
    process.setWorkingDirectory(work.path());
    process.start(QStringLiteral(ZENTAVO_BATCH_PATH), arguments);
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ready), 120000);
    QTest::qWait(300);
    QVERIFY(process.state() == QProcess::Running);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QVERIFY(process.waitForFinished(60000));
    const qint64 stoppedMs = clock.elapsed();
    qInfo("%s: ended %lld ms after SIGTERM", qPrintable(phase), static_cast<long long>(stoppedMs));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 4, qPrintable(err));
    // Far sooner than the phase would have taken; a second or so on a quiet machine.
    QVERIFY2(stoppedMs < 5000, qPrintable(QString::number(stoppedMs)));

    const QVector<BatchRecord> recorded = records(registry);
    QCOMPARE(recorded.size(), 1);
    const BatchRecord &record = recorded.first();
    if (phase == QLatin1String("pdf")) {
        // The list of every device was made and handed out: the record says so; no PDF and no
        // copy of one is left.
        QCOMPARE(record.outcome, RecordOutcome::Done);
        QCOMPARE(record.lastDevice, qint64(13000001 + 3000 - 1));
        QStringList left = QDir(work.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeAll(QStringLiteral("registry.sqlite"));
        QCOMPARE(left, QStringList{"list.txt"});
    } else {
        // Cancelled after the devices really made: the last folder of pictures is the last
        // device the record counts as issued, and nothing beyond it was written.
        QCOMPARE(record.outcome, RecordOutcome::Cancelled);
        QStringList folders =
            QDir(work.filePath(QString::fromUtf8("out/二维码"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(!folders.isEmpty());
        std::sort(folders.begin(), folders.end());
        QCOMPARE(record.lastDevice, folders.last().toLongLong());
        QVERIFY(record.lastDevice < 13000001 + 3000 - 1);
    }
}

QTEST_GUILESS_MAIN(TestCommandOutputs)
#include "tst_commandoutputs.moc"
