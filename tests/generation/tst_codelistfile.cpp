// Saving the code list: exact bytes, whole replacement, and failures that leave the old file alone.
#include "generation/codelistfile.h"
#include "tests/support/specialfiles.h"

#include <QtTest>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file is
// not mistaken for an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// Returns void because QVERIFY and QCOMPARE leave by a plain return. The file is closed when f
// goes out of scope, so the bytes are there for the code under test.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A save file whose disk fills up after a few bytes of the list.
class FailingSaveFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

protected:
    // Lets at most four bytes through to the real file and then reports failure. The base class
    // sees no error of its own, so the writer has to act on the -1. The error text is set last, so
    // that the base call cannot replace it.
    qint64 writeData(const char *data, qint64 len) override
    {
        QSaveFile::writeData(data, qMin<qint64>(len, 4));
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
};

#ifdef Q_OS_WIN
// The list is expected with the platform's own line ends, so the byte comparisons below are built
// with this constant.
const char kLineEnd[] = "\r\n";
#else
const char kLineEnd[] = "\n";
#endif

} // namespace

// Tests writeCodeList and suggestedCodeListPath against real files. Each test, and each data row,
// works in a fresh temporary folder from init(). Besides the result and its message, the tests
// look at what is left in the folder: a failed save must leave the old content and no extra file.
class TestCodeListFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void threeLinesExactBytes();
    void existingFileReplacedWhole();
    void missingFolderFailsToOpen();
    void writeFailingPartWayKeepsOldFile();
    void targetNotARegularFileIsRefused_data();
    void targetNotARegularFileIsRefused();
    void symbolicLinkStaysAndItsFileGetsTheList();
    void fullDiskIsSaidSo();
    void suggestedPath_data();
    void suggestedPath();

private:
    // Only joins the name to the folder; nothing is created.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Hidden and system entries are included, so that a leftover temporary file, a pipe, a socket
    // or a dangling link shows up. The names come back sorted, which the comparisons rely on.
    QStringList entries() const
    {
        return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QScopedPointer<QTemporaryDir> m_dir;
};

void TestCodeListFile::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder with all
    // it holds.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestCodeListFile::threeLinesExactBytes()
{
    // The middle line is not ASCII, so the encoding shows in the bytes: each of its two Chinese
    // characters takes three bytes in UTF-8.
    const QString text = QString::fromUtf8("U415dc605/ff,13000001ff\n编号:13000001\nU415dc605/00,1300000101");
    const CodeListWriteResult result = writeCodeList(path("list.txt"), text);
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(result.message.isEmpty());

    // UTF-8 without BOM, a line end between lines and none after the last.
    const QByteArray expected = QByteArray("U415dc605/ff,13000001ff") + kLineEnd + "\xe7\xbc\x96\xe5\x8f\xb7:13000001"
        + kLineEnd + "U415dc605/00,1300000101";
    QCOMPARE(readAll(path("list.txt")), expected);
    // The list is the only entry, so no temporary file outlives a good save.
    QCOMPARE(entries(), QStringList{"list.txt"});
}

void TestCodeListFile::existingFileReplacedWhole()
{
    // The old text is longer than the new one on purpose: writing over it without cutting it off
    // would leave its tail behind.
    writeRaw(path("list.txt"), QByteArray("an older and much longer list\nwith a second line\n"));
    const CodeListWriteResult result = writeCodeList(path("list.txt"), QStringLiteral("P1\nP2"));
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(readAll(path("list.txt")), QByteArray("P1") + kLineEnd + "P2");
}

void TestCodeListFile::missingFolderFailsToOpen()
{
    // The folder "missing" is never made, so opening the file has to fail.
    const QString target = path("missing/list.txt");
    const CodeListWriteResult result = writeCodeList(target, QStringLiteral("P1"));
    QVERIFY(!result.ok);
    const QString start = QStringLiteral("The file %1 could not be opened: ").arg(target);
    QVERIFY2(result.message.startsWith(start), qPrintable(result.message));
    // The fixed start of the message must be followed by a cause. Its wording depends on the
    // system, so only its presence is checked.
    QVERIFY2(result.message.size() > start.size(), "the reason of the failure is missing");
    // The missing folder must not be created along the way.
    QCOMPARE(entries(), QStringList());
}

void TestCodeListFile::writeFailingPartWayKeepsOldFile()
{
    const QByteArray old("the list saved yesterday\n");
    writeRaw(path("list.txt"), old);
    {
        // The inner scope matters: a QSaveFile that was not committed drops its temporary file in
        // its destructor, so the folder can be checked only after the closing brace.
        FailingSaveFile file(path("list.txt"));
        const CodeListWriteResult result = writeCodeList(file, QStringLiteral("P1\nP2\nP3"));
        QVERIFY(!result.ok);
        QCOMPARE(result.message,
                 QStringLiteral("The file %1 could not be written: No space left on device").arg(path("list.txt")));
    }
    QCOMPARE(readAll(path("list.txt")), old);
    // No half-written copy is left beside it either.
    QCOMPARE(entries(), QStringList{"list.txt"});
}

void TestCodeListFile::targetNotARegularFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink"); // saved onto a symbolic link to it
    QTest::addColumn<QString>("named");    // the kind the message names

    QTest::newRow("device node") << "device" << false << QString::fromUtf8("设备");
    // The message is expected to name the kind of the file behind the link, not the link.
    QTest::newRow("link to a device node") << "device" << true << QString::fromUtf8("设备");
    QTest::newRow("named pipe") << "fifo" << false << QString::fromUtf8("命名管道");
    QTest::newRow("socket") << "socket" << false << QString::fromUtf8("套接字");
    QTest::newRow("folder") << "folder" << false << QString::fromUtf8("文件夹");
}

void TestCodeListFile::targetNotARegularFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QFETCH(QString, named);

    const QString node = path("node");
    // Stays -1 unless a socket is made; only then is there a descriptor to close.
    int socket = -1;
    QString error;
    if (kind == QLatin1String("device"))
        error = specialfiles::makeFullDevice(node);
    else if (kind == QLatin1String("fifo"))
        error = specialfiles::makeFifo(node);
    else if (kind == QLatin1String("socket"))
        error = specialfiles::makeSocket(node, &socket);
    else if (!QDir().mkdir(node))
        error = QStringLiteral("mkdir failed");
    // Making such a node can need rights the test run does not have. The row is then skipped, not
    // failed.
    if (!error.isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot make a %1 here: %2").arg(kind, error)));
    // Taken before the save, to show afterwards that the node was not replaced by a regular file.
    const unsigned type = specialfiles::fileType(node);
    QString target = node;
    if (throughLink) {
        target = path("link");
        QVERIFY(QFile::link(node, target));
    }

    const CodeListWriteResult result = writeCodeList(target, QStringLiteral("P1\nP2"));
    // Closed before the first check, because a failing QVERIFY returns at once and would leave the
    // descriptor open.
    if (socket >= 0)
        ::close(socket);
    QVERIFY(!result.ok);
    // The message has to name the path that was asked for, which is the link when saving through
    // one.
    QVERIFY2(result.message.contains(target), qPrintable(result.message));
    QVERIFY2(result.message.contains(named), qPrintable(result.message));
    // The node is what it was, a link stays a link to it, and nothing was put beside them.
    QCOMPARE(specialfiles::fileType(node), type);
    if (throughLink) {
        QCOMPARE(specialfiles::fileType(target), unsigned(S_IFLNK));
        QCOMPARE(QFileInfo(target).symLinkTarget(), node);
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(entries(), throughLink ? (QStringList{"link", "node"}) : QStringList{"node"});
}

void TestCodeListFile::symbolicLinkStaysAndItsFileGetsTheList()
{
    // A link to a file elsewhere, and a link whose file is not there yet.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("lists")));
    // Real content behind the first link, so the test covers replacing a file through a link as
    // well as creating one.
    writeRaw(path("lists/real.txt"), QByteArray("an older list\n"));
    QVERIFY(QFile::link(path("lists/real.txt"), path("link.txt")));
    QVERIFY(QFile::link(path("lists/new.txt"), path("dangling.txt")));

    for (const char *link : {"link.txt", "dangling.txt"}) {
        const CodeListWriteResult result = writeCodeList(path(QLatin1String(link)), QStringLiteral("P1\nP2"));
        QVERIFY2(result.ok, qPrintable(result.message));
        // Replacing the path itself by a new file would turn the link into a regular file; the
        // type check catches that.
        QCOMPARE(specialfiles::fileType(path(QLatin1String(link))), unsigned(S_IFLNK));
    }
    QCOMPARE(QFileInfo(path("link.txt")).symLinkTarget(), path("lists/real.txt"));
    QCOMPARE(QFileInfo(path("dangling.txt")).symLinkTarget(), path("lists/new.txt"));
    QCOMPARE(readAll(path("lists/real.txt")), QByteArray("P1") + kLineEnd + "P2");
    QCOMPARE(readAll(path("lists/new.txt")), QByteArray("P1") + kLineEnd + "P2");
    // The files behind the links are written in another folder, so leftovers have to be looked for
    // there.
    QCOMPARE(QDir(path("lists")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"new.txt", "real.txt"}));
}

void TestCodeListFile::fullDiskIsSaidSo()
{
    // A disk of 64 KiB that already holds an older list; the new one does not fit.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("disk")));
    // The disk has to be mounted before the old list is written, so that the list lies on the
    // small disk and not in the folder beneath it.
    specialfiles::SmallDisk disk(path("disk"), 64 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.error()));
    const QByteArray old("the list saved yesterday\n");
    writeRaw(path("disk/list.txt"), old);

    QString text;
    // Each line has 26 characters, so the loop ends after 7693 lines with 200018, about three
    // times what the disk can hold.
    for (int i = 0; text.size() < 200000; ++i)
        text += QStringLiteral("http://a.example/%1\n").arg(i, 8, 10, QLatin1Char('0'));
    const CodeListWriteResult result = writeCodeList(path("disk/list.txt"), text);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QString::fromUtf8("磁盘已满")), qPrintable(result.message));
    QVERIFY2(result.message.contains(path("disk/list.txt")), qPrintable(result.message));
    // Qt gives this text when a device has no error set, so finding it would mean that the real
    // cause was lost on the way to the message.
    QVERIFY2(!result.message.contains(QLatin1String("Unknown error")), qPrintable(result.message));
    // The old list survives although the disk had no room for the new one beside it.
    QCOMPARE(readAll(path("disk/list.txt")), old);
    QCOMPARE(QDir(path("disk")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"list.txt"});
}

void TestCodeListFile::suggestedPath_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");

    // 14 stays 14; a 12-hour format would give 02 and make afternoon and night names collide.
    QTest::newRow("afternoon, 24-hour clock")
        << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)) << "./2024-03-05_14-07-09.txt";
    // Every field but the year has one digit, so a missing leading zero shows in each of them.
    QTest::newRow("every field zero-filled")
        << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)) << "./2024-01-02_03-04-05.txt";
    QTest::newRow("last second of the year")
        << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)) << "./2023-12-31_23-59-59.txt";
}

void TestCodeListFile::suggestedPath()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    // The time is passed in and not read from the clock, which lets the whole name be compared
    // exactly.
    QCOMPARE(suggestedCodeListPath(when), expected);
}

// Runs with a QCoreApplication but without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestCodeListFile)
#include "tst_codelistfile.moc"
