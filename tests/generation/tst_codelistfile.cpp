// Saving the code list: exact bytes, whole replacement, and failures that leave the old file alone.
#include "generation/codelistfile.h"

#include <QtTest>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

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
    qint64 writeData(const char *data, qint64 len) override
    {
        QSaveFile::writeData(data, qMin<qint64>(len, 4));
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
};

#ifdef Q_OS_WIN
const char kLineEnd[] = "\r\n";
#else
const char kLineEnd[] = "\n";
#endif

} // namespace

class TestCodeListFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void threeLinesExactBytes();
    void existingFileReplacedWhole();
    void missingFolderFailsToOpen();
    void writeFailingPartWayKeepsOldFile();
    void suggestedPath_data();
    void suggestedPath();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList entries() const { return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QScopedPointer<QTemporaryDir> m_dir;
};

void TestCodeListFile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestCodeListFile::threeLinesExactBytes()
{
    const QString text = QString::fromUtf8("U415dc605/ff,13000001ff\n编号:13000001\nU415dc605/00,1300000101");
    const CodeListWriteResult result = writeCodeList(path("list.txt"), text);
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(result.message.isEmpty());

    // UTF-8 without BOM, a line end between lines and none after the last.
    const QByteArray expected = QByteArray("U415dc605/ff,13000001ff") + kLineEnd
                                + "\xe7\xbc\x96\xe5\x8f\xb7:13000001" + kLineEnd + "U415dc605/00,1300000101";
    QCOMPARE(readAll(path("list.txt")), expected);
    QCOMPARE(entries(), QStringList{"list.txt"});
}

void TestCodeListFile::existingFileReplacedWhole()
{
    writeRaw(path("list.txt"), QByteArray("an older and much longer list\nwith a second line\n"));
    const CodeListWriteResult result = writeCodeList(path("list.txt"), QStringLiteral("P1\nP2"));
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(readAll(path("list.txt")), QByteArray("P1") + kLineEnd + "P2");
}

void TestCodeListFile::missingFolderFailsToOpen()
{
    const QString target = path("missing/list.txt");
    const CodeListWriteResult result = writeCodeList(target, QStringLiteral("P1"));
    QVERIFY(!result.ok);
    const QString start = QStringLiteral("The file %1 could not be opened: ").arg(target);
    QVERIFY2(result.message.startsWith(start), qPrintable(result.message));
    QVERIFY2(result.message.size() > start.size(), "the reason of the failure is missing");
    QCOMPARE(entries(), QStringList());
}

void TestCodeListFile::writeFailingPartWayKeepsOldFile()
{
    const QByteArray old("the list saved yesterday\n");
    writeRaw(path("list.txt"), old);
    {
        FailingSaveFile file(path("list.txt"));
        const CodeListWriteResult result = writeCodeList(file, QStringLiteral("P1\nP2\nP3"));
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("The file %1 could not be written: No space left on device")
                                     .arg(path("list.txt")));
    }
    QCOMPARE(readAll(path("list.txt")), old);
    // No half-written copy is left beside it either.
    QCOMPARE(entries(), QStringList{"list.txt"});
}

void TestCodeListFile::suggestedPath_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");

    QTest::newRow("afternoon, 24-hour clock")
        << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)) << "./2024-03-05_14-07-09.txt";
    QTest::newRow("every field zero-filled")
        << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)) << "./2024-01-02_03-04-05.txt";
    QTest::newRow("last second of the year")
        << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)) << "./2023-12-31_23-59-59.txt";
}

void TestCodeListFile::suggestedPath()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    QCOMPARE(suggestedCodeListPath(when), expected);
}

QTEST_GUILESS_MAIN(TestCodeListFile)
#include "tst_codelistfile.moc"
