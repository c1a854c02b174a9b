/*
 * Runs one set of checks over two functions that write a file whole or not at all, writeWholeFile
 * and writeWholeFileThroughTemporaryName. The data functions pair each of the two with the cases,
 * and the test function gets the one to use as a Writer, so both must meet the same expectations.
 * Every row works in a temporary folder of its own, made by init() and removed by cleanup(). A
 * test sets the scene there, calls the writer, then compares the reported outcome, the bytes and
 * the listing of the folder, so that a leftover temporary file fails it as well.
 */
#include "pictures/wholefile.h"

#include "tests/support/testfiles.h"
#ifdef Q_OS_LINUX
#include "tests/support/specialfiles.h"
#endif

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

using Writer = std::function<WholeFileWrite(const QString &, const QByteArray &)>;

// Every entry under `folder`, hidden ones and folders included, as sorted relative paths.
QStringList entriesUnder(const QString &folder)
{
    QStringList found;
    // Subfolders are walked too, so a temporary file left beside a link's target in another folder
    // shows up.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    // The order in which a folder is read is not fixed. Sorting lets two listings be compared as
    // plain lists.
    found.sort();
    return found;
}

// Bytes that show where a file was cut: every position holds its own value.
QByteArray picture(int size, char seed)
{
    QByteArray bytes(size, '\0');
    // The values step by 7 from the seed and wrap at 256: seed 3 gives 3, 10, 17 and so on. Two
    // pictures with different small seeds differ at every position, so bytes of an older file
    // cannot pass for those of a newer one.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

} // namespace

// Lets a Writer travel in a QVariant, which is how QTest hands a column's value from the data
// function to QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Writer)

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before every data row, not just once per test function, so no row sees the
    // files of another.
    void init();
    void cleanup();

    void newFileHoldsTheBytes_data();
    void newFileHoldsTheBytes();
    void olderFileIsReplaced_data();
    void olderFileIsReplaced();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void cutWriteKeepsOlderFile_data();
    void cutWriteKeepsOlderFile();
    void specialFileAtThePathIsLeftAlone_data();
    void specialFileAtThePathIsLeftAlone();
    void symbolicLinkStaysAndItsFileGetsTheBytes_data();
    void symbolicLinkStaysAndItsFileGetsTheBytes();

private:
    // Adds the column "write" and a row for each of the two writers, for tests that need no other
    // column.
    void addWays();
    QString pathOf(const QString &name) const { return m_dir->filePath(name); }

    // Set only between init() and cleanup(). QTest runs a data function before init(), so pathOf()
    // must not be called there; this is why the rows hold names relative to the folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestWholeFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // When this fails, QTest does not run the test function for the row, so the tests can rely on
    // a usable folder.
    QVERIFY(m_dir->isValid());
}

void TestWholeFile::cleanup()
{
    // Removes the folder and all that is in it at the end of the row.
    m_dir.reset();
}

void TestWholeFile::addWays()
{
    QTest::addColumn<Writer>("write");
    QTest::newRow("as the export writes") << Writer(writeWholeFile);
    QTest::newRow("through a temporary name") << Writer(writeWholeFileThroughTemporaryName);
}

void TestWholeFile::newFileHoldsTheBytes_data()
{
    addWays();
}

void TestWholeFile::newFileHoldsTheBytes()
{
    QFETCH(Writer, write);
    const QByteArray bytes = picture(26000, 1);
    const QString path = pathOf(QStringLiteral("1300146501.jpg"));

    const WholeFileWrite result = write(path, bytes);

    QVERIFY2(result.isDone(), qPrintable(result.systemError));
    QCOMPARE(fileBytes(path), bytes);
    // The listing must come before "plain" and "empty.jpg" are made below, as it expects the
    // picture to be alone in the folder.
    QCOMPARE(entriesUnder(m_dir->path()), QStringList{QStringLiteral("1300146501.jpg")});

    // The file is made as any other the program writes: with the same permissions as QFile gives.
    const QString plain = pathOf(QStringLiteral("plain"));
    QFile made(plain);
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.close();
    // Temporary files are commonly made for their owner alone. A writer that renamed one into
    // place with those permissions would show here.
    QCOMPARE(QFileInfo(path).permissions(), QFileInfo(plain).permissions());

    // An empty file too.
    const QString empty = pathOf(QStringLiteral("empty.jpg"));
    QVERIFY(write(empty, QByteArray()).isDone());
    QVERIFY(QFileInfo(empty).isFile());
    QCOMPARE(QFileInfo(empty).size(), qint64(0));
}

void TestWholeFile::olderFileIsReplaced_data()
{
    addWays();
}

void TestWholeFile::olderFileIsReplaced()
{
    QFETCH(Writer, write);
    const QString path = pathOf(QStringLiteral("1300146501.jpg"));
    // The older file is the longer one, 100000 bytes against 26000. Writing over it without
    // cutting it would leave a tail of 74000 old bytes, which the comparison of the contents
    // finds.
    QVERIFY(write(path, picture(100000, 2)).isDone());
    const QByteArray newer = picture(26000, 3);

    const WholeFileWrite result = write(path, newer);

    QVERIFY2(result.isDone(), qPrintable(result.systemError));
    QCOMPARE(fileBytes(path), newer);
    QCOMPARE(entriesUnder(m_dir->path()), QStringList{QStringLiteral("1300146501.jpg")});
}

void TestWholeFile::failureLeavesNothing_data()
{
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QString>("name");           // where the file is asked for
    QTest::addColumn<QString>("blockingFile");   // a regular file made where a folder should be
    QTest::addColumn<QString>("blockingFolder"); // a folder made where the file should be
    // The WholeFileWrite step at which the write must report its failure, held as an int; the test
    // casts failedAt likewise.
    QTest::addColumn<int>("step");

    const QList<QPair<QString, Writer>> ways{{QStringLiteral("export"), Writer(writeWholeFile)},
                                             {QStringLiteral("temporary name"),
                                              Writer(writeWholeFileThroughTemporaryName)}};
    // Gives six rows, three obstacles for each writer. The first two leave no folder to make a
    // file in, so they end at Create. In the third the bytes can be written and only putting the
    // file in its place fails, hence Replace.
    for (const auto &way : ways) {
        QTest::addRow("%s: missing folder", qPrintable(way.first))
            << way.second << QStringLiteral("missing/1.jpg") << QString() << QString() << int(WholeFileWrite::Create);
        QTest::addRow("%s: file where the folder must be", qPrintable(way.first))
            << way.second << QStringLiteral("13001466/1.jpg") << QStringLiteral("13001466") << QString()
            << int(WholeFileWrite::Create);
        QTest::addRow("%s: folder of the file's name", qPrintable(way.first))
            << way.second << QStringLiteral("1.jpg") << QString() << QStringLiteral("1.jpg")
            << int(WholeFileWrite::Replace);
    }
}

void TestWholeFile::failureLeavesNothing()
{
    QFETCH(Writer, write);
    QFETCH(QString, name);
    QFETCH(QString, blockingFile);
    QFETCH(QString, blockingFolder);
    QFETCH(int, step);
    if (!blockingFile.isEmpty()) {
        // Opening for writing is enough to make an empty file, and it is closed at the end of this
        // block, before the writer is called.
        QFile file(pathOf(blockingFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (!blockingFolder.isEmpty())
        QVERIFY(QDir(m_dir->path()).mkdir(blockingFolder));
    // Taken after the obstacle is made, so the comparison at the end also shows that the obstacle
    // itself is still there.
    const QStringList before = entriesUnder(m_dir->path());

    const WholeFileWrite result = write(pathOf(name), picture(26000, 4));

    QCOMPARE(int(result.failedAt), step);
    QVERIFY(!result.systemError.isEmpty());
    QCOMPARE(entriesUnder(m_dir->path()), before); // no temporary file either
}

void TestWholeFile::cutWriteKeepsOlderFile_data()
{
    addWays();
}

// A write that breaks off part-way, as on a full disk: here the process may write files of at
// most 4 KiB, which holds for root as well.
void TestWholeFile::cutWriteKeepsOlderFile()
{
#ifdef Q_OS_UNIX
    QFETCH(Writer, write);
    const QString path = pathOf(QStringLiteral("1300146501.jpg"));
    const QByteArray older = picture(3000, 5);
    // Written before the limit is set. Its 3000 bytes are below the limit anyway, while the 26000
    // of the later write are not.
    QVERIFY(write(path, older).isDone());

    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit before = limit;
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it leaves
    // the write call to fail with an error. It has to be set before the limit is.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
    // Only the soft limit is lowered. The hard one stays as it was, so that a process without
    // root's rights can raise the soft limit again.
    limit.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // A failing QCOMPARE returns from the function at once. The guard restores the limit and the
    // handler on that way out too; otherwise the later tests would run under the 4 KiB limit.
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
    });

    const WholeFileWrite result = write(path, picture(26000, 6));

    QCOMPARE(result.failedAt, WholeFileWrite::Write);
    QVERIFY(!result.systemError.isEmpty());
    QCOMPARE(fileBytes(path), older);
    QCOMPARE(entriesUnder(m_dir->path()), QStringList{QStringLiteral("1300146501.jpg")});

    // Nothing the failed write did lasts: a new file of that name is written whole.
    const QString fresh = pathOf(QStringLiteral("fresh.jpg"));
    // The limit is still in force, as the guard acts only when the function ends, so this write
    // breaks off too. With no older file at the path, none may be there afterwards.
    QCOMPARE(write(fresh, picture(26000, 7)).failedAt, WholeFileWrite::Write);
    QVERIFY(!QFileInfo::exists(fresh));
#else
    QSKIP("file size limits are a Unix facility");
#endif
}

void TestWholeFile::specialFileAtThePathIsLeftAlone_data()
{
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QString>("kind");
    const QList<QPair<QString, Writer>> ways{{QStringLiteral("export"), Writer(writeWholeFile)},
                                             {QStringLiteral("temporary name"),
                                              Writer(writeWholeFileThroughTemporaryName)}};
    for (const auto &way : ways) {
        // Eight rows, four kinds for each writer. The test reads the kind's first and last words
        // to choose what to make, so a new kind has to fit those checks.
        for (const char *kind : {"device node", "named pipe", "socket", "link to a device node"})
            QTest::addRow("%s: %s", qPrintable(way.first), kind) << way.second << QString::fromLatin1(kind);
    }
}

// A picture's path where a device, a pipe or a socket is (put there by someone, or a link to
// one): a new file in its place would turn the device into a plain file. It is refused and left.
void TestWholeFile::specialFileAtThePathIsLeftAlone()
{
#ifdef Q_OS_LINUX
    QFETCH(Writer, write);
    QFETCH(QString, kind);
    const QString path = pathOf(QStringLiteral("1300146501.jpg"));
    // For the link, the device gets a name of its own and the path leads to it. For the other
    // kinds the node is at the path itself.
    const QString node = kind.startsWith(QLatin1String("link")) ? pathOf(QStringLiteral("node")) : path;
    int socket = -1;
    QString error;
    // Matches both "device node" and "link to a device node".
    if (kind.endsWith(QLatin1String("device node")))
        error = specialfiles::makeNullDevice(node);
    else if (kind == QLatin1String("named pipe"))
        error = specialfiles::makeFifo(node);
    else
        error = specialfiles::makeSocket(node, &socket);
    // Making a device node usually takes root's rights, so a system that refuses skips the row
    // instead of failing it.
    if (!error.isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot make a %1 here: %2").arg(kind, error)));
    if (node != path)
        QVERIFY(QFile::link(node, path));
    const unsigned type = specialfiles::fileType(path);
    const QStringList before = entriesUnder(m_dir->path());

    const WholeFileWrite result = write(path, picture(26000, 8));
    // The socket stays open during the write and is closed before the comparisons, any of which
    // may return early. It is still -1 for the other kinds.
    if (socket >= 0)
        ::close(socket);

    QCOMPARE(result.failedAt, WholeFileWrite::Replace);
    QVERIFY(!result.systemError.isEmpty());
    QCOMPARE(specialfiles::fileType(path), type);
    // Compares with the type the row asked for, not just with the one seen before the write. For
    // the link this looks at the device behind it.
    QCOMPARE(specialfiles::fileType(node),
             kind == QLatin1String("socket")           ? unsigned(S_IFSOCK)
                 : kind == QLatin1String("named pipe") ? unsigned(S_IFIFO)
                                                       : unsigned(S_IFCHR));
    // This finds leftover files. The node itself is covered by the type checks, since Qt lists
    // devices, pipes and sockets only with QDir::System.
    QCOMPARE(entriesUnder(m_dir->path()), before);
#else
    QSKIP("device nodes, pipes and sockets are made with Linux calls here");
#endif
}

void TestWholeFile::symbolicLinkStaysAndItsFileGetsTheBytes_data()
{
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QString>("to"); // where the link leads, from the test's folder
    const QList<QPair<QString, Writer>> ways{{QStringLiteral("export"), Writer(writeWholeFile)},
                                             {QStringLiteral("temporary name"),
                                              Writer(writeWholeFileThroughTemporaryName)}};
    for (const auto &way : ways) {
        QTest::addRow("%s: file beside", qPrintable(way.first)) << way.second << QStringLiteral("real.jpg");
        QTest::addRow("%s: file in another folder", qPrintable(way.first))
            << way.second << QStringLiteral("kept/real.jpg");
        QTest::addRow("%s: no file yet", qPrintable(way.first)) << way.second << QStringLiteral("kept/new.jpg");
    }
}

void TestWholeFile::symbolicLinkStaysAndItsFileGetsTheBytes()
{
#ifdef Q_OS_UNIX
    QFETCH(Writer, write);
    QFETCH(QString, to);
    // Made for every row, also where the link leads to a file beside it, so "kept" is always in
    // the expected listing.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("kept")));
    const QString target = pathOf(to);
    // In the "no file yet" row the target is not made. The link then leads nowhere, and the write
    // has to create the file behind it.
    if (!to.endsWith(QLatin1String("new.jpg")))
        QVERIFY(write(target, picture(3000, 9)).isDone());
    const QString path = pathOf(QStringLiteral("1300146501.jpg"));
    QVERIFY(QFile::link(target, path));
    const QByteArray bytes = picture(26000, 10);

    const WholeFileWrite result = write(path, bytes);

    QVERIFY2(result.isDone(), qPrintable(result.systemError));
    // A writer that renamed its temporary file onto the path would put a plain file where the link
    // was.
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(QFileInfo(path).symLinkTarget(), target);
    QCOMPARE(fileBytes(target), bytes);
    // For "kept/new.jpg" the sorted list is 1300146501.jpg, kept, kept/new.jpg.
    QStringList expected{QStringLiteral("1300146501.jpg"), QStringLiteral("kept"), to};
    expected.removeDuplicates();
    expected.sort();
    QCOMPARE(entriesUnder(m_dir->path()), expected); // no temporary file left on either side
#else
    QSKIP("symbolic links are a Unix facility here");
#endif
}

// The tests touch only files, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
