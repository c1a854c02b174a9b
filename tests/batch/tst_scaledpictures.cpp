// The pictures of a batch on a scaled screen: the same files, byte for byte, as on an unscaled
// one. Qt reads QT_SCALE_FACTOR when the application starts, so each scale runs the batches in a
// process of its own: this executable started again with ZENTAVO_SCALED_BATCH set to the folder
// its pictures go to.

#include "pictures/qrdecode.h"
#include "tests/support/testfiles.h"
#include "tests/support/windowdriver.h"
#include "tests/support/zbardecode.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const char kFolderVariable[] = "ZENTAVO_SCALED_BATCH";

struct Layout
{
    const char *name;
    bool borderless;
    QSize size;
};
const Layout kLayouts[] = {{"borderless", true, QSize(301, 351)}, {"framed", false, QSize(631, 401)}};

// The batches of both layouts through the window, each into its own folder below `folder`;
// prints the window's device pixel ratio and every message the operator was shown.
int writeBatches(const QString &folder)
{
    for (const Layout &layout : kLayouts) {
        WindowDriver d;
        BatchTuning tuning = d.tuning();
        tuning.pictureRoot = folder + QLatin1Char('/') + QLatin1String(layout.name);
        QDir().mkpath(tuning.pictureRoot);
        d.setTuning(tuning);
        d.setWorkedExample(QStringLiteral("http://x.example/q?"));
        d.spin("spin_devs")->setValue(3);
        d.setChecked("check_velmar_use", layout.borderless);
        ModalAnswerer messages;
        d.clickStart();
        std::printf("ratio %g\n", d.window.devicePixelRatioF());
        for (const QString &message : messages.messageTexts)
            std::printf("message %s\n", qPrintable(message));
    }
    return 0;
}

// Every file below `folder`, relative to it, sorted.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestScaledPictures : public QObject
{
    Q_OBJECT

private slots:
    void sameFilesAtEveryScale();
};

void TestScaledPictures::sameFilesAtEveryScale()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QStringList scales{"1", "2"};
    for (const QString &scale : scales) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QLatin1String(kFolderVariable), root.path() + QLatin1Char('/') + scale);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitCode(), 0);
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        // The window really is scaled, and no batch told the operator of anything.
        QCOMPARE(output.count(QStringLiteral("ratio %1\n").arg(scale)), 2);
        QVERIFY2(!output.contains(QStringLiteral("message")), qPrintable(output));
    }

    for (const Layout &layout : kLayouts) {
        const QString unscaled = root.path() + "/1/" + layout.name;
        const QString scaled = root.path() + "/2/" + layout.name;
        const QStringList files = filesBelow(unscaled);
        QCOMPARE(files.size(), 9); // three devices, each two port labels and the FF label
        QCOMPARE(filesBelow(scaled), files);
        for (const QString &file : files) {
            const QImage picture(unscaled + '/' + file);
            QCOMPARE(picture.size(), layout.size);
            // Both decoders read the same code in it.
            const QrReading reading = decodeQr(picture);
            QVERIFY2(reading.found && reading.bytes.startsWith("http://x.example/q?"), qPrintable(file));
            QCOMPARE(decodeWithZbar(picture).bytes, reading.bytes);
            QVERIFY2(fileBytes(scaled + '/' + file) == fileBytes(unscaled + '/' + file),
                     qPrintable(QStringLiteral("%1 differs at scale 2").arg(file)));
        }
    }
}

int main(int argc, char **argv)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    QApplication app(argc, argv);
    // The batches at the screen's own resolution, as the program runs them.
    if (!folder.isEmpty())
        return writeBatches(folder);
    app.setAttribute(Qt::AA_Use96Dpi, true); // as in every other test
    TestScaledPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaledpictures.moc"
