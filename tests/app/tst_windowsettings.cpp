// The window remembers: every field of the form, the number font, the typed URL prefixes, the
// pictures' folder and the list's folder come back after a restart; a first start shows the
// form's start values; a completed batch moves the start number past itself; 恢复默认值 goes back
// to the start values, also for the next start. The symbols' error-correction level chosen in the
// menu is kept the same way.

#include "app/windowsettings.h"
#include "generation/urlpresets.h"
#include "labels/qrwidget.h"
#include "tests/support/windowdriver.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The form's fields by object name, as a record to compare.
QVariantMap formOf(const WindowDriver &d)
{
    QVariantMap form;
    for (const char *name : {"spin_start_value", "spin_be", "spin_endpoints", "spin_devs"})
        form[name] = d.spin(name)->value();
    for (const char *name : {"combo_url", "combo_pin", "combo_vmk"})
        form[name] = d.combo(name)->currentText();
    for (const char *name : {"check_dec", "check_num", "check_vmkj", "check_save_qr", "check_velmar_use",
                             "check_auto_size", "check_ff_data", "check_ff_qr"})
        form[name] = d.check(name)->isChecked();
    form["edit_name"] = d.widget<QLineEdit>("edit_name")->text();
    form["label_name"] = d.label("label_name")->text();
    for (const char *name : {"label_phyid", "label_phyid_2"}) {
        const QFont font = d.label(name)->font();
        form[name] = QStringLiteral("%1 %2pt weight %3%4")
                         .arg(font.family())
                         .arg(font.pointSizeF())
                         .arg(font.weight())
                         .arg(font.italic() ? " italic" : "");
    }
    return form;
}

// The start values of the form, as it is built.
QVariantMap startValues()
{
    QVariantMap form;
    form["spin_start_value"] = 13000001;
    form["spin_be"] = 5;
    form["spin_endpoints"] = 10;
    form["spin_devs"] = 1;
    form["combo_url"] = urlpresets::presetTexts().first();
    form["combo_pin"] = QStringLiteral("/");
    form["combo_vmk"] = QStringLiteral("WKLB");
    for (const char *name : {"check_dec", "check_num", "check_save_qr", "check_velmar_use", "check_auto_size",
                             "check_ff_data", "check_ff_qr"})
        form[name] = true;
    form["check_vmkj"] = false;
    form["edit_name"] = QStringLiteral("Norvane");
    form["label_name"] = QStringLiteral("Norvane");
    return form;
}

// Field by field, so that a failure names the field.
void compareForms(const QVariantMap &actual, const QVariantMap &expected)
{
    QCOMPARE(actual.keys(), expected.keys());
    for (const QString &key : expected.keys())
        QVERIFY2(actual.value(key) == expected.value(key),
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(key, actual.value(key).toString(), expected.value(key).toString())));
}

void trigger(const WindowDriver &d, const char *action)
{
    QAction *found = d.window.findChild<QAction *>(QLatin1String(action));
    QVERIFY2(found, action);
    found->trigger();
}

QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

class TestWindowSettings : public QObject
{
    Q_OBJECT

private slots:
    void userFileIsTheReadmesOne();
    void firstStartShowsStartValues();
    void everyFieldComesBack();
    void completedBatchMovesTheStart_data();
    void completedBatchMovesTheStart();
    void restoreGoesBackToStartValues();
    void levelIsChosenAndKept();
    void chosenPictureFolderTakesTheBatch_data();
    void chosenPictureFolderTakesTheBatch();
};

void TestWindowSettings::userFileIsTheReadmesOne()
{
    QCOMPARE(WindowSettings::userFile(), QDir::homePath() + QStringLiteral("/.config/zentavo/zentavo.ini"));
    // The record of issued numbers reads its key from the same file.
    QCOMPARE(MainWindow().settingsFile(), WindowSettings::userFile());
}

void TestWindowSettings::firstStartShowsStartValues()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("none-yet.ini"));
    WindowDriver d(file);
    QVariantMap form = formOf(d);
    form.remove("label_phyid");
    form.remove("label_phyid_2");
    compareForms(form, startValues());
    QCOMPARE(comboItems(d.combo("combo_url")), urlpresets::presetTexts());
    // Looking is no change: nothing is written until a batch completes or the window closes.
    QVERIFY(!QFile::exists(file));
}

void TestWindowSettings::everyFieldComesBack()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zentavo.ini"));
    const QString pictures = dir.filePath(QStringLiteral("chosen pictures"));
    QVERIFY(QDir().mkpath(pictures) && QDir().mkpath(dir.filePath(QStringLiteral("lists"))));
    QVariantMap changed;
    {
        WindowDriver d(file);
        d.setText("combo_url", QStringLiteral("https://typed.example/a/"));
        d.spin("spin_start_value")->setValue(4242);
        d.spin("spin_be")->setValue(77);
        d.setText("combo_pin", QStringLiteral(":"));
        d.spin("spin_endpoints")->setValue(4);
        d.spin("spin_devs")->setValue(9);
        for (const char *name : {"check_dec", "check_num", "check_save_qr", "check_velmar_use", "check_auto_size",
                                 "check_ff_data", "check_ff_qr"})
            d.setChecked(name, false);
        d.setChecked("check_vmkj", true);
        d.setText("combo_vmk", QStringLiteral("QMTR"));
        d.widget<QLineEdit>("edit_name")->setText(QStringLiteral("诺万 Ltd"));
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSize(33);
        d.chooseNumberFont(font);
        ModalAnswerer answers;
        answers.on<QFileDialog>([&](QFileDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(pictures);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        trigger(d, "action_picture_folder");
        d.list()->setPlainText(QStringLiteral("a line"));
        d.saveListAs(dir.filePath(QStringLiteral("lists/list.txt")));
        changed = formOf(d);
        QVERIFY(changed != startValues());
        QVERIFY(d.window.close());
    }
    WindowDriver again(file);
    compareForms(formOf(again), changed);
    // The typed prefix is offered after the presets.
    QCOMPARE(comboItems(again.combo("combo_url")), urlpresets::presetTexts() + QStringList{"https://typed.example/a/"});
    const QSettings stored(file, QSettings::IniFormat);
    QCOMPARE(stored.value("folders/pictures").toString(), pictures);
    QCOMPARE(stored.value("folders/list").toString(), dir.filePath(QStringLiteral("lists")));

    // The list's save dialog opens in that folder; the batch's pictures go below the chosen one.
    ModalAnswerer answers;
    QString opened;
    answers.on<QFileDialog>([&](QFileDialog *dialog) {
        opened = dialog->directory().absolutePath();
        dialog->reject();
    });
    again.list()->setPlainText(QStringLiteral("another line"));
    QTest::mouseClick(again.widget<QPushButton>("btn_save"), Qt::LeftButton);
    QCOMPARE(opened, dir.filePath(QStringLiteral("lists")));
}

void TestWindowSettings::completedBatchMovesTheStart_data()
{
    QTest::addColumn<int>("devices");
    QTest::newRow("one device") << 1;
    QTest::newRow("five devices") << 5;
}

void TestWindowSettings::completedBatchMovesTheStart()
{
    QFETCH(int, devices);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zentavo.ini"));
    {
        WindowDriver d(file);
        d.setWorkedExample(QStringLiteral("R"));
        d.spin("spin_devs")->setValue(devices);
        ModalAnswerer answers;
        d.clickStart();
        QCOMPARE(d.window.lastBatchOutcome().end, BatchOutcome::Completed);
        QCOMPARE(d.spin("spin_start_value")->value(), 123 + devices);
        QCOMPARE(answers.messageTexts, QStringList());
        // The next press of 开始生成 asks about nothing: its numbers are new.
        d.clickStart();
        QCOMPARE(answers.messageTexts, QStringList());
        QCOMPARE(d.spin("spin_start_value")->value(), 123 + 2 * devices);
    }
    // Saved with the completed batch, without a close.
    WindowDriver again(file);
    QCOMPARE(again.spin("spin_start_value")->value(), 123 + 2 * devices);
    QCOMPARE(again.combo("combo_url")->currentText(), QStringLiteral("R"));
}

void TestWindowSettings::restoreGoesBackToStartValues()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zentavo.ini"));
    QVariantMap first;
    {
        WindowDriver d(file);
        first = formOf(d);
        d.spin("spin_devs")->setValue(9);
        d.setChecked("check_velmar_use", false);
        d.widget<QLineEdit>("edit_name")->setText(QStringLiteral("Other"));
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSize(20);
        d.chooseNumberFont(font);
        QVERIFY(d.window.close());
    }
    WindowDriver d(file);
    QVERIFY(formOf(d) != first);
    trigger(d, "action_restore");
    compareForms(formOf(d), first);
    // The framed label shows again as at start, with its company name.
    QVERIFY(d.widget<QWidget>("widget_print")->isHidden());
    QVERIFY(!d.widget<QWidget>("widget_print_2")->isHidden());
    WindowDriver next(file);
    compareForms(formOf(next), first);
}

namespace {

// The level the menu shows checked (exactly one), and that of both label symbols.
void compareLevel(const WindowDriver &d, const QString &letter, QrLevel level)
{
    QStringList checked;
    for (const char *each : {"L", "M", "Q", "H"}) {
        QAction *entry = d.window.findChild<QAction *>(QStringLiteral("action_ecc_") + QLatin1String(each));
        QVERIFY2(entry, each);
        if (entry->isChecked())
            checked << QLatin1String(each);
    }
    QCOMPARE(checked, QStringList{letter});
    QCOMPARE(d.widget<QRWidget>("widget_qr")->errorCorrection(), level);
    QCOMPARE(d.widget<QRWidget>("widget_qr_2")->errorCorrection(), level);
    QCOMPARE(d.widget<QRWidget>("widget_qr_2")->qrSymbol().level(), level);
}

} // namespace

void TestWindowSettings::levelIsChosenAndKept()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zentavo.ini"));
    {
        WindowDriver d(file);
        compareLevel(d, QStringLiteral("L"), QrLevel::L);
        trigger(d, "action_ecc_Q");
        compareLevel(d, QStringLiteral("Q"), QrLevel::Q);
        // Kept at once, not only when the window closes.
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("symbol/errorCorrection")).toString(),
                 QStringLiteral("Q"));
    }
    {
        WindowDriver d(file);
        compareLevel(d, QStringLiteral("Q"), QrLevel::Q);
        trigger(d, "action_restore");
        compareLevel(d, QStringLiteral("L"), QrLevel::L);
    }
    {
        WindowDriver d(file);
        compareLevel(d, QStringLiteral("L"), QrLevel::L);
    }
    // A file edited by hand to something that is no level starts at L.
    {
        QSettings edited(file, QSettings::IniFormat);
        edited.setValue(QStringLiteral("symbol/errorCorrection"), QStringLiteral("X"));
    }
    WindowDriver d(file);
    compareLevel(d, QStringLiteral("L"), QrLevel::L);
}

void TestWindowSettings::chosenPictureFolderTakesTheBatch_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("a folder it can write") << true;
    QTest::newRow("a file where its 二维码 folder must go") << false;
}

// The pictures go below the folder chosen with 文件 > 选择图片文件夹…, and nowhere else: a chosen
// folder that cannot take them refuses the batch.
void TestWindowSettings::chosenPictureFolderTakesTheBatch()
{
    QFETCH(bool, writable);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zentavo.ini"));
    const QString chosen = dir.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(chosen));
    if (!writable) {
        QFile blocker(QDir(chosen).filePath(QString::fromUtf8("二维码")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("folders/pictures"), chosen);
    }
    WindowDriver d(file);
    BatchTuning tuning = d.tuning();
    tuning.pictureRoot.clear(); // as the program runs: the folder is the window's choice
    d.setTuning(tuning);
    d.setWorkedExample(QStringLiteral("C"));
    ModalAnswerer answers;
    d.clickStart();
    const QDir pictures(QDir(chosen).filePath(QString::fromUtf8("二维码/123")));
    if (writable) {
        QCOMPARE(d.window.lastBatchOutcome().end, BatchOutcome::Completed);
        QCOMPARE(pictures.entryList(QDir::Files, QDir::Name), (QStringList{"123.jpg", "12301.jpg", "12302.jpg"}));
        QCOMPARE(answers.messageTexts, QStringList());
    } else {
        QCOMPARE(answers.messageTexts.size(), 1);
        QVERIFY2(answers.messageTexts.first().contains(QDir(chosen).filePath(QString::fromUtf8("二维码"))),
                 qPrintable(answers.messageTexts.first()));
        QCOMPARE(d.spin("spin_start_value")->value(), 123);
    }
}

QTEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
