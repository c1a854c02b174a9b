// The files of one batch checked together before anything is reserved or written: two outputs at
// one file (by any name that leads there, standard output too), an output at one of the batch's
// pictures or picture folders or at the record's file; the pictures an earlier batch left at the
// batch's paths; the outputs' folders made, and taken away again when the batch does not start.

#include "labels/batchfiles.h"

#include "tests/support/testbatches.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

LabelOptions withPictures()
{
    LabelOptions options;
    options.savePictures = true;
    options.decimalSuffix = true;
    options.hexSuffix = true;
    return options;
}

void touch(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("an earlier batch's picture");
}

} // namespace

class TestBatchFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void collisions_data();
    void collisions();
    void existingPicturesAreCounted();
    void foldersMadeAndTakenAway();

private:
    QString at(const QString &relative) const { return QDir(m_dir->path()).filePath(relative); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestBatchFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(at(QStringLiteral("work/sub"))));
    QVERIFY(QFile::link(at(QStringLiteral("work/list.txt")), at(QStringLiteral("work/link.txt"))));
}

void TestBatchFiles::collisions_data()
{
    QTest::addColumn<QStringList>("outputs"); // --list, --manifest, --pdf, relative to the test's folder
    QTest::addColumn<QString>("says");        // a part of the refusal; empty: none

    // The batch of 2 devices from 13000001 with 2 ports: pictures out/二维码/13000001/1300000101.jpg, ...
    QTest::newRow("three files") << QStringList{"work/list.txt", "work/manifest.csv", "work/labels.pdf"} << QString();
    QTest::newRow("list and manifest at one name")
        << QStringList{"work/list.txt", "work/list.txt", QString()} << QString::fromUtf8("是同一个文件");
    QTest::newRow("the same file by another way there")
        << QStringList{"work/list.txt", QString(), "work/sub/../list.txt"} << QString::fromUtf8("是同一个文件");
    QTest::newRow("through a symbolic link")
        << QStringList{"work/link.txt", "work/list.txt", QString()} << QString::fromUtf8("是同一个文件");
    QTest::newRow("list and PDF to standard output")
        << QStringList{"-", QString(), "-"} << QString::fromUtf8("标准输出");
    QTest::newRow("manifest at a picture")
        << QStringList{QString(), "out/二维码/13000002/1300000201.jpg", QString()} << QString::fromUtf8("一张图片");
    QTest::newRow("PDF at a device's FF picture")
        << QStringList{QString(), QString(), "out/二维码/13000001/13000001.jpg"} << QString::fromUtf8("一张图片");
    QTest::newRow("list where a picture folder goes")
        << QStringList{"out/二维码/13000002", QString(), QString()} << QString::fromUtf8("图片文件夹");
    QTest::newRow("list beside the pictures") << QStringList{"out/二维码/list.txt", QString(), QString()} << QString();
    QTest::newRow("a picture of another number")
        << QStringList{QString(), "out/二维码/13000003/1300000301.jpg", QString()} << QString();
    QTest::newRow("list at the record") << QStringList{"home/registry.sqlite", QString(), QString()}
                                        << QString::fromUtf8("登记册");
    QTest::newRow("manifest at the record's journal")
        << QStringList{QString(), "home/journal.sqlite", QString()} << QString::fromUtf8("登记册");
}

void TestBatchFiles::collisions()
{
    QFETCH(QStringList, outputs);
    QFETCH(QString, says);
    const char *names[] = {"--list", "--manifest", "--pdf"};
    QVector<BatchFile> files;
    for (int i = 0; i < outputs.size(); ++i) {
        if (!outputs.at(i).isEmpty())
            files << BatchFile{QString::fromLatin1(names[i]),
                               outputs.at(i) == QLatin1String("-") ? outputs.at(i) : at(outputs.at(i))};
    }
    const BatchFiles batch(formBatch(2, 2), withPictures(), at(QStringLiteral("out")));
    const QString refusal =
        batch.collision(files, {at(QStringLiteral("home/registry.sqlite")), at(QStringLiteral("home/journal.sqlite"))});
    if (says.isEmpty()) {
        QCOMPARE(refusal, QString());
        return;
    }
    QVERIFY2(refusal.contains(says), qPrintable(refusal));
    // The refusal names the options it is about.
    for (int i = 0; i < outputs.size(); ++i) {
        if (!outputs.at(i).isEmpty())
            QVERIFY2(refusal.contains(QLatin1String(names[i])), qPrintable(refusal));
    }
    // Nothing was made by looking.
    QVERIFY(!QFileInfo::exists(at(QStringLiteral("out"))));
}

void TestBatchFiles::existingPicturesAreCounted()
{
    const QString root = at(QStringLiteral("out"));
    touch(root + QString::fromUtf8("/二维码/13000002/1300000202.jpg"));
    touch(root + QString::fromUtf8("/二维码/13000002/13000002.jpg"));
    touch(root + QString::fromUtf8("/二维码/13000009/1300000901.jpg")); // not this batch's
    touch(root + QString::fromUtf8("/二维码/13000001/notes.txt"));

    const BatchFiles::Existing existing = BatchFiles(formBatch(2, 2), withPictures(), root).existingPictures();
    QCOMPARE(existing.count, qint64(2));
    QCOMPARE(existing.folder, BatchFiles::fileOf(root) + QString::fromUtf8("/二维码"));
    QCOMPARE(existing.examples.size(), 2);
    QVERIFY(existing.examples.first().endsWith(QString::fromUtf8("13000002/1300000202.jpg")));
    // A batch without pictures replaces none.
    LabelOptions listOnly = withPictures();
    listOnly.savePictures = false;
    QCOMPARE(BatchFiles(formBatch(2, 2), listOnly, root).existingPictures().count, qint64(0));
}

void TestBatchFiles::foldersMadeAndTakenAway()
{
    const QString root = at(QStringLiteral("labels"));
    BatchFiles batch(formBatch(1, 1), withPictures(), root);
    // The command line's first example: the outputs inside --out, which is not there yet.
    // A folder outside it is not made: opening the output says it is missing.
    const QVector<BatchFile> files{{QStringLiteral("--list"), root + QStringLiteral("/list.txt")},
                                   {QStringLiteral("--manifest"), root + QStringLiteral("/deep/er/manifest.csv")},
                                   {QStringLiteral("--pdf"), at(QStringLiteral("elsewhere/labels.pdf"))},
                                   {QStringLiteral("--pdf"), QStringLiteral("-")}};
    QCOMPARE(batch.makeFolders(files), QString());
    QVERIFY(QFileInfo(root).isDir());
    QVERIFY(QFileInfo(root + QStringLiteral("/deep/er")).isDir());
    QVERIFY(!QFileInfo::exists(at(QStringLiteral("elsewhere"))));
    touch(root + QStringLiteral("/deep/kept.txt"));

    batch.removeFoldersMade();
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/deep/er")));
    // A folder holding a file stays, and so does what was there before.
    QVERIFY(QFileInfo(root + QStringLiteral("/deep/kept.txt")).isFile());
    QVERIFY(QFileInfo(at(QStringLiteral("work/sub"))).isDir());
    // Made again with nothing left in them: all of them go.
    BatchFiles fresh(formBatch(1, 1), withPictures(), at(QStringLiteral("fresh")));
    QCOMPARE(fresh.makeFolders({{QStringLiteral("--list"), at(QStringLiteral("fresh/a/b/list.txt"))}}), QString());
    QVERIFY(QFileInfo(at(QStringLiteral("fresh/a/b"))).isDir());
    fresh.removeFoldersMade();
    QVERIFY(!QFileInfo::exists(at(QStringLiteral("fresh"))));

    // A file where a folder must be: said, naming the folder.
    touch(at(QStringLiteral("blocked")));
    BatchFiles blocked(formBatch(1, 1), withPictures(), at(QStringLiteral("blocked/out")));
    const QString why = blocked.makeFolders({});
    QVERIFY2(why.contains(at(QStringLiteral("blocked/out"))), qPrintable(why));
}

QTEST_MAIN(TestBatchFiles)
#include "tst_batchfiles.moc"
