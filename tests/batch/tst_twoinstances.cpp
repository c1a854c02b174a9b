// Two batches into one picture folder, in two real processes: the second is refused at once with
// the first one's process and machine named, and a lock left by a killed process is taken over.

#include "tests/support/windowdriver.h"

#include "labels/picturefolderlock.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QProcess>
#include <QTest>

// Starts the helper program ZENTAVO_BATCHHOLDER as a second process and then runs a batch through
// a window in the test's own process. startHolder returns true only after the helper has printed
// "written", so the click on Start comes while the helper's batch is under way, or after its death
// in the "die" test. In "hold" mode the helper gets the path of a file named go, and the test
// creates that file to let it finish. The outcomes, the message boxes, the pictures and the lock
// file then show whether the folder was held, free or taken over.
class TestTwoInstances : public QObject
{
    Q_OBJECT

private slots:
    void secondBatchIntoTheSameFolderIsRefused();
    void otherFoldersAreNotHeld();
    void lockOfAKilledProcessIsTakenOver();
};

namespace {

// Starts the other instance on `root` and waits until it has written its first picture.
bool startHolder(QProcess &holder, const QString &root, const QStringList &mode)
{
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QStringLiteral(ZENTAVO_BATCHHOLDER), QStringList{root} + mode);
    if (!holder.waitForStarted(60000))
        return false;
    // Output can arrive in pieces, so one waitForReadyRead is not enough: the loop goes on until a
    // whole line is buffered. A helper that ends or stays silent for 60 seconds makes it return
    // false.
    while (!holder.canReadLine()) {
        if (!holder.waitForReadyRead(60000))
            return false;
    }
    return holder.readLine().trimmed() == "written";
}

} // namespace

void TestTwoInstances::secondBatchIntoTheSameFolderIsRefused()
{
    WindowDriver d;
    const QString go = d.root.filePath("go");
    QProcess holder;
    QVERIFY(startHolder(holder, d.root.path(), {QStringLiteral("hold"), go}));
    // Taken while the helper waits, so that the refused batch can be compared with exactly this
    // state.
    const QStringList holderFiles = d.pictureFiles();
    QVERIFY(!holderFiles.isEmpty());

    d.setWorkedExample();
    ModalAnswerer messages;
    d.clickStart();

    QCOMPARE(d.window.lastBatchOutcome().end, BatchOutcome::Failed);
    QCOMPARE(messages.messageTexts.size(), 1);
    const QString message = messages.messageTexts.first();
    QVERIFY2(message.contains(QString::number(holder.processId())), qPrintable(message));
    QVERIFY2(message.contains(QSysInfo::machineHostName()), qPrintable(message));
    QVERIFY2(message.contains(QDir::cleanPath(d.pictureFolder())), qPrintable(message));
    // Nothing of this batch was written or listed.
    QCOMPARE(d.pictureFiles(), holderFiles);
    QCOMPARE(d.listLines(), QStringList());

    // Once the other batch has ended, the folder is free again.
    QVERIFY(QFile(go).open(QIODevice::WriteOnly));
    QVERIFY(holder.waitForFinished(60000));
    QCOMPARE(holder.exitCode(), 0);
    // startHolder has already consumed the line "written", so only the last line is left to read
    // here.
    QCOMPARE(holder.readAll().trimmed(), QByteArray("completed"));
    messages.messageTexts.clear();
    d.clickStart();
    QCOMPARE(d.window.lastBatchOutcome().end, BatchOutcome::Completed);
    QCOMPARE(messages.messageTexts, QStringList());
    QVERIFY(d.pictureFiles().contains(QStringLiteral("123/12301.jpg")));
    QVERIFY(!QFile::exists(d.pictureFolder() + PictureFolderLock::lockFileName()));
}

void TestTwoInstances::otherFoldersAreNotHeld()
{
    WindowDriver d;
    QTemporaryDir otherRoot;
    const QString go = otherRoot.filePath("go");
    QProcess holder;
    QVERIFY(startHolder(holder, otherRoot.path(), {QStringLiteral("hold"), go}));

    d.setWorkedExample();
    ModalAnswerer messages;
    d.clickStart();
    QCOMPARE(d.window.lastBatchOutcome().end, BatchOutcome::Completed);
    QCOMPARE(messages.messageTexts, QStringList());

    QVERIFY(QFile(go).open(QIODevice::WriteOnly));
    QVERIFY(holder.waitForFinished(60000));
    QCOMPARE(holder.exitCode(), 0);
}

void TestTwoInstances::lockOfAKilledProcessIsTakenOver()
{
    WindowDriver d;
    QProcess holder;
    QVERIFY(startHolder(holder, d.root.path(), {QStringLiteral("die")}));
    QVERIFY(holder.waitForFinished(60000));
    // CrashExit proves that the helper did not leave by a normal exit. Together with the lock file
    // still on disk, this is the state that the click below has to deal with.
    QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
    const QString lock = d.pictureFolder() + PictureFolderLock::lockFileName();
    QVERIFY(QFile::exists(lock));

    d.setWorkedExample();
    ModalAnswerer messages;
    d.clickStart();
    QCOMPARE(d.window.lastBatchOutcome().end, BatchOutcome::Completed);
    QCOMPARE(messages.messageTexts, QStringList());
    QVERIFY(d.pictureFiles().contains(QStringLiteral("123/12301.jpg")));
    // The batch that took the lock over must also remove it when it completes.
    QVERIFY(!QFile::exists(lock));
}

QTEST_MAIN(TestTwoInstances)
#include "tst_twoinstances.moc"
