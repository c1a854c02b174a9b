#include "pictures/labelexport.h"
#include "tests/support/labelpictures.h"
#include "pictures/qrdecode.h"
#include "tests/support/testfiles.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmap>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

Q_DECLARE_METATYPE(QrLevel)

namespace {

// Whether thread `tid` of this process is asleep in a futex wait, as the kernel reports it.
// Reading /proc/self/task/<tid>/syscall needs no privileges for one's own threads.
bool asleepInFutex(long tid)
{
    QFile syscallFile(QStringLiteral("/proc/self/task/%1/syscall").arg(tid));
    if (!syscallFile.open(QIODevice::ReadOnly))
        return false;
    const QByteArray number = syscallFile.readAll().split(' ').value(0).trimmed();
    return number == QByteArray::number(SYS_futex);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// What the single-threaded program wrote for a grabbed label.
QByteArray pixmapSaveBytes(const QImage &image, const QString &path)
{
    if (!QPixmap::fromImage(image).save(path, "JPG", -1))
        return QByteArray();
    return fileBytes(path);
}

QByteArray decodedFile(const QString &path)
{
    const QrReading reading = decodeQr(QImage(path));
    return reading.found ? reading.bytes : QByteArray("<no symbol>");
}

// Every file under `folder`, hidden ones included, as sorted relative paths.
QStringList filesUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// A code text long enough for a symbol of over a hundred modules.
QString denseCode()
{
    return QStringLiteral("http://wx.example.cn/d?id=").append(QString(900, QLatin1Char('x')));
}

QString codeOf(int i)
{
    return QStringLiteral("http://wx.example.cn/d?id=%1_%2")
        .arg(0x050100c5 + i, 8, 16, QLatin1Char('0'))
        .arg(i % 10, 2, 10, QLatin1Char('0'));
}

} // namespace

class TestLabelExport : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writesAndReadsBack_data();
    void writesAndReadsBack();
    void sameBytesAsSingleThreadedSave_data();
    void sameBytesAsSingleThreadedSave();
    void warmUpWritesAndCountsNothing_data();
    void warmUpWritesAndCountsNothing();
    void existingFileIsReplaced();

    void writeFailureIsReported_data();
    void writeFailureIsReported();
    void failedWriteKeepsOlderFile();
    void spoiledPictureIsUnreadable();
    void damagedFileIsUnreadable_data();
    void damagedFileIsUnreadable();
    void otherTextIsMismatch_data();
    void otherTextIsMismatch();
    void levelIsChecked_data();
    void levelIsChecked();
    void firstFailureInBatchOrderIsKept();
    void checksGoOnAfterDenseSymbol();
    void noCheckWhenVerificationIsOff();
    void symbolAreaIsOnlyWhereToLookFirst_data();
    void symbolAreaIsOnlyWhereToLookFirst();

    void queueIsBounded();

private:
    QString pathOf(const QString &name) const { return m_dir->filePath(name); }
    // Queues the borderless labels 0 .. count - 1 as "<i>.jpg", each expecting its own code.
    bool submitLabels(LabelExportPool &pool, int count) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

bool TestLabelExport::submitLabels(LabelExportPool &pool, int count) const
{
    for (int i = 0; i < count; ++i) {
        if (!pool.submit(borderlessLabel(codeOf(i)), pathOf(QStringLiteral("%1.jpg").arg(i)), codeOf(i).toUtf8(), i))
            return false;
    }
    return true;
}

void TestLabelExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestLabelExport::writesAndReadsBack_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("framed");

    QTest::newRow("hex port code") << QStringLiteral("http://wx.example.cn/d?id=c5001a05_01") << false;
    QTest::newRow("tower code") << QStringLiteral("https://tt.example.com/q/VMKJ1300146501") << false;
    QTest::newRow("Chinese text") << QStringLiteral("充电桩13001465号,端口01") << false;
    QTest::newRow("framed label, text beside the symbol")
        << QStringLiteral("http://wx.example.cn/d?id=c5001a05_ff") << true;
    QTest::newRow("long text") << QStringLiteral("http://wx.example.cn/d?id=").append(QString(150, QLatin1Char('7')))
                               << true;
    // Modules of two pixels: too fine for the read-back's reduced-size decodes.
    QTest::newRow("dense symbol") << denseCode() << false;
}

void TestLabelExport::writesAndReadsBack()
{
    QFETCH(QString, code);
    QFETCH(bool, framed);
    const QString path = pathOf(QStringLiteral("1300146501.jpg"));

    LabelExportPool pool(2);
    QVERIFY(pool.submit(framed ? framedLabel(code) : borderlessLabel(code), path, code.toUtf8(), 0));
    const LabelExportFailure failure = pool.finish();

    QVERIFY2(!failure.isFailure(), qPrintable(failure.message()));
    QCOMPARE(pool.writtenCount(), qint64(1));
    QCOMPARE(QImage(path).size(), framed ? QSize(631, 401) : QSize(301, 351));
    QCOMPARE(decodedFile(path), code.toUtf8());
}

void TestLabelExport::sameBytesAsSingleThreadedSave_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("1 thread") << 1;
    QTest::newRow("2 threads") << 2;
    QTest::newRow("4 threads") << 4;
}

// Spreading the batch over workers must not change a single byte of any file.
void TestLabelExport::sameBytesAsSingleThreadedSave()
{
    QFETCH(int, threads);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("ref")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("out")));

    constexpr int count = 12;
    QVector<QImage> images;
    QVector<QByteArray> expected;
    for (int i = 0; i < count; ++i) {
        const QString code = codeOf(i);
        images << (i % 3 == 2 ? framedLabel(code) : borderlessLabel(code));
        expected << pixmapSaveBytes(images.last(), pathOf(QStringLiteral("ref/%1.jpg").arg(i)));
        QVERIFY(!expected.last().isEmpty());
    }

    LabelExportPool pool(threads);
    QCOMPARE(pool.threadCount(), threads);
    for (int i = 0; i < count; ++i)
        QVERIFY(pool.submit(images[i], pathOf(QStringLiteral("out/%1.jpg").arg(i)), codeOf(i).toUtf8(), i));
    const LabelExportFailure failure = pool.finish();

    QVERIFY2(!failure.isFailure(), qPrintable(failure.message()));
    QCOMPARE(pool.writtenCount(), qint64(count));
    for (int i = 0; i < count; ++i)
        QVERIFY2(fileBytes(pathOf(QStringLiteral("out/%1.jpg").arg(i))) == expected[i], qPrintable(QString::number(i)));
}

void TestLabelExport::warmUpWritesAndCountsNothing_data()
{
    QTest::addColumn<int>("warmUp"); // 0: no picture, 1: a borderless label, 2: a framed label
    QTest::addColumn<int>("threads");
    QTest::newRow("no picture, 2 threads") << 0 << 2;
    QTest::newRow("the batch's first label, 1 thread") << 1 << 1;
    QTest::newRow("the batch's first label, 4 threads") << 1 << 4;
    QTest::newRow("a label of another size, 3 threads") << 2 << 3;
}

// The workers' warm-up makes no file and leaves every file of the batch as the single-threaded
// save makes it; the statistics count the batch's pictures only. Warmed up with a picture of the
// batch's size, every worker has compared its coding with libjpeg's before its first file, so
// that the codec makes all of them.
void TestLabelExport::warmUpWritesAndCountsNothing()
{
    QFETCH(int, warmUp);
    QFETCH(int, threads);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("ref")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("out")));

    constexpr int count = 10;
    QVector<QImage> images;
    QVector<QByteArray> expected;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        images << borderlessLabel(codeOf(i));
        expected << pixmapSaveBytes(images.last(), pathOf(QStringLiteral("ref/%1.jpg").arg(i)));
        QVERIFY(!expected.last().isEmpty());
        names << QStringLiteral("%1.jpg").arg(i);
    }
    names.sort();

    LabelExportPool pool(threads);
    const QString first = codeOf(0);
    pool.warmUp([warmUp, first] {
        return warmUp == 0 ? QImage() : warmUp == 1 ? borderlessLabel(first) : framedLabel(first);
    });
    for (int i = 0; i < count; ++i)
        QVERIFY(pool.submit(images[i], pathOf(QStringLiteral("out/%1.jpg").arg(i)), codeOf(i).toUtf8(), i));
    const LabelExportFailure failure = pool.finish();

    QVERIFY2(!failure.isFailure(), qPrintable(failure.message()));
    QCOMPARE(pool.writtenCount(), qint64(count));
    QCOMPARE(filesUnder(pathOf(QStringLiteral("out"))), names);
    for (int i = 0; i < count; ++i)
        QVERIFY2(fileBytes(pathOf(QStringLiteral("out/%1.jpg").arg(i))) == expected[i], qPrintable(QString::number(i)));
    QCOMPARE(pool.encoderStatistics().pictures, qint64(count));
    QCOMPARE(pool.decoderStatistics().files, qint64(count));
    if (warmUp == 1) {
        QCOMPARE(pool.encoderStatistics().fastPictures, qint64(count));
        QCOMPARE(pool.decoderStatistics().fastFiles, qint64(count));
    }
}

// A later batch writes over the pictures of an earlier one, leaving no temporary file behind.
void TestLabelExport::existingFileIsReplaced()
{
    const QString path = pathOf(QStringLiteral("13001465.jpg"));
    const QString oldCode = codeOf(1);
    const QString newCode = codeOf(2);
    {
        LabelExportPool pool(1);
        QVERIFY(pool.submit(framedLabel(oldCode), path, oldCode.toUtf8(), 0));
        QVERIFY(!pool.finish().isFailure());
    }
    QCOMPARE(decodedFile(path), oldCode.toUtf8());

    const QImage image = borderlessLabel(newCode);
    LabelExportPool pool(1);
    QVERIFY(pool.submit(image, path, newCode.toUtf8(), 0));
    const LabelExportFailure failure = pool.finish();

    QVERIFY2(!failure.isFailure(), qPrintable(failure.message()));
    QCOMPARE(decodedFile(path), newCode.toUtf8());
    QCOMPARE(fileBytes(path), pixmapSaveBytes(image, pathOf(QStringLiteral("ref.jpg"))));
    QFile::remove(pathOf(QStringLiteral("ref.jpg")));
    QCOMPARE(filesUnder(m_dir->path()), QStringList{QStringLiteral("13001465.jpg")});
}

void TestLabelExport::writeFailureIsReported_data()
{
    QTest::addColumn<QString>("badPath");
    QTest::addColumn<QString>("blockingFile");   // a regular file made where a folder should be
    QTest::addColumn<QString>("blockingFolder"); // a folder made where the picture should be
    QTest::addColumn<QString>("reasonWords");

    QTest::newRow("file where the folder must be")
        << QStringLiteral("13001466/1300146601.jpg") << QStringLiteral("13001466") << QString()
        << QStringLiteral("不是文件夹");
    QTest::newRow("file where a parent folder must be")
        << QStringLiteral("二维码/13001466/1300146601.jpg") << QStringLiteral("二维码") << QString()
        << QStringLiteral("不是文件夹");
    QTest::newRow("missing folder") << QStringLiteral("missing/1300146601.jpg") << QString() << QString()
                                    << QStringLiteral("不存在");
    QTest::newRow("folder of the picture's name") << QStringLiteral("1300146601.jpg") << QString()
                                                  << QStringLiteral("1300146601.jpg") << QStringLiteral("是一个文件夹");
}

void TestLabelExport::writeFailureIsReported()
{
    QFETCH(QString, badPath);
    QFETCH(QString, blockingFile);
    QFETCH(QString, blockingFolder);
    QFETCH(QString, reasonWords);
    if (!blockingFile.isEmpty())
        writeBytes(pathOf(blockingFile), "not a folder");
    if (!blockingFolder.isEmpty())
        QVERIFY(QDir(m_dir->path()).mkdir(blockingFolder));

    LabelExportPool pool(2);
    QVERIFY(submitLabels(pool, 3));
    QVERIFY(pool.submit(borderlessLabel(codeOf(3)), pathOf(badPath), codeOf(3).toUtf8(), 3));
    const LabelExportFailure failure = pool.finish();

    QCOMPARE(failure.kind, LabelExportFailure::WriteFailed);
    QCOMPARE(failure.sequence, qint64(3));
    QCOMPARE(failure.path, pathOf(badPath));
    QVERIFY2(failure.message().contains(pathOf(badPath)), qPrintable(failure.message()));
    QVERIFY2(failure.message().contains(reasonWords), qPrintable(failure.message()));
    QVERIFY(!failure.systemError.isEmpty());
    QVERIFY(!failure.debugLine().contains(QLatin1Char('\n')));
    QCOMPARE(pool.writtenCount(), qint64(3));

    // The batch starts no further label, and what was written before stays.
    QVERIFY(!pool.submit(borderlessLabel(codeOf(4)), pathOf(QStringLiteral("4.jpg")), codeOf(4).toUtf8(), 4));
    QCOMPARE(pool.finish().sequence, qint64(3));
    // Nothing else is left behind: no picture 4, nothing under the bad path, no temporary file.
    QStringList expectedFiles{QStringLiteral("0.jpg"), QStringLiteral("1.jpg"), QStringLiteral("2.jpg")};
    if (!blockingFile.isEmpty())
        expectedFiles << blockingFile;
    expectedFiles.sort();
    QCOMPARE(filesUnder(m_dir->path()), expectedFiles);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(decodedFile(pathOf(QStringLiteral("%1.jpg").arg(i))), codeOf(i).toUtf8());
}

// A picture that cannot be written leaves the older picture of that name as it was.
void TestLabelExport::failedWriteKeepsOlderFile()
{
    const QString path = pathOf(QStringLiteral("13001465.jpg"));
    const QByteArray older = QByteArray(100000, 'x');
    writeBytes(path, older);

    LabelExportPool pool(1);
    // What a worker gives for a code text that fits no symbol: nothing the encoder can encode.
    QVERIFY(pool.submit(QImage(), path, codeOf(0).toUtf8(), 0));
    const LabelExportFailure failure = pool.finish();

    QCOMPARE(failure.kind, LabelExportFailure::WriteFailed);
    QVERIFY2(failure.message().contains(path), qPrintable(failure.message()));
    QVERIFY2(failure.message().contains(QStringLiteral("代码文本太长，二维码无法容纳")), qPrintable(failure.message()));
    QCOMPARE(fileBytes(path), older);
    QCOMPARE(filesUnder(m_dir->path()), QStringList{QStringLiteral("13001465.jpg")});
    QCOMPARE(pool.writtenCount(), qint64(0));
}

void TestLabelExport::spoiledPictureIsUnreadable()
{
    LabelExportPool pool(1);
    pool.setWrittenHook([](const QString &path, qint64 sequence) {
        if (sequence == 1)
            blankLabel().save(path, "JPG");
    });
    QVERIFY(submitLabels(pool, 3));
    const LabelExportFailure failure = pool.finish();

    QCOMPARE(failure.kind, LabelExportFailure::Unreadable);
    QCOMPARE(failure.sequence, qint64(1));
    QCOMPARE(failure.path, pathOf(QStringLiteral("1.jpg")));
    QCOMPARE(failure.expected, codeOf(1).toUtf8());
    QVERIFY2(failure.message().contains(failure.path), qPrintable(failure.message()));
    QVERIFY2(failure.message().contains(codeOf(1)), qPrintable(failure.message()));
    // The batch stops at the failing picture: the one queued after it is not written.
    QCOMPARE(filesUnder(m_dir->path()), (QStringList{QStringLiteral("0.jpg"), QStringLiteral("1.jpg")}));
    QCOMPARE(pool.writtenCount(), qint64(2));
    QVERIFY(!pool.submit(borderlessLabel(codeOf(3)), pathOf(QStringLiteral("3.jpg")), codeOf(3).toUtf8(), 3));
}

void TestLabelExport::damagedFileIsUnreadable_data()
{
    QTest::addColumn<int>("kept");               // bytes of the written file left in place
    QTest::addColumn<QByteArray>("replacement"); // or, when not null, the file's new content

    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(borderlessLabel(codeOf(1)).save(&buffer, "JPG"));
    // Only the end cut off: a colour decode that fills in the rest would still show the symbol.
    QTest::newRow("end cut off") << written.size() - 40 << QByteArray();
    QTest::newRow("half cut off") << written.size() / 2 << QByteArray();
    QTest::newRow("empty") << 0 << QByteArray();
    QTest::newRow("not a picture") << 0 << codeOf(1).toUtf8();
}

void TestLabelExport::damagedFileIsUnreadable()
{
    QFETCH(int, kept);
    QFETCH(QByteArray, replacement);
    LabelExportPool pool(1);
    // As the batch sets it: the symbol's rows are all a read of a file known to be whole needs,
    // and this one is not what was written.
    pool.setSymbolArea(QRect(10, 10, 280, 280));
    pool.setWrittenHook([&](const QString &path, qint64 sequence) {
        if (sequence == 1)
            writeBytes(path, replacement.isNull() ? fileBytes(path).left(kept) : replacement);
    });
    QVERIFY(submitLabels(pool, 3));
    const LabelExportFailure failure = pool.finish();

    QCOMPARE(failure.kind, LabelExportFailure::Unreadable);
    QCOMPARE(failure.sequence, qint64(1));
    QCOMPARE(failure.path, pathOf(QStringLiteral("1.jpg")));
    QCOMPARE(failure.reason, QStringLiteral("文件无法作为图片打开"));
    QVERIFY2(failure.message().contains(codeOf(1)), qPrintable(failure.message()));
}

void TestLabelExport::otherTextIsMismatch_data()
{
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<QString>("expected");

    QTest::newRow("another device") << codeOf(1) << codeOf(2);
    QTest::newRow("one byte more expected") << codeOf(1) << codeOf(1) + QLatin1Char('0');
    QTest::newRow("one byte less expected") << codeOf(1) << codeOf(1).chopped(1);
    QTest::newRow("Chinese text") << QStringLiteral("充电桩一号") << QStringLiteral("充电桩二号");
}

void TestLabelExport::otherTextIsMismatch()
{
    QFETCH(QString, drawn);
    QFETCH(QString, expected);
    const QString path = pathOf(QStringLiteral("13001465.jpg"));

    LabelExportPool pool(1);
    QVERIFY(pool.submit(borderlessLabel(drawn), path, expected.toUtf8(), 7));
    const LabelExportFailure failure = pool.finish();

    QCOMPARE(failure.kind, LabelExportFailure::Mismatch);
    QCOMPARE(failure.sequence, qint64(7));
    QCOMPARE(failure.path, path);
    QCOMPARE(failure.expected, expected.toUtf8());
    QCOMPARE(failure.read, drawn.toUtf8());
    const QString message = failure.message();
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("“%1”").arg(expected)), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("“%1”").arg(drawn)), qPrintable(message));
}

void TestLabelExport::levelIsChecked_data()
{
    QTest::addColumn<QrLevel>("drawn");
    QTest::addColumn<QrLevel>("batch");

    QTest::newRow("L as L") << QrLevel::L << QrLevel::L;
    QTest::newRow("M as M") << QrLevel::M << QrLevel::M;
    QTest::newRow("Q as Q") << QrLevel::Q << QrLevel::Q;
    QTest::newRow("H as H") << QrLevel::H << QrLevel::H;
    QTest::newRow("L for a Q batch") << QrLevel::L << QrLevel::Q;
    QTest::newRow("H for an M batch") << QrLevel::H << QrLevel::M;
}

// The symbol read back must carry the batch's level as well as its code: a picture made at
// another level fails, naming both levels.
void TestLabelExport::levelIsChecked()
{
    QFETCH(QrLevel, drawn);
    QFETCH(QrLevel, batch);
    const QString path = pathOf(QStringLiteral("13001465.jpg"));

    LabelExportPool pool(1, true, batch);
    QVERIFY(pool.submit(borderlessLabel(codeOf(1), QStringLiteral("13001465"), drawn), path, codeOf(1).toUtf8(), 3));
    const LabelExportFailure failure = pool.finish();
    if (drawn == batch) {
        QCOMPARE(failure.kind, LabelExportFailure::None);
        return;
    }
    QCOMPARE(failure.kind, LabelExportFailure::WrongLevel);
    QCOMPARE(failure.path, path);
    QCOMPARE(failure.expectedLevel, qrLevelLetter(batch));
    QCOMPARE(failure.readLevel, qrLevelLetter(drawn));
    const QString message = failure.message();
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("应为 %1,读出的是 %2").arg(qrLevelLetter(batch), qrLevelLetter(drawn))),
             qPrintable(message));
}

// Picture 2 is held back until picture 5 has failed on the other worker; the failure reported
// must still be that of picture 2, which comes first in the batch.
void TestLabelExport::firstFailureInBatchOrderIsKept()
{
    QSemaphore laterFailureKnown;
    std::atomic<bool> timedOut{false};
    LabelExportPool pool(2);
    pool.setWrittenHook([&](const QString &path, qint64 sequence) {
        if (sequence == 2) {
            if (!laterFailureKnown.tryAcquire(1, 20000))
                timedOut = true;
            blankLabel().save(path, "JPG");
        } else if (sequence == 5) {
            blankLabel().save(path, "JPG");
        }
    });

    const QImage image = borderlessLabel(codeOf(0));
    const QByteArray code = codeOf(0).toUtf8();
    qint64 sequence = 0;
    auto unblock = qScopeGuard([&] { laterFailureKnown.release(); });
    while (sequence < 1000 && pool.submit(image, pathOf(QStringLiteral("%1.jpg").arg(sequence)), code, sequence))
        ++sequence;
    QVERIFY(sequence > 5 && sequence < 1000); // stopped by the failure of picture 5
    unblock.dismiss();
    laterFailureKnown.release();
    const LabelExportFailure failure = pool.finish();

    QVERIFY(!timedOut);
    QCOMPARE(failure.kind, LabelExportFailure::Unreadable);
    QCOMPARE(failure.sequence, qint64(2));
    QCOMPARE(failure.path, pathOf(QStringLiteral("2.jpg")));
}

// A symbol too dense for the reduced-size decodes sends the rest of the batch to full-size reads,
// which must still catch a picture carrying another text.
void TestLabelExport::checksGoOnAfterDenseSymbol()
{
    LabelExportPool pool(1);
    QVERIFY(pool.submit(borderlessLabel(denseCode()), pathOf(QStringLiteral("0.jpg")), denseCode().toUtf8(), 0));
    QVERIFY(pool.submit(borderlessLabel(codeOf(1)), pathOf(QStringLiteral("1.jpg")), codeOf(1).toUtf8(), 1));
    QVERIFY(pool.submit(borderlessLabel(codeOf(2)), pathOf(QStringLiteral("2.jpg")), codeOf(3).toUtf8(), 2));
    const LabelExportFailure failure = pool.finish();

    QCOMPARE(failure.kind, LabelExportFailure::Mismatch);
    QCOMPARE(failure.sequence, qint64(2));
    QCOMPARE(failure.read, codeOf(2).toUtf8());
    QCOMPARE(pool.writtenCount(), qint64(3));
}

void TestLabelExport::noCheckWhenVerificationIsOff()
{
    LabelExportPool pool(1, false);
    QVERIFY(!pool.verifies());
    pool.setWrittenHook([](const QString &path, qint64) { blankLabel().save(path, "JPG"); });
    QVERIFY(pool.submit(borderlessLabel(codeOf(0)), pathOf(QStringLiteral("0.jpg")), codeOf(0).toUtf8(), 0));
    QVERIFY(pool.submit(borderlessLabel(codeOf(1)), pathOf(QStringLiteral("1.jpg")), codeOf(2).toUtf8(), 1));

    QVERIFY(!pool.finish().isFailure());
    QCOMPARE(pool.writtenCount(), qint64(2));
    QVERIFY(QFile::exists(pathOf(QStringLiteral("1.jpg"))));
}

void TestLabelExport::symbolAreaIsOnlyWhereToLookFirst_data()
{
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QRect>("area");

    const QString code = codeOf(4);
    QTest::newRow("borderless, the symbol's rect") << false << code << QRect(10, 10, 280, 280);
    QTest::newRow("framed, the symbol's rect") << true << code << QRect(30, 60, 280, 280);
    QTest::newRow("dense code, the symbol's rect") << false << denseCode() << QRect(10, 10, 280, 280);
    // Areas where the symbol does not stand alone, or is not at all: the whole picture is read.
    QTest::newRow("borderless, the whole picture with the number") << false << code << QRect(0, 0, 301, 351);
    QTest::newRow("framed, across the frame lines") << true << code << QRect(0, 0, 340, 401);
    QTest::newRow("borderless, the number only") << false << code << QRect(0, 295, 301, 56);
    QTest::newRow("half the symbol") << false << code << QRect(10, 10, 140, 280);
    // Only the rows down to the area's last are decoded first: here half the symbol.
    QTest::newRow("the symbol's upper half") << false << code << QRect(10, 10, 280, 140);
    QTest::newRow("outside the picture") << false << code << QRect(2000, 2000, 50, 50);
}

// Good pictures pass and bad ones fail the same, wherever the area says the symbol is.
void TestLabelExport::symbolAreaIsOnlyWhereToLookFirst()
{
    QFETCH(bool, framed);
    QFETCH(QString, code);
    QFETCH(QRect, area);
    const auto label = [framed](const QString &text) { return framed ? framedLabel(text) : borderlessLabel(text); };
    const QString other = code == denseCode() ? code.chopped(1) + QLatin1Char('y') : codeOf(5);

    LabelExportPool pool(1);
    pool.setSymbolArea(area);
    pool.setWrittenHook([&](const QString &path, qint64 sequence) {
        if (sequence == 2)
            label(other).save(path, "JPG");
    });
    for (int i = 0; i < 2; ++i)
        QVERIFY(pool.submit(label(code), pathOf(QStringLiteral("%1.jpg").arg(i)), code.toUtf8(), i));
    QCOMPARE(pool.finish().kind, LabelExportFailure::None);
    QCOMPARE(pool.writtenCount(), qint64(2));

    QVERIFY(pool.submit(label(code), pathOf(QStringLiteral("2.jpg")), code.toUtf8(), 2));
    const LabelExportFailure failure = pool.finish();
    QCOMPARE(failure.kind, LabelExportFailure::Mismatch);
    QCOMPARE(failure.read, other.toUtf8());
}

// While the workers are stuck, the window thread may hand over only a few pictures per worker
// before submit() waits: a long batch never piles up grabbed images. The count is taken once the
// window thread is asleep inside a submit() with both workers stuck, when nothing can change it
// any more: however slow the machine, the bound is checked on the pool's final state.
void TestLabelExport::queueIsBounded()
{
    constexpr int threads = 2;
    constexpr int labels = 100;
    QSemaphore release;
    std::atomic<int> stuck{0};
    LabelExportPool pool(threads);
    pool.setWrittenHook([&](const QString &, qint64) {
        ++stuck;
        release.acquire();
    });

    std::atomic<int> accepted{0};
    std::atomic<int> entered{-1}; // the picture whose submit() the window thread is in
    std::atomic<long> windowTid{0};
    std::atomic<bool> windowDone{false};
    const QImage image = borderlessLabel(codeOf(0));
    std::thread window([&] {
        windowTid = long(syscall(SYS_gettid));
        for (int i = 0; i < labels; ++i) {
            entered = i;
            if (!pool.submit(image, pathOf(QStringLiteral("%1.jpg").arg(i)), codeOf(0).toUtf8(), i))
                break;
            ++accepted;
        }
        windowDone = true;
    });
    auto unblock = qScopeGuard([&] {
        release.release(labels);
        window.join();
    });

    // Both workers hold a picture, stopped after writing it; from then on only the window
    // thread takes the pool's lock, so a futex wait of that thread inside submit() is the wait
    // for room in the queue. A pool without a bound lets the thread run to the end instead.
    QTRY_COMPARE_WITH_TIMEOUT(stuck.load(), threads, 60000);
    const auto waitingForRoom = [&] { return entered.load() == accepted.load() && asleepInFutex(windowTid.load()); };
    QTRY_VERIFY_WITH_TIMEOUT(windowDone || (waitingForRoom() && waitingForRoom()), 60000);
    const int held = accepted;
    unblock.dismiss();
    release.release(labels);
    window.join();

    QVERIFY2(held <= LabelExportPool::mostInFlight(threads), qPrintable(QString::number(held)));
    QVERIFY2(held > threads, qPrintable(QString::number(held))); // the queue took some
    QVERIFY(!pool.finish().isFailure());
    QCOMPARE(accepted.load(), labels);
    QCOMPARE(pool.writtenCount(), qint64(labels));
}

QTEST_MAIN(TestLabelExport)
#include "tst_labelexport.moc"
