// Saving the list box as a text file through the save dialog, as the operator does it.

#include "tests/support/specialfiles.h"
#include "tests/support/windowdriver.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

class TestListSave : public QObject
{
    Q_OBJECT

private slots:
    // The save dialog keeps its history in the user's settings: the test's own, not the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void emptyListOpensNoDialog();
    void savesTheLinesAsUtf8();
    void replacesAnExistingFileWhole();
    void cancelledDialogWritesNothing();
    void failureIsReported_data();
    void failureIsReported();
    void deviceNodeIsRefusedAndStays();
};

namespace {

// Answers the save dialog, through the test's answerer, when it opens: notes the name it suggests and picks `path`, or
// cancels when `path` is empty.
class SaveDialogDriver
{
public:
    SaveDialogDriver(ModalAnswerer &answerer, const QString &path)
    {
        answerer.on<QFileDialog>([this, path](QFileDialog *dialog) {
            ++opened;
            caption = dialog->windowTitle();
            filters = dialog->nameFilters();
            directory = dialog->directory().absolutePath();
            QLineEdit *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            QVERIFY(name);
            suggested = name->text();
            if (path.isEmpty()) {
                dialog->reject();
            } else {
                // As the operator types a full path into the name field and presses Save.
                name->setText(path);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
    }

    int opened = 0;
    QString caption;
    QStringList filters;
    QString directory;
    QString suggested;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void clickSave(WindowDriver &d)
{
    QTest::mouseClick(d.widget<QPushButton>("btn_save"), Qt::LeftButton);
}

const QString threeLines = QStringLiteral("P7b000011:ff,00000123ff\n编号:1300146501\nP7b000011:01,0000012302");

} // namespace

void TestListSave::emptyListOpensNoDialog()
{
    WindowDriver d;
    ModalAnswerer messages;
    SaveDialogDriver dialog(messages, QString());
    DebugCapture debug;
    clickSave(d);
    d.list()->setPlainText(QStringLiteral("a line"));
    QTest::mouseClick(d.widget<QPushButton>("btn_clean"), Qt::LeftButton);
    clickSave(d);
    QCOMPARE(dialog.opened, 0);
    QCOMPARE(debug.lines(), QStringList());
}

void TestListSave::savesTheLinesAsUtf8()
{
    WindowDriver d;
    d.list()->setPlainText(threeLines);
    const QString path = d.root.filePath("list.txt");
    ModalAnswerer messages; // also answers the question whether to replace a file
    SaveDialogDriver dialog(messages, path);
    DebugCapture debug;
    const QDateTime before = QDateTime::currentDateTime();
    clickSave(d);
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(dialog.opened, 1);
    QCOMPARE(dialog.caption, QStringLiteral("Save"));
    QCOMPARE(dialog.filters, (QStringList{QStringLiteral("文本文件 (*.txt)"), QStringLiteral("所有文件 (*.*)")}));
    QCOMPARE(dialog.directory, QDir::currentPath());
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.txt$").match(dialog.suggested).hasMatch(),
             qPrintable(dialog.suggested));
    const QDateTime suggestedTime = QDateTime::fromString(dialog.suggested.chopped(4), "yyyy-MM-dd_hh-mm-ss");
    QVERIFY(suggestedTime >= before.addSecs(-1) && suggestedTime <= after);

    QCOMPARE(readAll(path), threeLines.toUtf8());
    QCOMPARE(debug.lines(), QStringList{'"' + path + '"'});
    QCOMPARE(messages.messageTexts, QStringList());
}

void TestListSave::replacesAnExistingFileWhole()
{
    WindowDriver d;
    const QString path = d.root.filePath("list.txt");
    writeFile(path, QByteArray(10000, 'x'));
    d.list()->setPlainText(threeLines);
    ModalAnswerer messages; // also answers the question whether to replace a file
    SaveDialogDriver dialog(messages, path);
    clickSave(d);
    QCOMPARE(readAll(path), threeLines.toUtf8());
}

void TestListSave::cancelledDialogWritesNothing()
{
    WindowDriver d;
    d.list()->setPlainText(threeLines);
    ModalAnswerer messages;
    SaveDialogDriver dialog(messages, QString());
    DebugCapture debug;
    clickSave(d);
    QCOMPARE(dialog.opened, 1);
    QCOMPARE(debug.lines(), QStringList());
    QCOMPARE(QDir(d.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestListSave::failureIsReported_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("folder that does not exist") << QStringLiteral("missing/list.txt");
    QTest::newRow("under a regular file") << QStringLiteral("plain/list.txt");
}

void TestListSave::failureIsReported()
{
    QFETCH(QString, relativePath);

    WindowDriver d;
    writeFile(d.root.filePath("plain"), "kept as it was");
    const QString path = d.root.filePath(relativePath);
    d.list()->setPlainText(threeLines);
    ModalAnswerer messages; // also answers the question whether to replace a file
    SaveDialogDriver dialog(messages, path);
    DebugCapture debug;
    clickSave(d);

    QCOMPARE(messages.messageTexts.size(), 1);
    const QString message = messages.messageTexts.first();
    QVERIFY2(message.startsWith(QStringLiteral("The file %1 could not be opened: ").arg(path)), qPrintable(message));
    QCOMPARE(debug.lines(), (QStringList{'"' + path + '"', '"' + message + '"'}));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(readAll(d.root.filePath("plain")), QByteArray("kept as it was"));
}

void TestListSave::deviceNodeIsRefusedAndStays()
{
    // The save onto /dev/full that turned the device into a plain file, with a node of its own.
    WindowDriver d;
    const QString path = d.root.filePath("full");
    const QString error = specialfiles::makeFullDevice(path);
    if (!error.isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot make a device node here: ") + error));
    d.list()->setPlainText(threeLines);
    ModalAnswerer messages;
    SaveDialogDriver dialog(messages, path);
    clickSave(d);

    // The dialog's question whether to replace the file that is there, then the refusal.
    QCOMPARE(messages.messageTexts.size(), 2);
    const QString message = messages.messageTexts.last();
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.contains(QString::fromUtf8("不是普通文件")), qPrintable(message));
    QCOMPARE(specialfiles::fileType(path), unsigned(S_IFCHR));
    QCOMPARE(QDir(d.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{"full"});
}

QTEST_MAIN(TestListSave)
#include "tst_listsave.moc"
