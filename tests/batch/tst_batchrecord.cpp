// The window's batches in the record of issued numbers: reserved before the first picture,
// asked about when the numbers were issued already, finished with what was really written.

#include "tests/support/pgserver.h"
#include "tests/support/sharedregistry.h"
#include "tests/support/testfiles.h"
#include "tests/support/windowdriver.h"

#include "app/summaryline.h"

#include "pictures/qrdecode.h"
#include "registry/batchregistry.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class TestBatchRecord : public QObject
{
    Q_OBJECT

private slots:
    void overlapAsksOnce_data();
    void overlapAsksOnce();
    void unreachableRegistryAsks_data();
    void unreachableRegistryAsks();
    void goingOnKeepsTheBatchInTheJournal();
    void listWithoutPicturesIsRecordedWhenSaved();
    void serverStoppedMidBatch();
};

namespace {

// Every record of the driver's registry, newest first.
QVector<BatchRecord> records(const WindowDriver &d)
{
    BatchRegistry registry;
    if (!registry.open(d.tuning().registry)) {
        qWarning("%s", qPrintable(registry.error()));
        return {};
    }
    return registry.history().records;
}

// Answers the overlap question with the button whose text starts with `button`, and a re-issue's
// reason with `reason`; keeps the question's text.
struct OverlapAnswer
{
    OverlapAnswer(ModalAnswerer &answerer, const QString &button, const QString &reason = QString())
    {
        answerer.on<QMessageBox>([this, button](QMessageBox *box) {
            texts << box->text();
            for (QAbstractButton *b : box->buttons()) {
                if (b->text().startsWith(button)) {
                    b->click();
                    return;
                }
            }
            box->reject();
        });
        answerer.on<QInputDialog>([this, reason](QInputDialog *dialog) {
            // An empty reason keeps the question open, saying why: the second time it is cancelled.
            if (askedForReason) {
                reasonRefusal = dialog->labelText();
                dialog->reject();
                return;
            }
            askedForReason = true;
            dialog->setTextValue(reason);
            dialog->accept();
        });
    }
    QStringList texts;
    bool askedForReason = false;
    QString reasonRefusal; // the question's text when it came back for an empty reason
};

} // namespace

void TestBatchRecord::overlapAsksOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("secondStart");
    QTest::addColumn<bool>("reissue");

    QTest::newRow("cancel") << QString::fromUtf8("取消") << QString() << false << 123 << false;
    QTest::newRow("next free start") << QString::fromUtf8("从 126 开始") << QString() << true << 126 << false;
    QTest::newRow("write again") << QString::fromUtf8("再次生成") << QStringLiteral("labels lost in the post") << true
                                 << 123 << true;
    QTest::newRow("write again without a reason")
        << QString::fromUtf8("再次生成") << QString() << false << 123 << false;
}

void TestBatchRecord::overlapAsksOnce()
{
    QFETCH(QString, button);
    QFETCH(QString, reason);
    QFETCH(bool, written);
    QFETCH(int, secondStart);
    QFETCH(bool, reissue);

    WindowDriver d;
    d.setWorkedExample();
    d.spin("spin_devs")->setValue(3); // 123 to 125
    ModalAnswerer answerer;
    d.clickStart();
    QCOMPARE(records(d).size(), 1);
    const QByteArray firstPicture = fileBytes(d.pictureFolder() + "123/12301.jpg");
    QVERIFY(!firstPicture.isEmpty());

    // The first device of the same family again.
    d.spin("spin_start_value")->setValue(123); // the form moved past the first batch: the same numbers again
    d.spin("spin_devs")->setValue(1);
    OverlapAnswer answer(answerer, button, reason);
    d.clickStart();

    QCOMPARE(answer.texts.size(), 1);
    QVERIFY2(answer.texts.first().contains(QStringLiteral("123")), qPrintable(answer.texts.first()));
    // An empty reason is not taken: the question stays and says why.
    if (answer.askedForReason && reason.isEmpty())
        QVERIFY2(answer.reasonRefusal.contains(QString::fromUtf8("请填写原因")), qPrintable(answer.reasonRefusal));
    // The start the batch ran with, and once it is written the form moves past its one device.
    QCOMPARE(d.spin("spin_start_value")->value(), written ? secondStart + 1 : secondStart);
    const QVector<BatchRecord> recorded = records(d);
    QCOMPARE(recorded.size(), written ? 2 : 1);
    if (written) {
        const BatchRecord &second = recorded.first();
        QCOMPARE(second.firstDevice, qint64(secondStart));
        QCOMPARE(second.lastDevice, qint64(secondStart));
        QCOMPARE(second.outcome, RecordOutcome::Done);
        QCOMPARE(second.reissue, reissue);
        QCOMPARE(second.reissueReason, reissue ? reason : QString());
        QVERIFY(QFile::exists(d.pictureFolder() + QString::number(secondStart) + "/" + QString::number(secondStart)
                              + "01.jpg"));
    } else {
        // Nothing ran: the pictures and the list of the first batch are as they were.
        QCOMPARE(fileBytes(d.pictureFolder() + "123/12301.jpg"), firstPicture);
        QCOMPARE(d.listLines().size(), 9);
    }
}

void TestBatchRecord::unreachableRegistryAsks_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("go on without a record") << true;
    QTest::newRow("do not start") << false;
}

void TestBatchRecord::unreachableRegistryAsks()
{
    QFETCH(bool, goOn);
    WindowDriver d;
    // A regular file where the registry's folder must be.
    const QString blocker = d.registryFolder.filePath(QStringLiteral("file"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    BatchTuning tuning = d.tuning();
    tuning.registry = blocker + QStringLiteral("/registry.sqlite");
    d.setTuning(tuning);
    d.setWorkedExample();

    ModalAnswerer answerer;
    QStringList asked;
    answerer.on<QMessageBox>([&](QMessageBox *box) {
        // The record's own reason is in the details; not writing is the default (Enter).
        asked << box->text() + QLatin1Char('\n') + box->detailedText();
        QVERIFY(box->defaultButton() && box->buttonRole(box->defaultButton()) == QMessageBox::RejectRole);
        for (QAbstractButton *b : box->buttons()) {
            if ((box->buttonRole(b) == QMessageBox::DestructiveRole) == goOn) {
                b->click();
                return;
            }
        }
    });
    d.clickStart();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(blocker), qPrintable(asked.first()));
    QCOMPARE(QFile::exists(d.pictureFolder() + "123/12301.jpg"), goOn);
    QCOMPARE(d.listLines().size(), goOn ? 3 : 0);
}

// Going on without the record keeps the batch in this station's journal, and the summary line says
// it is not recorded yet; the next batch that reaches the record enters it there first.
void TestBatchRecord::goingOnKeepsTheBatchInTheJournal()
{
    WindowDriver d;
    const QString blocker = d.registryFolder.filePath(QStringLiteral("file"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    BatchTuning tuning = d.tuning();
    tuning.registry = blocker + QStringLiteral("/registry.sqlite");
    d.setTuning(tuning);
    d.setWorkedExample();
    {
        ModalAnswerer answerer;
        answerer.on<QMessageBox>([](QMessageBox *box) {
            for (QAbstractButton *b : box->buttons()) {
                if (box->buttonRole(b) == QMessageBox::DestructiveRole) {
                    b->click();
                    return;
                }
            }
        });
        d.clickStart();
    }
    QVERIFY(QFile::exists(d.pictureFolder() + "123/12301.jpg"));
    auto *line = qobject_cast<SummaryLine *>(d.label("label_batch_summary"));
    QVERIFY(line);
    QVERIFY2(line->statement().contains(QString::fromUtf8("尚未登记")), qPrintable(line->statement()));
    QVERIFY2(line->toolTip().contains(QStringLiteral("journal-")), qPrintable(line->toolTip()));

    // The record can be reached again: the next batch (the form's start moved past the first one)
    // enters the kept batch before its own.
    QVERIFY(QFile::remove(blocker));
    QVERIFY(QDir().mkpath(blocker));
    d.clickStart();
    const QVector<BatchRecord> recorded = records(d);
    QCOMPARE(recorded.size(), 2);
    QCOMPARE(recorded.last().firstDevice, qint64(123));
    QVERIFY2(!line->statement().contains(QString::fromUtf8("尚未登记")), qPrintable(line->statement()));
}

void TestBatchRecord::listWithoutPicturesIsRecordedWhenSaved()
{
    WindowDriver d;
    d.setWorkedExample();
    d.setChecked("check_save_qr", false);
    ModalAnswerer answerer;
    d.clickStart();
    QVERIFY(records(d).isEmpty());

    const QString path = d.root.filePath(QStringLiteral("list.txt"));
    QStringList asked;
    answerer.on<QFileDialog>([&](QFileDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(d.widget<QPushButton>("btn_save"), Qt::LeftButton);
    QVERIFY(QFile::exists(path));
    QVector<BatchRecord> recorded = records(d);
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(recorded.first().outcome, RecordOutcome::Done);
    QCOMPARE(recorded.first().firstDevice, qint64(123));

    // Saving the same list again records nothing more.
    QVERIFY(QFile::remove(path));
    QTest::mouseClick(d.widget<QPushButton>("btn_save"), Qt::LeftButton);
    QVERIFY(QFile::exists(path));
    QCOMPARE(records(d).size(), 1);

    // The same numbers as a new list: saving it asks, and a cancel saves nothing.
    d.spin("spin_start_value")->setValue(123); // the form moved past the first batch: the same numbers again
    d.clickStart();
    QVERIFY(QFile::remove(path));
    answerer.on<QMessageBox>([&](QMessageBox *box) {
        asked << box->text();
        for (QAbstractButton *b : box->buttons()) {
            QVERIFY2(!b->text().startsWith(QString::fromUtf8("从")), "a list that is made cannot move its start");
            if (b->text() == QString::fromUtf8("取消"))
                b->click();
        }
    });
    QTest::mouseClick(d.widget<QPushButton>("btn_save"), Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(records(d).size(), 1);
}

// The shared record on a PostgreSQL server that stops while the batch writes its pictures: every
// picture is still written whole, and the operator is told that the batch's end was not recorded.
void TestBatchRecord::serverStoppedMidBatch()
{
    PgServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QVERIFY2(createSharedRegistry(server, QStringLiteral("labels"), &error), qPrintable(error));

    WindowDriver d;
    BatchTuning tuning = d.tuning();
    tuning.registry = server.setting(QStringLiteral("labels"));
    tuning.exportThreads = 1;
    tuning.pictureWritten = [&server](const QString &, qint64 sequence) {
        if (sequence == 4)
            server.stop();
    };
    d.setTuning(tuning);
    d.setWorkedExample();
    d.spin("spin_devs")->setValue(4);
    ModalAnswerer answerer;
    d.clickStart();

    QVERIFY(!server.isRunning());
    QCOMPARE(d.pictureFiles().size(), 12);
    for (const QString &file : d.pictureFiles()) {
        const QImage picture(d.pictureFolder() + file);
        QVERIFY2(decodeQr(picture).found, qPrintable(file));
    }
    QCOMPARE(answerer.messageTexts.size(), 1);
    QVERIFY2(answerer.messageTexts.first().contains(QString::fromUtf8("登记册未能记下本批次的结果")),
             qPrintable(answerer.messageTexts.first()));
}

QTEST_MAIN(TestBatchRecord)
#include "tst_batchrecord.moc"
