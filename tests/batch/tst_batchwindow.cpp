// Whole batches driven through the window: the pictures on disk, read back with a real
// decoder, the list, the debug lines, and the refusals and failures the operator is told of.

#include "tests/support/windowdriver.h"

#include "generation/batchcomposer.h"
#include "pictures/jpegencode.h"
#include "pictures/labelexport.h"
#include "pictures/qrdecode.h"
#include "qr/qrsymbol.h"
#include "labels/qrwidget.h"
#include "tests/support/specialfiles.h"
#include "tests/support/batchcodes.h"
#include "tests/support/testfiles.h"
#include "tests/support/zbardecode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QAbstractButton>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <cerrno>

using Pictures = QMap<QString, QString>; // file below "二维码/" -> code text it must carry
Q_DECLARE_METATYPE(BatchSettings)

class TestBatchWindow : public QObject
{
    Q_OBJECT

private slots:
    void exportsExpectedPictures_data();
    void exportsExpectedPictures();
    void secondBatchReplacesPictures_data();
    void secondBatchReplacesPictures();
    void leftoversOfDeadProcessesGo();
    void refusalLeavesEverythingAsItWas_data();
    void refusalLeavesEverythingAsItWas();
    void notRefused_data();
    void notRefused();
    void folderFailureStopsAndKeepsEarlierPictures();
    void picturesNotOnTheDiskAreAFailure();
    void spoiledPictureStopsTheBatch_data();
    void spoiledPictureStopsTheBatch();
    void fullDiskStopsTheBatchAndTheList();
    void picturesOffGiveTheSameListAndPreview_data();
    void picturesOffGiveTheSameListAndPreview();
    void listHoldsPrefixVerbatim();
    void picturesIdenticalWhateverTheThreads();
    void workersPaintTheSamePictures_data();
    void workersPaintTheSamePictures();
    void composedFramedPicturesAreTheSame_data();
    void composedFramedPicturesAreTheSame();
    void portNumberAsTheCanvasShowsIt_data();
    void portNumberAsTheCanvasShowsIt();
    void everyQrVersionReadsBack_data();
    void everyQrVersionReadsBack();
    void symbolEdges_data();
    void symbolEdges();
};

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The bytes of every picture the batch wrote, by file name under the picture folder.
QMap<QString, QByteArray> pictureBytes(const WindowDriver &d)
{
    QMap<QString, QByteArray> pictures;
    for (const QString &file : d.pictureFiles())
        pictures.insert(file, fileBytes(d.pictureFolder() + file));
    return pictures;
}

// Every picture exists, has the canvas's size and reads back as its code text; nothing else
// was written.
void verifyPictures(const WindowDriver &d, const Pictures &expected, const QSize &size)
{
    QCOMPARE(d.pictureFiles(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QImage picture(d.pictureFolder() + it.key());
        QCOMPARE(picture.size(), size);
        const QrReading reading = decodeQr(picture);
        QVERIFY2(reading.found, qPrintable(it.key()));
        QCOMPARE(QString::fromUtf8(reading.bytes), it.value());
        // A second decoder, as a scanner other than the read-back's sees the file.
        const ZbarReading zbar = decodeWithZbar(picture);
        QVERIFY2(zbar.found, qPrintable(QStringLiteral("zbar reads nothing in ") + it.key()));
        QCOMPARE(QString::fromUtf8(zbar.bytes), it.value());
    }
}

// The list lines of the first `devices` devices of the worked example with ten ports.
QStringList composedLines(int devices)
{
    BatchSettings s;
    s.urlPrefix = QStringLiteral("P");
    s.startNumber = 123;
    s.deviceCount = devices;
    s.portCount = 10;
    s.idByte = 17;
    s.separator = QStringLiteral(":");
    QStringList lines;
    for (const BatchStep &step : composeBatch(s)) {
        if (step.type == BatchStep::Line)
            lines << step.line;
    }
    return lines;
}

const QSize borderlessSize(301, 351);
const QSize framedSize(631, 401);

} // namespace

void TestBatchWindow::exportsExpectedPictures_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<bool>("tower");
    QTest::addColumn<bool>("portCodes");
    QTest::addColumn<Pictures>("pictures");
    QTest::addColumn<QStringList>("debugFiles"); // in order; a folder line precedes each new folder
    QTest::addColumn<QStringList>("lines");

    const Pictures hexPorts{{"123/12301.jpg", "P7b000011:00"},
                            {"123/12302.jpg", "P7b000011:01"},
                            {"123/123.jpg", "P7b000011:ff"}};
    const QStringList hexPortFiles{"+123/12301.jpg", "123/12302.jpg", "123/123.jpg"};
    const QStringList hexPortLines{"P7b000011:ff,00000123ff", "P7b000011:00,0000012301", "P7b000011:01,0000012302"};
    QTest::newRow("hex port codes, borderless") << true << false << true << hexPorts << hexPortFiles << hexPortLines;
    QTest::newRow("hex port codes, framed") << false << false << true << hexPorts << hexPortFiles << hexPortLines;

    // The tower number holds the port index, so every port gets a folder of its own; with
    // check_num on the printed number also ends in the port number.
    QTest::newRow("tower codes, borderless")
        << true << true << true
        << Pictures{{"WKLB00012300/WKLB0001230001.jpg", "P00012300"}, {"WKLB00012301/WKLB0001230102.jpg", "P00012301"}}
        << QStringList{"+WKLB00012300/WKLB0001230001.jpg", "+WKLB00012301/WKLB0001230102.jpg"}
        << QStringList{"P00012300,WKLB00012300", "P00012301,WKLB00012301"};
    QTest::newRow("hex device code, framed") << false << false << false << Pictures{{"123/123.jpg", "P7b000011:02"}}
                                             << QStringList{"+123/123.jpg"} << QStringList{"P7b000011:02,00000123"};
}

void TestBatchWindow::exportsExpectedPictures()
{
    QFETCH(bool, borderless);
    QFETCH(bool, tower);
    QFETCH(bool, portCodes);
    QFETCH(Pictures, pictures);
    QFETCH(QStringList, debugFiles);
    QFETCH(QStringList, lines);

    WindowDriver d;
    d.setWorkedExample();
    d.setChecked("check_velmar_use", borderless);
    d.setChecked("check_vmkj", tower);
    d.setChecked("check_num", portCodes);
    ModalAnswerer messages;
    DebugCapture debug;
    d.clickStart();

    QVERIFY2(messages.messageTexts.isEmpty(), qPrintable(messages.messageTexts.join('\n')));
    QCOMPARE(d.listLines(), lines);
    verifyPictures(d, pictures, borderless ? borderlessSize : framedSize);

    QStringList expectedDebug;
    for (QString file : debugFiles) {
        if (file.startsWith('+')) {
            file.remove(0, 1);
            expectedDebug << QStringLiteral("新建目录是否成功 true");
        }
        expectedDebug << quoted(d.pictureFolder() + file);
    }
    QCOMPARE(debug.lines(), expectedDebug);
}

void TestBatchWindow::secondBatchReplacesPictures_data()
{
    QTest::addColumn<bool>("replace"); // the operator's answer to the one question
    QTest::newRow("replaced") << true;
    QTest::newRow("kept") << false;
}

// A second batch with the same numbers and another URL prefix (another family: the record has
// nothing to say) would write over the first one's pictures: it asks once, with how many and
// which folder. Replace writes the new pictures; cancel leaves every picture as it was.
void TestBatchWindow::secondBatchReplacesPictures()
{
    QFETCH(bool, replace);
    WindowDriver d;
    d.setWorkedExample();
    ModalAnswerer messages;
    d.clickStart();
    const QString first = d.pictureFolder() + "123/12301.jpg";
    QVERIFY(QFile::exists(first));

    QFile spoiled(first);
    QVERIFY(spoiled.open(QIODevice::WriteOnly | QIODevice::Truncate));
    spoiled.write("not a picture");
    spoiled.close();
    QMap<QString, QByteArray> before;
    for (const QString &file : d.pictureFiles())
        before.insert(file, fileBytes(d.pictureFolder() + file));
    const QStringList listBefore = d.listLines();

    QStringList asked;
    messages.on<QMessageBox>([&](QMessageBox *box) {
        asked << box->objectName() + QLatin1Char(' ') + box->text();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QString::fromUtf8(replace ? "替换" : "取消"))
                button->click();
        }
    });
    d.setText("combo_url", QStringLiteral("Q"));
    d.spin("spin_start_value")->setValue(123); // the form moved past the first batch: the same numbers again
    DebugCapture debug;
    d.clickStart();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().startsWith(QStringLiteral("replace_pictures ")), qPrintable(asked.first()));
    QVERIFY2(asked.first().contains(QString::fromUtf8("已有这个批次要写的 3 张图片")), qPrintable(asked.first()));
    QVERIFY2(asked.first().contains(QDir::toNativeSeparators(QFileInfo(d.pictureFolder()).canonicalFilePath())),
             qPrintable(asked.first()));
    QVERIFY(messages.messageTexts.isEmpty());
    if (!replace) {
        // Every picture as it was, the list too: the batch did not start.
        QMap<QString, QByteArray> after;
        for (const QString &file : d.pictureFiles())
            after.insert(file, fileBytes(d.pictureFolder() + file));
        QCOMPARE(after, before);
        QCOMPARE(d.listLines(), listBefore);
        return;
    }
    verifyPictures(d,
                   {{"123/12301.jpg", "Q7b000011:00"},
                    {"123/12302.jpg", "Q7b000011:01"},
                    {"123/123.jpg", "Q7b000011:ff"}},
                   borderlessSize);
    // The folder is there already: no folder line this time.
    QCOMPARE(debug.lines().filter(QStringLiteral("新建目录是否成功")), QStringList());
    QCOMPARE(d.listLines().first(), QStringLiteral("Q7b000011:ff,00000123ff"));
}

void TestBatchWindow::leftoversOfDeadProcessesGo()
{
    // The pid of a process that has ended (and been reaped): it names no running process.
    QProcess ended;
    ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(ended.waitForFinished());
    const QString deadPid = QString::fromLatin1(ended.readAllStandardOutput()).trimmed();
    QVERIFY(!deadPid.isEmpty());
    const QString own = QString::number(QCoreApplication::applicationPid());

    WindowDriver d;
    d.setWorkedExample();
    const QString folder = d.pictureFolder() + "123/";
    const QString untouched = d.pictureFolder() + "999/"; // a folder this batch does not write
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(untouched));
    const QStringList leftovers{".12301.jpg." + deadPid + "-3.part", ".12302.jpg." + deadPid + "-17.part"};
    const QStringList kept{".12301.jpg." + own + "-9.part", ".notes.part", ".12301.jpg.x-1.part"};
    for (const QString &name : leftovers + kept)
        QVERIFY(QFile(folder + name).open(QIODevice::WriteOnly));
    QVERIFY(QFile(untouched + leftovers.first()).open(QIODevice::WriteOnly));

    ModalAnswerer messages;
    d.clickStart();
    QCOMPARE(d.window.lastBatchOutcome().end, BatchOutcome::Completed);

    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    QStringList expected = kept + QStringList{"123.jpg", "12301.jpg", "12302.jpg"};
    expected.sort();
    QStringList found = QDir(folder).entryList(all);
    found.sort();
    QCOMPARE(found, expected);
    QCOMPARE(QDir(untouched).entryList(all), QStringList{leftovers.first()});
}

void TestBatchWindow::refusalLeavesEverythingAsItWas_data()
{
    QTest::addColumn<bool>("tower");
    QTest::addColumn<bool>("portCodes");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("devices");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("named"); // what the warning must name

    const QString p = QStringLiteral("P");
    QTest::newRow("hex port codes reach 2^24") << false << true << 16777215 << 2 << p << "WKLB"
                                               << "16777216";
    QTest::newRow("hex device code reaches 2^24") << false << false << 16777000 << 500 << p << "WKLB"
                                                  << "16777499";
    QTest::newRow("vendor code with a slash") << true << true << 123 << 1 << p << "WK/LB"
                                              << "WK/LB";
    QTest::newRow("vendor code with a backslash") << true << true << 123 << 1 << p << "..\\x"
                                                  << "..\\x";
    QTest::newRow("vendor code with a colon") << true << true << 123 << 1 << p << "C:"
                                              << "C:";
    QTest::newRow("code text no symbol holds") << false << true << 123 << 1 << QString(2950, 'a') << "WKLB"
                                               << "这段代码文本有 2961 字节";
    // Pasted control characters would go into every code and split the list.
    QTest::newRow("prefix ends in a line feed") << false << true << 123 << 1 << "http://a.example/\n"
                                                << "WKLB"
                                                << "U+000A";
    QTest::newRow("prefix with a carriage return, tower") << true << true << 123 << 1 << "http://a\r/"
                                                          << "WKLB"
                                                          << "U+000D";
    // Names past 255 bytes of UTF-8 fail on the file system, so they are refused up front.
    QTest::newRow("vendor of 300 letters") << true << true << 123 << 1 << p << QString(300, QLatin1Char('W')) << "255";
    QTest::newRow("vendor of 90 chinese characters")
        << true << true << 123 << 1 << p << QString(90, QChar(0x5382)) << "278";
}

void TestBatchWindow::refusalLeavesEverythingAsItWas()
{
    QFETCH(bool, tower);
    QFETCH(bool, portCodes);
    QFETCH(int, start);
    QFETCH(int, devices);
    QFETCH(QString, prefix);
    QFETCH(QString, vendor);
    QFETCH(QString, named);

    WindowDriver d;
    d.list()->setPlainText(QStringLiteral("an earlier line"));
    const QString number = d.label("label_phyid_2")->text();
    const QString code = d.qr("widget_qr_2")->string();

    d.setWorkedExample(prefix);
    d.setText("combo_vmk", vendor);
    d.setChecked("check_vmkj", tower);
    d.setChecked("check_num", portCodes);
    d.spin("spin_start_value")->setValue(start);
    d.spin("spin_devs")->setValue(devices);
    ModalAnswerer messages;
    DebugCapture debug;
    d.clickStart();

    QCOMPARE(messages.messageTexts.size(), 1);
    QVERIFY2(messages.messageTexts.first().contains(named), qPrintable(messages.messageTexts.first()));
    QCOMPARE(d.listLines(), QStringList{"an earlier line"});
    QCOMPARE(d.label("label_phyid_2")->text(), number);
    QCOMPARE(d.qr("widget_qr_2")->string(), code);
    QVERIFY(!QDir(d.pictureFolder()).exists());
    QCOMPARE(debug.lines(), QStringList());
}

void TestBatchWindow::notRefused_data()
{
    QTest::addColumn<bool>("tower");
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<int>("lines");

    // Tower codes are decimal: two devices beyond 2^24 stay distinct.
    QTest::newRow("tower codes beyond 2^24") << true << true << 16777215 << "P"
                                             << "WKLB" << 4;
    // Nothing is written, so the vendor code names no file.
    QTest::newRow("odd vendor code without pictures") << true << false << 123 << "P"
                                                      << "WK/LB" << 4;
    QTest::newRow("long prefix without pictures") << false << false << 123 << QString(3000, 'a') << "WKLB" << 6;
    QTest::newRow("hex codes up to 16777215") << false << true << 16777214 << "P"
                                              << "WKLB" << 6;
}

void TestBatchWindow::notRefused()
{
    QFETCH(bool, tower);
    QFETCH(bool, save);
    QFETCH(int, start);
    QFETCH(QString, prefix);
    QFETCH(QString, vendor);
    QFETCH(int, lines);

    WindowDriver d;
    d.setWorkedExample(prefix);
    d.setText("combo_vmk", vendor);
    d.setChecked("check_vmkj", tower);
    d.setChecked("check_save_qr", save);
    d.spin("spin_start_value")->setValue(start);
    d.spin("spin_devs")->setValue(2);
    ModalAnswerer messages;
    d.clickStart();
    QVERIFY2(messages.messageTexts.isEmpty(), qPrintable(messages.messageTexts.join('\n')));
    QCOMPARE(d.listLines().size(), lines);
    QCOMPARE(d.pictureFiles().isEmpty(), !save);
}

void TestBatchWindow::folderFailureStopsAndKeepsEarlierPictures()
{
    WindowDriver d;
    d.setWorkedExample();
    d.spin("spin_devs")->setValue(3);
    // A regular file where the second device's folder must go.
    QVERIFY(QDir().mkpath(d.pictureFolder()));
    QFile blocker(d.pictureFolder() + "124");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ModalAnswerer messages;
    DebugCapture debug;
    d.clickStart();

    QCOMPARE(messages.messageTexts.size(), 1);
    QVERIFY2(messages.messageTexts.first().contains(d.pictureFolder() + "124"),
             qPrintable(messages.messageTexts.first()));
    Pictures kept{{"123/12301.jpg", "P7b000011:00"},
                  {"123/12302.jpg", "P7b000011:01"},
                  {"123/123.jpg", "P7b000011:ff"},
                  {"124", QString()}};
    QCOMPARE(d.pictureFiles(), kept.keys());
    kept.remove("124");
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        const QImage picture(d.pictureFolder() + it.key());
        QCOMPARE(QString::fromUtf8(decodeQr(picture).bytes), it.value());
        QCOMPARE(QString::fromUtf8(decodeWithZbar(picture).bytes), it.value());
    }
    QVERIFY(debug.lines().contains(QStringLiteral("新建目录是否成功 false")));
    // The lines of the first device stay; the second device's ff line, listed before its first
    // label failed, goes with it, and the third device was never started.
    QCOMPARE(d.listLines(),
             (QStringList{"P7b000011:ff,00000123ff", "P7b000011:00,0000012301", "P7b000011:01,0000012302"}));
    QCOMPARE(d.window.lastBatchOutcome().devicesDone, 1);
}

void TestBatchWindow::picturesNotOnTheDiskAreAFailure()
{
    WindowDriver d;
    d.setWorkedExample();
    // Once the last picture is written, its folder is taken away and a file put in its place:
    // the sync at the end of the batch has no folder to sync.
    const QString folder = d.pictureFolder() + "123";
    BatchTuning tuning = d.tuning();
    tuning.exportThreads = 1;
    tuning.readBack = false;
    tuning.pictureWritten = [folder](const QString &, qint64 sequence) {
        if (sequence != 2)
            return;
        QDir().rename(folder, folder + "-moved");
        QFile blocker(folder);
        if (blocker.open(QIODevice::WriteOnly))
            blocker.close();
    };
    d.setTuning(tuning);
    ModalAnswerer messages;
    d.clickStart();

    QCOMPARE(messages.messageTexts.size(), 1);
    const QString message = messages.messageTexts.first();
    QVERIFY2(message.contains(QStringLiteral("没能确认它们已保存到磁盘上")), qPrintable(message));
    QVERIFY2(message.contains(folder), qPrintable(message));
    QVERIFY2(message.contains(qt_error_string(ENOTDIR)), qPrintable(message));
}

void TestBatchWindow::spoiledPictureStopsTheBatch_data()
{
    QTest::addColumn<QString>("replacement"); // code text of the picture put in its place; empty: blank
    QTest::addColumn<int>("spoiled");         // the picture's place in the batch
    // Each device has ten port pictures, then its ff picture; its ff line comes first.
    QTest::newRow("unreadable, first device") << QString() << 1;
    QTest::newRow("another text, first device") << QStringLiteral("P7b000011:99") << 1;
    QTest::newRow("unreadable, third device") << QString() << 2 * 11 + 1;
    QTest::newRow("another text, third device's last") << QStringLiteral("P7b000011:99") << 3 * 11 - 1;
}

void TestBatchWindow::spoiledPictureStopsTheBatch()
{
    QFETCH(QString, replacement);
    QFETCH(int, spoiled);

    WindowDriver d;
    d.setWorkedExample();
    d.spin("spin_devs")->setValue(50);
    d.spin("spin_endpoints")->setValue(10);
    // One worker, so that how far the batch runs on while the spoiled picture is read back does
    // not depend on the machine's cores or on timing.
    const int exportThreads = 1;
    BatchTuning tuning = d.tuning();
    tuning.exportThreads = exportThreads;

    // The same picture the label would have, but carrying another text, or none at all.
    QImage wrong(301, 351, QImage::Format_RGB32);
    wrong.fill(Qt::white);
    if (!replacement.isEmpty()) {
        QRWidget qr;
        qr.resize(280, 280);
        qr.setString(replacement);
        qr.render(&wrong, QPoint(10, 10));
    }
    QString spoiledPath;
    tuning.pictureWritten = [&](const QString &path, qint64 sequence) {
        if (sequence == spoiled) {
            spoiledPath = path;
            wrong.save(path, "JPG");
        }
    };
    d.setTuning(tuning);

    ModalAnswerer messages;
    DebugCapture debug;
    d.clickStart();

    // Pictures 11 apart belong to one device: 123 + spoiled / 11.
    const int device = 123 + spoiled / 11;
    const int port = spoiled % 11; // 10: the ff picture
    const QString code = QStringLiteral("P%1:%2")
                             .arg(BatchComposer::deviceId(17, device))
                             .arg(port == 10 ? QStringLiteral("ff") : QString::asprintf("%02x", port));
    QCOMPARE(spoiledPath,
             d.pictureFolder()
                 + QStringLiteral("%1/%1%2.jpg")
                       .arg(device)
                       .arg(port == 10 ? QString() : QString::asprintf("%02d", port + 1)));
    QCOMPARE(messages.messageTexts.size(), 1);
    const QString message = messages.messageTexts.first();
    QVERIFY2(message.contains(spoiledPath), qPrintable(message));
    QVERIFY2(message.contains(code), qPrintable(message));
    if (!replacement.isEmpty())
        QVERIFY2(message.contains(replacement), qPrintable(message));
    QVERIFY2(!debug.lines().filter(spoiledPath).filter(code).isEmpty(), qPrintable(debug.lines().join('\n')));
    // The batch stopped at the spoiled picture: with one worker, the pictures queued behind it
    // are not written, and no label was started after the failure was known.
    QCOMPARE(d.pictureFiles().size(), spoiled + 1);
    // The list ends where the batch stopped: it holds the whole devices before the spoiled
    // picture's and nothing of that device or after it, and the operator is told so.
    QCOMPARE(d.listLines(), composedLines(device - 123));
    QCOMPARE(d.window.lastBatchOutcome().devicesDone, device - 123);
    QVERIFY2(message.contains(QString::fromUtf8("列表只保留设备 %1 之前的 %2 行").arg(device).arg((device - 123) * 11)),
             qPrintable(message));
}

void TestBatchWindow::fullDiskStopsTheBatchAndTheList()
{
    // The pictures go to a disk of 1 MiB of its own, which fills up part-way through the batch.
    WindowDriver d;
    const QString disk = d.root.filePath("disk");
    QVERIFY(QDir().mkdir(disk));
    specialfiles::SmallDisk small(disk, 1024 * 1024);
    if (!small.isMounted())
        QSKIP(qPrintable(small.error()));
    BatchTuning tuning = d.tuning();
    tuning.pictureRoot = disk;
    // One worker writes the pictures in batch order, so that the disk fills up past the first
    // devices (with many, a picture of the first device may be the one the disk has no room for).
    tuning.exportThreads = 1;
    d.setTuning(tuning);
    d.setWorkedExample();
    d.spin("spin_devs")->setValue(50);
    d.spin("spin_endpoints")->setValue(10);
    ModalAnswerer messages;
    d.clickStart();

    QCOMPARE(d.window.lastBatchOutcome().end, BatchOutcome::Failed);
    QCOMPARE(messages.messageTexts.size(), 1);
    // The list holds exactly the devices whose eleven pictures are all on the disk, and they are.
    const int devices = d.window.lastBatchOutcome().devicesDone;
    QVERIFY2(devices >= 1 && devices < 50, qPrintable(messages.messageTexts.first()));
    QCOMPARE(d.listLines(), composedLines(devices));
    for (int n = 123; n < 123 + devices; ++n) {
        const QString folder = disk + QStringLiteral("/二维码/%1/").arg(n);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 11);
        const QString code = QStringLiteral("P%1:ff").arg(BatchComposer::deviceId(17, n));
        QCOMPARE(QString::fromUtf8(decodeQr(QImage(folder + QString::number(n) + ".jpg")).bytes), code);
    }
    QVERIFY2(messages.messageTexts.first().contains(QString::fromUtf8("列表只保留设备 %1 之前").arg(123 + devices)),
             qPrintable(messages.messageTexts.first()));
}

void TestBatchWindow::picturesOffGiveTheSameListAndPreview_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<bool>("tower");
    QTest::addColumn<bool>("portCodes");
    for (bool borderless : {true, false}) {
        const char *layout = borderless ? "borderless" : "framed";
        QTest::addRow("hex port codes, %s", layout) << borderless << false << true;
        QTest::addRow("hex device code, %s", layout) << borderless << false << false;
        QTest::addRow("tower codes, %s", layout) << borderless << true << true;
    }
}

void TestBatchWindow::picturesOffGiveTheSameListAndPreview()
{
    QFETCH(bool, borderless);
    QFETCH(bool, tower);
    QFETCH(bool, portCodes);

    auto run = [&](bool save) {
        WindowDriver d;
        d.setWorkedExample();
        d.spin("spin_devs")->setValue(3);
        d.setChecked("check_velmar_use", borderless);
        d.setChecked("check_vmkj", tower);
        d.setChecked("check_num", portCodes);
        d.setChecked("check_save_qr", save);
        ModalAnswerer messages;
        d.clickStart();
        return QStringList{d.listLines().join('|'),        d.label("label_num")->text(),
                           d.label("label_phyid")->text(), d.label("label_phyid_2")->text(),
                           d.qr("widget_qr")->string(),    d.qr("widget_qr_2")->string(),
                           messages.messageTexts.join('|')};
    };
    QCOMPARE(run(false), run(true));
}

void TestBatchWindow::listHoldsPrefixVerbatim()
{
    WindowDriver d;
    d.setWorkedExample(QStringLiteral("<b>P</b>&amp;"));
    d.setChecked("check_save_qr", false);
    d.clickStart();
    QCOMPARE(d.listLines(),
             (QStringList{"<b>P</b>&amp;7b000011:ff,00000123ff", "<b>P</b>&amp;7b000011:00,0000012301",
                          "<b>P</b>&amp;7b000011:01,0000012302"}));
}

void TestBatchWindow::picturesIdenticalWhateverTheThreads()
{
    QMap<QString, QByteArray> reference;
    for (int threads : {1, 2, 4}) {
        QMap<QString, QByteArray> pictures;
        for (bool borderless : {true, false}) {
            WindowDriver d;
            BatchTuning tuning = d.tuning();
            tuning.exportThreads = threads;
            d.setTuning(tuning);
            d.setWorkedExample();
            d.spin("spin_devs")->setValue(4);
            d.spin("spin_endpoints")->setValue(3);
            d.setChecked("check_velmar_use", borderless);
            ModalAnswerer messages;
            d.clickStart();
            QVERIFY(messages.messageTexts.isEmpty());
            const QStringList files = d.pictureFiles();
            QCOMPARE(files.size(), 16);
            for (const QString &file : files)
                pictures.insert(QString::number(borderless) + file, fileBytes(d.pictureFolder() + file));
        }
        if (reference.isEmpty())
            reference = pictures;
        else
            QVERIFY2(pictures == reference, qPrintable(QString("%1 threads").arg(threads)));
    }
}

void TestBatchWindow::workersPaintTheSamePictures_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<bool>("tower");
    QTest::addColumn<QString>("fontFamily"); // of the printed number; empty: the form's font
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("ports");
    QTest::newRow("hex port codes, form's font") << true << false << QString() << 0 << 4;
    QTest::newRow("tower codes, form's font") << true << true << QString() << 0 << 4;
    QTest::newRow("hex port codes, another font") << true << false << QStringLiteral("DejaVu Serif") << 30 << 4;
    QTest::newRow("tower codes, small font") << true << true << QStringLiteral("Liberation Sans") << 12 << 4;
    QTest::newRow("framed, hex port codes") << false << false << QString() << 0 << 4;
    QTest::newRow("framed, tower codes") << false << true << QString() << 0 << 4;
    QTest::newRow("framed, another font") << false << false << QStringLiteral("DejaVu Serif") << 20 << 4;
    // More port texts than a worker keeps painted: the rest are painted each time.
    QTest::newRow("framed, 40 ports") << false << false << QString() << 0 << 40;
}

void TestBatchWindow::workersPaintTheSamePictures()
{
    QFETCH(bool, borderless);
    QFETCH(bool, tower);
    QFETCH(QString, fontFamily);
    QFETCH(int, pointSize);
    QFETCH(int, ports);

    auto run = [&](bool inWorkers) {
        WindowDriver d;
        BatchTuning tuning = d.tuning();
        tuning.paintInWorkers = inWorkers;
        tuning.composeFramed = false; // the framed label grabbed, when not painted by the workers
        d.setTuning(tuning);
        d.setWorkedExample();
        d.setChecked("check_velmar_use", borderless);
        d.spin("spin_devs")->setValue(3);
        d.spin("spin_endpoints")->setValue(ports);
        d.setChecked("check_vmkj", tower);
        if (!fontFamily.isEmpty()) {
            QFont font(fontFamily, pointSize);
            font.setBold(true);
            d.label(borderless ? "label_phyid_2" : "label_phyid")->setFont(font);
        }
        ModalAnswerer messages;
        d.clickStart();
        [&] { QCOMPARE(d.window.lastBatchOutcome().paintedInWorkers, inWorkers); }();
        return pictureBytes(d);
    };
    const QMap<QString, QByteArray> grabbed = run(false);
    QVERIFY(grabbed.size() >= 12);
    QVERIFY(grabbed == run(true));
}

void TestBatchWindow::composedFramedPicturesAreTheSame_data()
{
    QTest::addColumn<bool>("tower");
    QTest::addColumn<int>("ports");
    QTest::addColumn<QString>("fontFamily"); // of the port number; empty: the form's font
    QTest::newRow("hex port codes") << false << 4 << QString();
    QTest::newRow("tower codes") << true << 4 << QString();
    // More port texts than are kept: the rest are rendered each time.
    QTest::newRow("hex, 40 ports") << false << 40 << QString();
    QTest::newRow("hex, another port font") << false << 4 << QStringLiteral("DejaVu Serif");
    // The FF label alone: one picture per device, the first two grabbed as always.
    QTest::newRow("hex, no ports") << false << 0 << QString();
}

// The framed label's pictures, composed from a ground and its changing parts, are the same
// bytes as grabs of the whole canvas.
void TestBatchWindow::composedFramedPicturesAreTheSame()
{
    QFETCH(bool, tower);
    QFETCH(int, ports);
    QFETCH(QString, fontFamily);

    auto run = [&](bool compose) {
        WindowDriver d;
        BatchTuning tuning = d.tuning();
        tuning.composeFramed = compose;
        tuning.paintInWorkers = false; // the composer, not the workers' painter
        d.setTuning(tuning);
        d.setWorkedExample();
        d.setChecked("check_velmar_use", false);
        d.spin("spin_devs")->setValue(3);
        d.spin("spin_endpoints")->setValue(ports);
        d.setChecked("check_vmkj", tower);
        if (!fontFamily.isEmpty())
            d.label("label_num")->setFont(QFont(fontFamily, 120));
        ModalAnswerer messages;
        d.clickStart();
        [&] {
            QVERIFY2(messages.messageTexts.isEmpty(), qPrintable(messages.messageTexts.join('\n')));
            QCOMPARE(d.window.lastBatchOutcome().composedFramed, compose);
        }();
        return pictureBytes(d);
    };
    const QMap<QString, QByteArray> grabbed = run(false);
    QCOMPARE(grabbed.size(), 3 * (ports + (tower ? 0 : 1)));
    const QMap<QString, QByteArray> composedPictures = run(true);
    QCOMPARE(composedPictures.keys(), grabbed.keys());
    for (auto it = grabbed.cbegin(); it != grabbed.cend(); ++it)
        QVERIFY2(composedPictures.value(it.key()) == it.value(), qPrintable(it.key()));
}

void TestBatchWindow::portNumberAsTheCanvasShowsIt_data()
{
    QTest::addColumn<QString>("way"); // how the batch makes its pictures: grabbed, composed or workers
    QTest::addColumn<QFont>("numberFont");
    // The port number is Arial, which is Liberation Sans here: a printed number in the same
    // font file, set at its small size, must not change how the big digit is drawn.
    const QFont sameFile(QStringLiteral("Liberation Sans"), 30);
    QTest::newRow("grabbed, number in the port's font file") << QStringLiteral("grabbed") << sameFile;
    QTest::newRow("composed, number in the port's font file") << QStringLiteral("composed") << sameFile;
    QTest::newRow("workers, number in the port's font file") << QStringLiteral("workers") << sameFile;
    QTest::newRow("workers, number small in the port's font file")
        << QStringLiteral("workers") << QFont(QStringLiteral("Liberation Sans"), 12);
    QTest::newRow("workers, number in another font file")
        << QStringLiteral("workers") << QFont(QStringLiteral("DejaVu Serif"), 20);
}

// Every framed picture shows its port number as the canvas's grab of that label shows it,
// whatever font the printed number is set in and however the pictures are made: the port's
// corner of each file is compared with the same corner of the canvas's grab, both JPEG-coded.
void TestBatchWindow::portNumberAsTheCanvasShowsIt()
{
    QFETCH(QString, way);
    QFETCH(QFont, numberFont);

    WindowDriver d;
    BatchTuning tuning = d.tuning();
    tuning.paintInWorkers = way == QLatin1String("workers");
    tuning.composeFramed = way == QLatin1String("composed");
    d.setTuning(tuning);
    d.setWorkedExample();
    d.setChecked("check_velmar_use", false);
    d.spin("spin_devs")->setValue(3);
    d.spin("spin_endpoints")->setValue(3);
    d.chooseNumberFont(numberFont);
    ModalAnswerer messages;
    d.clickStart();
    QVERIFY2(messages.messageTexts.isEmpty(), qPrintable(messages.messageTexts.join('\n')));
    QCOMPARE(d.window.lastBatchOutcome().paintedInWorkers, tuning.paintInWorkers);
    QCOMPARE(d.window.lastBatchOutcome().composedFramed, tuning.composeFramed);

    // The 16 x 16 blocks left of and above the column and row lines hold the port number and
    // the frame alone, so they code the same wherever the rest of the label differs.
    const QRect portCorner(0, 0, 288, 288);
    auto corner = [&](const QImage &picture) { return QImage::fromData(encodeJpeg(picture).bytes).copy(portCorner); };
    QWidget *canvas = d.widget<QWidget>("widget_print");
    QLabel *port = d.label("label_num");
    QMap<QString, QImage> grabbed; // port text -> the canvas's grab of it
    const QStringList files = d.pictureFiles();
    QCOMPARE(files.size(), 3 * 4);
    for (const QString &file : files) {
        // 123/123.jpg is the whole device's label (port number 0), 123/12301.jpg port 1's.
        const QString name = QFileInfo(file).completeBaseName();
        const QString device = QFileInfo(file).dir().dirName();
        const QString portText =
            name == device ? QStringLiteral("0") : QString::number(name.mid(device.size()).toInt());
        if (!grabbed.contains(portText)) {
            port->setText(portText);
            QImage grab(canvas->size(), QImage::Format_ARGB32_Premultiplied);
            grab.fill(Qt::transparent);
            canvas->render(&grab, QPoint(), QRegion(),
                           QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
            grabbed.insert(portText, corner(grab));
        }
        const QImage written = QImage(d.pictureFolder() + file).copy(portCorner);
        QVERIFY2(!written.isNull(), qPrintable(file));
        QVERIFY2(written == grabbed.value(portText), qPrintable(file + QStringLiteral(": port ") + portText));
    }
}

void TestBatchWindow::everyQrVersionReadsBack_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("prefix");

    // For each version the longest prefix whose FF code still fits it, so that the symbol is as
    // dense as that version gets.
    const QString tail = QStringLiteral("7b000011:ff");
    auto modulesFor = [&](int length) { return QrSymbol::encode(QString(length, 'a') + tail).width(); };
    // From version 31 on the modules would be 1 pixel: such batches are refused (symbolEdges).
    for (int version = 1; version <= 30; ++version) {
        const int modules = 17 + 4 * version;
        int low = 0, high = 3000; // longest length with at most `modules` modules
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            const int w = modulesFor(mid);
            if (w != 0 && w <= modules)
                low = mid;
            else
                high = mid - 1;
        }
        const QString prefix(low, 'a');
        QCOMPARE(modulesFor(low), modules);
        for (bool borderless : {true, false})
            QTest::addRow("version %d, %s", version, borderless ? "borderless" : "framed")
                << borderless << version << prefix;
    }
}

void TestBatchWindow::everyQrVersionReadsBack()
{
    QFETCH(bool, borderless);
    QFETCH(int, version);
    QFETCH(QString, prefix);

    WindowDriver d;
    d.setWorkedExample(prefix);
    d.spin("spin_endpoints")->setValue(0); // the FF label alone
    d.setChecked("check_velmar_use", borderless);
    ModalAnswerer messages;
    d.clickStart();
    QVERIFY2(messages.messageTexts.isEmpty(), qPrintable(messages.messageTexts.join('\n')));
    QCOMPARE(d.qr(borderless ? "widget_qr_2" : "widget_qr")->moduleCount(), 17 + 4 * version);
    verifyPictures(d, {{"123/123.jpg", prefix + "7b000011:ff"}}, borderless ? borderlessSize : framedSize);
}

void TestBatchWindow::symbolEdges_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<BatchSettings>("settings"); // as the form is set
    QTest::addColumn<Pictures>("pictures");      // the batch's pictures, or none when refused
    QTest::addColumn<QStringList>("named");      // what the refusal must say

    // The batch that used to stop half written at device 1184026: the first and the last
    // device fit a symbol, some between them do not.
    BatchSettings reproduction;
    reproduction.urlPrefix = QStringLiteral("http://x.example/") + QString(2941 - 18, 'a') + "?";
    reproduction.startNumber = 1184016;
    reproduction.deviceCount = 17;
    reproduction.portCount = 1;
    reproduction.idByte = 5;
    reproduction.separator = QStringLiteral("/");
    const QStringList reproductionNamed{reproduction.urlPrefix + "1a111205/ff", "这段代码文本有 2952 字节",
                                        "请把 URL 前缀缩短至少 1 个字符"};

    // The worked example, hexadecimal and tower, with the longest prefix that stays on
    // version 30 (2-pixel modules) and one more character (version 31).
    BatchSettings hex;
    hex.startNumber = 123;
    hex.deviceCount = 1;
    hex.portCount = 2;
    hex.idByte = 17;
    hex.separator = QStringLiteral(":");
    hex.vendorCode = QStringLiteral("WKLB");
    BatchSettings tower = hex;
    tower.tower = true;
    for (BatchSettings *s : {&hex, &tower}) {
        s->urlPrefix = QString(3000, 'a');
        s->urlPrefix.truncate(longestPrefixWithin(*s, 137));
        QCOMPARE(widestOfEveryCode(*s).width, 137);
    }
    const auto hexPictures = [](const QString &p) {
        return Pictures{{"123/12301.jpg", p + "7b000011:00"},
                        {"123/12302.jpg", p + "7b000011:01"},
                        {"123/123.jpg", p + "7b000011:ff"}};
    };
    const auto towerPictures = [](const QString &p) {
        return Pictures{{"WKLB00012300/WKLB0001230001.jpg", p + "00012300"},
                        {"WKLB00012301/WKLB0001230102.jpg", p + "00012301"}};
    };
    BatchSettings hex31 = hex;
    hex31.urlPrefix += QLatin1Char('a');
    BatchSettings tower31 = tower;
    tower31.urlPrefix += QLatin1Char('a');
    QCOMPARE(widestOfEveryCode(hex31).width, 141);
    QCOMPARE(widestOfEveryCode(tower31).width, 141);
    const auto named31 = [](const BatchSettings &s, const QString &widest) {
        return QStringList{QStringLiteral("版本 31 的二维码（141 × 141 个模块）"), QStringLiteral("只有 1 × 1 像素"),
                           s.urlPrefix + widest,
                           QStringLiteral("URL 前缀最长 %1 个字符（现在是 %2 个字符）")
                               .arg(s.urlPrefix.size() - 1)
                               .arg(s.urlPrefix.size())};
    };

    for (bool borderless : {true, false}) {
        const char *layout = borderless ? "borderless" : "framed";
        QTest::addRow("reproduction, %s", layout) << borderless << reproduction << Pictures() << reproductionNamed;
        QTest::addRow("hex, version 30, %s", layout)
            << borderless << hex << hexPictures(hex.urlPrefix) << QStringList();
        QTest::addRow("hex, version 31, %s", layout)
            << borderless << hex31 << Pictures() << named31(hex31, "7b000011:ff");
        QTest::addRow("tower, version 30, %s", layout)
            << borderless << tower << towerPictures(tower.urlPrefix) << QStringList();
        QTest::addRow("tower, version 31, %s", layout)
            << borderless << tower31 << Pictures() << named31(tower31, "00012300");
    }
}

void TestBatchWindow::symbolEdges()
{
    QFETCH(bool, borderless);
    QFETCH(BatchSettings, settings);
    QFETCH(Pictures, pictures);
    QFETCH(QStringList, named);

    WindowDriver d;
    d.setWorkedExample(settings.urlPrefix);
    d.setChecked("check_vmkj", settings.tower);
    d.setChecked("check_velmar_use", borderless);
    d.spin("spin_start_value")->setValue(settings.startNumber);
    d.spin("spin_devs")->setValue(settings.deviceCount);
    d.spin("spin_endpoints")->setValue(settings.portCount);
    d.spin("spin_be")->setValue(settings.idByte);
    d.setText("combo_pin", settings.separator);
    ModalAnswerer messages;
    d.clickStart();

    if (named.isEmpty()) {
        QVERIFY2(messages.messageTexts.isEmpty(), qPrintable(messages.messageTexts.join('\n')));
        verifyPictures(d, pictures, borderless ? borderlessSize : framedSize);
        return;
    }
    // Refused before the first file and the first line.
    QCOMPARE(messages.messageTexts.size(), 1);
    for (const QString &part : named)
        QVERIFY2(messages.messageTexts.first().contains(part),
                 qPrintable(part + "\n" + messages.messageTexts.first().right(400)));
    QVERIFY(!QDir(d.pictureFolder()).exists());
    QCOMPARE(d.listLines(), QStringList());
}

QTEST_MAIN(TestBatchWindow)
#include "tst_batchwindow.moc"
