// Every file the program writes (the list, kept or streamed, the manifest, a PDF, the settings)
// onto every kind of place: a regular file, a new name, a symbolic link, a device node, a named
// pipe, a socket, a folder and a full disk. The same verdict for every output: written, refused
// with what is there left alone, or failed with the disk named as full and the older file kept.
// The list, the manifest and the PDF are written by the real zentavo-batch; the settings by the
// settings file the window keeps.

#include "generation/settingsfile.h"
#include "tests/support/specialfiles.h"
#include "tests/support/testfiles.h"
#include "tests/support/batchprocess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

enum class Verdict { Written, Refused, DiskFull };

// What writing one output gave: the program's status (0 for the settings when saved, 1 when
// not) and its words.
struct Written
{
    int status = -1;
    QString said;
};

// A list longer than the command line keeps whole goes into its file as it comes.
constexpr int kStreamedDevices = 60000;

Written runBatch(const QStringList &arguments)
{
    QProcess process;
    // In Chinese: the refusals read here are the layers' own texts.
    QProcessEnvironment env = chineseEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZENTAVO_BATCH_PATH), arguments);
    Written result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.said = QString::fromUtf8(process.readAllStandardError());
    return result;
}

Written writeOutput(const QString &output, const QString &target, const QString &pictures)
{
    if (output == QLatin1String("settings")) {
        SettingsFile settings(target);
        settings.values().setValue(QStringLiteral("form/url"), QStringLiteral("http://p.example/"));
        settings.values().setValue(QStringLiteral("form/devices"), 2);
        const QString failure = settings.save();
        return Written{failure.isEmpty() ? 0 : 1, failure};
    }
    QStringList arguments{"--no-registry", "--ports", "1", "--url", "http://p.example/", "--out", pictures, "--quiet"};
    if (output == QLatin1String("list"))
        arguments << "--devices"
                  << "2"
                  << "--list" << target;
    else if (output == QLatin1String("streamed list"))
        arguments << "--no-pictures"
                  << "--devices" << QString::number(kStreamedDevices) << "--list" << target;
    else if (output == QLatin1String("manifest"))
        arguments << "--devices"
                  << "2"
                  << "--manifest" << target;
    else
        arguments << "--devices"
                  << "2"
                  << "--pdf" << target;
    return runBatch(arguments);
}

// How each output's own content starts.
QByteArray contentStart(const QString &output)
{
    if (output == QLatin1String("manifest"))
        return "code,number,port,path,size,sha256,read_back,ecc\r\n";
    if (output == QLatin1String("pdf"))
        return "%PDF-";
    if (output == QLatin1String("settings"))
        return "[form]\n";
    return "http://p.example/";
}

// Every entry under `folder` with its kind and, for a file, its bytes' hash: what a write must
// leave as it was.
QStringList snapshot(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString entry = QDir(folder).relativeFilePath(path) + QLatin1Char(' ')
            + QString::number(specialfiles::fileType(path), 8) + QLatin1Char(' ')
            + QString::number(specialfiles::deviceNumbers(path));
        if (specialfiles::fileType(path) == S_IFREG)
            entry += QLatin1Char(' ') + QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256).toHex();
        found << entry;
    }
    found.sort();
    return found;
}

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

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Fills the file system of `folder` to the last byte.
void fillUp(const QString &folder)
{
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) > 0) {}
    const QByteArray byte(1, 'f');
    while (filler.write(byte) > 0) {}
}

} // namespace

Q_DECLARE_METATYPE(Verdict)

class TestOutputPlaces : public QObject
{
    Q_OBJECT

private slots:
    void everyOutputOnEveryPlace_data();
    void everyOutputOnEveryPlace();
};

void TestOutputPlaces::everyOutputOnEveryPlace_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("place");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("named"); // what a refusal calls the place

    const QList<QPair<QString, QPair<Verdict, QString>>> places{
        {"regular file", {Verdict::Written, QString()}},
        {"new name", {Verdict::Written, QString()}},
        {"symbolic link", {Verdict::Written, QString()}},
        {"device node", {Verdict::Refused, QString::fromUtf8("设备")}},
        {"named pipe", {Verdict::Refused, QString::fromUtf8("命名管道")}},
        {"socket", {Verdict::Refused, QString::fromUtf8("套接字")}},
        {"folder", {Verdict::Refused, QString::fromUtf8("文件夹")}},
        {"full disk", {Verdict::DiskFull, QString()}},
    };
    for (const char *output : {"list", "streamed list", "manifest", "pdf", "settings"}) {
        for (const auto &place : places)
            QTest::addRow("%s onto a %s", output, qPrintable(place.first))
                << QString::fromLatin1(output) << place.first << place.second.first << place.second.second;
    }
}

void TestOutputPlaces::everyOutputOnEveryPlace()
{
    QFETCH(QString, output);
    QFETCH(QString, place);
    QFETCH(Verdict, verdict);
    QFETCH(QString, named);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QString pictures = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(work) && QDir().mkpath(elsewhere));
    const QString target = QDir(work).filePath(QStringLiteral("output"));
    const QString linked = QDir(elsewhere).filePath(QStringLiteral("real"));
    // An older file of the output's own kind (a settings file that cannot be read is not replaced).
    const QByteArray older = output == QLatin1String("settings") ? QByteArray("[form]\nurl=http://older.example/\n")
                                                                 : QByteArray("the older file, as it was\n");

    std::unique_ptr<specialfiles::SmallDisk> disk;
    int socket = -1;
    QString error;
    if (place == QLatin1String("regular file")) {
        writeFile(target, older);
    } else if (place == QLatin1String("symbolic link")) {
        writeFile(linked, older);
        QVERIFY(QFile::link(linked, target));
    } else if (place == QLatin1String("device node")) {
        error = specialfiles::makeNullDevice(target);
    } else if (place == QLatin1String("named pipe")) {
        error = specialfiles::makeFifo(target);
    } else if (place == QLatin1String("socket")) {
        error = specialfiles::makeSocket(target, &socket);
    } else if (place == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(target));
        writeFile(QDir(target).filePath(QStringLiteral("inside.txt")), older);
    } else if (place == QLatin1String("full disk")) {
        disk.reset(new specialfiles::SmallDisk(work, 64 * 1024));
        if (!disk->isMounted())
            error = disk->error();
        else {
            writeFile(target, older);
            fillUp(work);
        }
    }
    if (!error.isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot make a %1 here: %2").arg(place, error)));
    const QStringList workBefore = snapshot(work);
    const QStringList elsewhereBefore = snapshot(elsewhere);

    const Written result = writeOutput(output, target, pictures);
    if (socket >= 0)
        ::close(socket);

    switch (verdict) {
    case Verdict::Written: {
        QVERIFY2(result.status == 0, qPrintable(result.said));
        const bool throughLink = place == QLatin1String("symbolic link");
        const QString content = throughLink ? linked : target;
        QVERIFY2(fileBytes(content).startsWith(contentStart(output)), fileBytes(content).left(80).constData());
        // Nothing but the file itself, and no copy left beside it; a link stays the same link.
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"output"});
        if (throughLink) {
            QCOMPARE(specialfiles::fileType(target), unsigned(S_IFLNK));
            QCOMPARE(QFileInfo(target).symLinkTarget(), linked);
            QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"real"});
        }
        break;
    }
    case Verdict::Refused:
        // Refused before the batch: status 3, no picture; the place named and left as it was.
        QCOMPARE(result.status, output == QLatin1String("settings") ? 1 : 3);
        QVERIFY2(result.said.contains(target), qPrintable(result.said));
        QVERIFY2(result.said.contains(named), qPrintable(result.said));
        QCOMPARE(snapshot(work), workBefore);
        QCOMPARE(filesBelow(pictures), 0);
        break;
    case Verdict::DiskFull:
        QCOMPARE(result.status, 1);
        QVERIFY2(result.said.contains(QString::fromUtf8("磁盘已满")), qPrintable(result.said));
        QVERIFY2(result.said.contains(target), qPrintable(result.said));
        QVERIFY2(!result.said.contains(QLatin1String("Unknown error")), qPrintable(result.said));
        QCOMPARE(fileBytes(target), older);
        QCOMPARE(snapshot(work), workBefore);
        break;
    }
    if (place != QLatin1String("symbolic link"))
        QCOMPARE(snapshot(elsewhere), elsewhereBefore);
}

QTEST_GUILESS_MAIN(TestOutputPlaces)
#include "tst_outputplaces.moc"
