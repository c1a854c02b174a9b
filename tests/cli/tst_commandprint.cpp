// zentavo-batch's labels for the printer: --pdf writes the batch's labels as a PDF once every
// label is written, and its size options are refused before the first picture.

#include "pictures/qrdecode.h"
#include "tests/print/pdftools.h"
#include "tests/support/batchprocess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the built zentavo-batch as a child process and judges it from outside: by exit status,
// error text, the picture files it leaves and the PDF it makes. The PDF is rendered back to images
// and its QR codes are read, so the tests check what a scanner would see and in which order. Every
// batch runs with --no-registry and writes into the test's own temporary folder, so no earlier run
// can change the numbers expected. The refusal rows share one test body, which checks that neither
// a PDF nor a picture was left.
class TestCommandPrint : public QObject
{
    Q_OBJECT

private slots:
    void pdfOfTheBatch();
    void pdfToStandardOutput();
    void refusedBeforeTheFirstPicture_data();
    void refusedBeforeTheFirstPicture();
};

namespace {

// Returns the exit status, or -1 when the program did not start, crashed or ran past two minutes.
// In those cases err stays untouched, so a failure message may be empty.
int zentavoBatch(const QStringList &arguments, QString *err = nullptr)
{
    QProcess process;
    QProcessEnvironment env = englishEnvironment();
    // Lets the child start on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZENTAVO_BATCH_PATH), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

// A folder that does not exist counts as 0 files, the same as an empty one.
int filesBelow(const QString &folder)
{
    int files = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++files;
    }
    return files;
}

} // namespace

void TestCommandPrint::pdfOfTheBatch()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    QString err;
    const int status = zentavoBatch({"--no-registry", "--devices", "2", "--ports", "1", "--url", "http://p.example/",
                                     "--out", dir.filePath("out"), "--pdf", pdf, "--quiet"},
                                    &err);
    QVERIFY2(status == 0, qPrintable(err));
    // Two devices, each with one port label and one FF label: 2 x (1 + 1) = 4 pictures.
    QCOMPARE(filesBelow(dir.filePath("out")), 4);

    QString error;
    QCOMPARE(pdfPageCount(pdf, &error), 4); // a roll: one page per label
    const QVector<QImage> pages = renderPdf(pdf, 300, &error);
    QVERIFY2(pages.size() == 4, qPrintable(error));
    QStringList read;
    for (const QImage &page : pages) {
        // Two decoders must agree on every page. The size check comes first because first() needs
        // a non-empty list.
        const QStringList zbar = zbarRead(page);
        QCOMPARE(zbar.size(), 1);
        const QrReading zxing = decodeQr(page);
        QVERIFY(zxing.found);
        QCOMPARE(QString::fromUtf8(zxing.bytes), zbar.first());
        read << zbar.first();
    }
    // The batch's order: each device's port label, then its FF label.
    QCOMPARE(read,
             (QStringList{"http://p.example/415dc605/00", "http://p.example/415dc605/ff",
                          "http://p.example/425dc605/00", "http://p.example/425dc605/ff"}));
}

// "-" is standard output for --pdf as for --list: the PDF goes there, no file named "-".
void TestCommandPrint::pdfToStandardOutput()
{
    QTemporaryDir dir;
    QProcess process;
    QProcessEnvironment env = englishEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    // The relative "out", and a file named "-" if one were made, land in the temporary folder,
    // where the check below looks.
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(ZENTAVO_BATCH_PATH),
                  {"--no-registry", "--devices", "2", "--ports", "1", "--url", "http://p.example/", "--out", "out",
                   "--pdf", "-", "--quiet"});
    QVERIFY(process.waitForFinished(120000));
    const QByteArray pdfBytes = process.readAllStandardOutput();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
    QVERIFY(pdfBytes.startsWith("%PDF-"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("-"))));

    const QString pdf = dir.filePath(QStringLiteral("from-stdout.pdf"));
    {
        // The inner block closes the file, so all bytes are on disk before renderPdf opens it.
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdfBytes);
    }
    QString error;
    const QVector<QImage> pages = renderPdf(pdf, 300, &error);
    QVERIFY2(pages.size() == 4, qPrintable(error));
    QStringList read;
    // value(0) gives an empty string for a page without a readable code, so the comparison below
    // fails instead of the test crashing.
    for (const QImage &page : pages)
        read << zbarRead(page).value(0);
    QCOMPARE(read,
             (QStringList{"http://p.example/415dc605/00", "http://p.example/415dc605/ff",
                          "http://p.example/425dc605/00", "http://p.example/425dc605/ff"}));
}

void TestCommandPrint::refusedBeforeTheFirstPicture_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    // Sizes that cannot be printed end with 3, an unknown paper name with 2.
    QTest::newRow("modules under 0.25 mm") << QStringList{"--label-size", "5x6"} << 3;
    QTest::newRow("a sheet that holds no label") << QStringList{"--sheet", "A4", "--label-size", "300x300"} << 3;
    QTest::newRow("no such paper") << QStringList{"--sheet", "A3"} << 2;
}

void TestCommandPrint::refusedBeforeTheFirstPicture()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    QString err;
    // A crash or timeout gives -1, which matches no row, so it cannot pass as a refusal.
    QCOMPARE(zentavoBatch(QStringList{"--no-registry", "--devices", "2", "--out", dir.filePath("out"), "--pdf", pdf,
                                      "--quiet"}
                              + options,
                          &err),
             status);
    QVERIFY(!err.isEmpty());
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(filesBelow(dir.filePath("out")), 0);
}

QTEST_MAIN(TestCommandPrint)
#include "tst_commandprint.moc"
