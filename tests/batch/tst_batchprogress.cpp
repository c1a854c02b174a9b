// Long batches: the progress dialog, Cancel, closing the window during a batch, and the
// settings a batch keeps from its start.

#include "tests/support/windowdriver.h"
#include "tests/support/zbardecode.h"

#include "pictures/qrdecode.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QWheelEvent>
#include <QDir>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <qpa/qwindowsysteminterface.h>

class TestBatchProgress : public QObject
{
    Q_OBJECT

private slots:
    void cancelStopsAfterTheLabelInHand();
    void normalBatchEndsWithoutMessage();
    void settingsReadAtStartHoldThroughout();
    void closingTheWindowCancelsTheBatch_data();
    void closingTheWindowCancelsTheBatch();
    void formTakesNoInputWhileTheProgressShows();
    void progressTakesTheFocusAndEscapeCancels_data();
    void progressTakesTheFocusAndEscapeCancels();
};

namespace {

// Tower codes: one list line per label and one folder per label, so lines and files pair up.
// The dialog shows from the first label on, and the batch lasts at least a millisecond per
// picture however fast the machine and however many its cores: one worker, which waits that
// long after each picture. So the dialog's 50-ms ticks come while the batch still has most of
// its labels ahead.
void setTowerBatch(WindowDriver &d, int devices)
{
    d.setWorkedExample();
    d.setChecked("check_vmkj", true);
    d.spin("spin_devs")->setValue(devices);
    d.spin("spin_endpoints")->setValue(10);
    BatchTuning tuning = d.tuning();
    tuning.progressDelayMs = 0;
    tuning.exportThreads = 1;
    tuning.pictureWritten = [](const QString &, qint64) { QThread::msleep(1); };
    d.setTuning(tuning);
}

QString towerDigits(int device, int port)
{
    return QString::asprintf("%06d%02d", device, port);
}

QStringList towerLines(int devices)
{
    QStringList lines;
    for (int n = 123; n < 123 + devices; ++n)
        for (int i = 0; i < 10; ++i)
            lines << "P" + towerDigits(n, i) + ",WKLB" + towerDigits(n, i);
    return lines;
}

// The batch's progress dialog while it is there.
QProgressDialog *progressDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("batch_progress") && w->isVisible())
            return qobject_cast<QProgressDialog *>(w);
    }
    return nullptr;
}

// Every picture on disk is whole (it reads back as its code) and belongs to a listed line.
void verifyPicturesMatchLines(const WindowDriver &d, const QStringList &lines)
{
    QStringList expected;
    for (const QString &line : lines) {
        const QString number = line.section(',', 1);
        const QString file = number + "/" + number + QString::asprintf("%02d", number.right(2).toInt() + 1) + ".jpg";
        expected << file;
        const QImage picture(d.pictureFolder() + file);
        const QrReading reading = decodeQr(picture);
        QVERIFY2(reading.found, qPrintable(file));
        QCOMPARE(QString::fromUtf8(reading.bytes), line.section(',', 0, 0));
        QCOMPARE(QString::fromUtf8(decodeWithZbar(picture).bytes), line.section(',', 0, 0));
    }
    expected.sort();
    QCOMPARE(d.pictureFiles(), expected);
}

} // namespace

void TestBatchProgress::cancelStopsAfterTheLabelInHand()
{
    WindowDriver d;
    setTowerBatch(d, 100);
    bool sawProgress = false;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        QProgressDialog *progress = progressDialog();
        if (!progress)
            return;
        sawProgress = true;
        if (d.pictureFiles().size() >= 25) {
            canceller.stop();
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        }
    });
    canceller.start(5);
    ModalAnswerer messages;
    d.clickStart();

    QVERIFY(sawProgress);
    const QStringList lines = d.listLines();
    QVERIFY(lines.size() >= 25);
    QVERIFY(lines.size() < 1000);
    QCOMPARE(lines, towerLines(100).mid(0, lines.size()));
    verifyPicturesMatchLines(d, lines);

    QCOMPARE(messages.messageTexts.size(), 1);
    const QString message = messages.messageTexts.first();
    QVERIFY2(message.contains(QStringLiteral("取消")), qPrintable(message));
    // It names the device in hand: the one of the last line, or the next one if that device was
    // finished when Cancel came.
    const int lastDevice = lines.last().mid(1, 6).toInt();
    QVERIFY2(message.contains(QString::number(lastDevice)) || message.contains(QString::number(lastDevice + 1)),
             qPrintable(message));
    QVERIFY(!progressDialog());
}

void TestBatchProgress::normalBatchEndsWithoutMessage()
{
    WindowDriver d;
    setTowerBatch(d, 8);
    bool sawProgress = false;
    QTimer looker;
    QObject::connect(&looker, &QTimer::timeout, [&] { sawProgress = sawProgress || progressDialog(); });
    looker.start(0);
    ModalAnswerer messages;
    d.clickStart();

    QVERIFY(sawProgress);
    QCOMPARE(messages.messageTexts, QStringList());
    QCOMPARE(d.listLines(), towerLines(8));
    verifyPicturesMatchLines(d, towerLines(8));
    QVERIFY(!progressDialog());
}

void TestBatchProgress::settingsReadAtStartHoldThroughout()
{
    WindowDriver d;
    setTowerBatch(d, 40);
    d.setChecked("check_velmar_use", true);
    bool changed = false;
    QTimer changer;
    QObject::connect(&changer, &QTimer::timeout, [&] {
        if (changed || !progressDialog())
            return;
        changed = true;
        // Whatever reaches the form while the batch runs must not change the batch.
        d.setChecked("check_velmar_use", false);
        d.setChecked("check_num", false);
        d.setChecked("check_vmkj", false);
        d.setChecked("check_save_qr", false);
        d.spin("spin_endpoints")->setValue(1);
        d.spin("spin_devs")->setValue(1);
        d.setText("combo_url", QStringLiteral("X"));
        d.setText("combo_vmk", QStringLiteral("QMTR"));
    });
    changer.start(0); // at the dialog's first tick: every label comes after the change
    ModalAnswerer messages;
    d.clickStart();

    QVERIFY(changed);
    QCOMPARE(messages.messageTexts, QStringList());
    QCOMPARE(d.listLines(), towerLines(40));
    verifyPicturesMatchLines(d, towerLines(40));
    for (const QString &file : d.pictureFiles())
        QCOMPARE(QImage(d.pictureFolder() + file).size(), QSize(301, 351));
}

void TestBatchProgress::closingTheWindowCancelsTheBatch_data()
{
    QTest::addColumn<bool>("fromPlatform");
    QTest::newRow("QWidget::close") << false;
    // The window manager's close request (WM_DELETE_WINDOW on X11), as the platform plugin hands
    // it to the application: the toolkit drops it for a window that a modal dialog blocks.
    QTest::newRow("close request of the window manager") << true;
}

void TestBatchProgress::closingTheWindowCancelsTheBatch()
{
    QFETCH(bool, fromPlatform);
    WindowDriver d;
    setTowerBatch(d, 100);
    bool closed = false;
    bool dialogShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!closed && progressDialog() && d.pictureFiles().size() >= 10) {
            closed = true;
            dialogShown = progressDialog()->isVisible();
            if (fromPlatform)
                QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                    d.window.windowHandle());
            else
                d.window.close();
        }
    });
    closer.start(5);
    ModalAnswerer messages;
    d.clickStart();

    QVERIFY(closed);
    QVERIFY(dialogShown);
    QTRY_VERIFY(!d.window.isVisible());
    QVERIFY(!d.window.isBatchRunning());
    QCOMPARE(messages.messageTexts, QStringList());
    const QStringList lines = d.listLines();
    QVERIFY(lines.size() < 1000);
    QCOMPARE(lines, towerLines(100).mid(0, lines.size()));
    verifyPicturesMatchLines(d, lines);
}

void TestBatchProgress::formTakesNoInputWhileTheProgressShows()
{
    // The progress dialog is not modal (so that closing the window is not dropped), yet the form
    // takes no clicks, keys or wheel turns while it shows; its own Cancel still works.
    WindowDriver d;
    setTowerBatch(d, 100);
    QSpinBox *devices = d.spin("spin_devs");
    QCheckBox *tower = d.check("check_vmkj");
    bool tried = false;
    bool cancelled = false;
    QTimer tryer;
    QObject::connect(&tryer, &QTimer::timeout, [&] {
        if (!progressDialog() || !progressDialog()->isVisible())
            return;
        if (!tried) {
            tried = true;
            QTest::mouseClick(tower, Qt::LeftButton);
            devices->setFocus();
            QTest::keyClicks(devices, QStringLiteral("7"));
            QTest::keyClick(devices, Qt::Key_Up);
            QWheelEvent wheel(QPointF(5, 5), devices->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(devices, &wheel);
            QTest::mouseClick(d.widget<QPushButton>("btn_clean"), Qt::LeftButton);
        } else if (!cancelled) {
            cancelled = true;
            QTest::mouseClick(progressDialog()->findChild<QPushButton *>(), Qt::LeftButton);
        }
    });
    tryer.start(5);
    ModalAnswerer messages;
    d.clickStart();

    QVERIFY(tried);
    QVERIFY(cancelled);
    QCOMPARE(d.window.lastBatchOutcome().end, BatchOutcome::Cancelled);
    QVERIFY(tower->isChecked());
    QCOMPARE(devices->value(), 100);
    // Input after the batch reaches the form again.
    QTest::mouseClick(tower, Qt::LeftButton);
    QVERIFY(!tower->isChecked());
}

void TestBatchProgress::progressTakesTheFocusAndEscapeCancels_data()
{
    QTest::addColumn<bool>("focusOnForm");
    QTest::newRow("focus on the progress dialog") << false;
    QTest::newRow("focus put back on the form") << true;
}

// Ctrl+Return from a field starts the batch; the progress dialog takes the focus as it appears, and
// Escape cancels the batch wherever the focus is.
void TestBatchProgress::progressTakesTheFocusAndEscapeCancels()
{
    QFETCH(bool, focusOnForm);
    WindowDriver d;
    setTowerBatch(d, 100);
    QApplication::setActiveWindow(&d.window);
    QVERIFY(QTest::qWaitForWindowActive(&d.window));
    QSpinBox *devices = d.spin("spin_devs");
    devices->setFocus();
    bool pressed = false;
    bool progressActive = false;
    QString progressText;
    QTimer escaper;
    QObject::connect(&escaper, &QTimer::timeout, [&] {
        QProgressDialog *progress = progressDialog();
        if (pressed || !progress || d.pictureFiles().size() < 15)
            return;
        pressed = true;
        progressActive = QApplication::activeWindow() == progress;
        progressText = progress->labelText();
        if (focusOnForm) {
            QApplication::setActiveWindow(&d.window);
            devices->setFocus();
        }
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : progress, Qt::Key_Escape);
    });
    escaper.start(5);
    ModalAnswerer messages;
    QTest::keyClick(devices, Qt::Key_Return, Qt::ControlModifier);

    QVERIFY(pressed);
    QVERIFY(progressActive);
    // Some devices are done by then: the dialog says how long the rest takes.
    QVERIFY2(QRegularExpression(QString::fromUtf8("剩余时间：约 \\d+:\\d\\d")).match(progressText).hasMatch(),
             qPrintable(progressText));
    QCOMPARE(d.window.lastBatchOutcome().end, BatchOutcome::Cancelled);
    const QStringList lines = d.listLines();
    QVERIFY(lines.size() >= 15);
    QVERIFY(lines.size() < 1000);
    QCOMPARE(lines, towerLines(100).mid(0, lines.size()));
    QCOMPARE(messages.messageTexts.size(), 1);
    QVERIFY2(messages.messageTexts.first().contains(QStringLiteral("取消")), qPrintable(messages.messageTexts.first()));
    // The form is as it was: Escape reached no field.
    QCOMPARE(devices->value(), 100);
}

QTEST_MAIN(TestBatchProgress)
#include "tst_batchprogress.moc"
