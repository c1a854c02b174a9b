// The window at a desktop: Tab walks the form row by row, Ctrl+S saves the list, Ctrl+Return
// starts the batch, the line beside 保存 says how many pictures went where, and the choice of the
// picture folder when the one beside the executable cannot be written.

#include "app/appicon.h"
#include "app/progresstext.h"
#include "app/summaryline.h"
#include "labels/pictureroot.h"
#include "tests/support/windowdriver.h"

#include <QApplication>
#include <QUrl>
#include <QMessageBox>
#include <QMenuBar>
#include <QDesktopServices>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestWindowDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void tabWalksRowByRow();
    void ctrlSSavesTheList();
    void ctrlReturnStartsTheBatch();
    void summaryTellsCountAndFolder_data();
    void summaryTellsCountAndFolder();
    void failedBatchKeepsItsWarning();
    void pictureRootFallsBack_data();
    void pictureRootFallsBack();
    void noWritableRootIsRefused();
    void ordinaryUserFallsBack_data();
    void ordinaryUserFallsBack();
    void windowCarriesTheIcon();
    void progressSaysTimeLeft_data();
    void progressSaysTimeLeft();
    void menuBarAboveTheForm();
    void summaryLinkOpensTheFolder();
};

namespace {

QLabel *summary(const WindowDriver &d)
{
    return d.label("label_batch_summary");
}

// The summary's statement as the operator reads it, with the whole path (which the line shows
// whole where it fits, else with its middle left out; the tip always holds it whole).
QString summaryText(const WindowDriver &d)
{
    auto *line = qobject_cast<SummaryLine *>(summary(d));
    return line ? line->statement() : QStringLiteral("<not a summary line>");
}

// A regular file where the "二维码" folder of `root` must go: no batch can write below it.
void blockPictureFolder(const QString &root)
{
    QVERIFY(QDir().mkpath(root));
    QFile blocker(QDir(root).filePath(QString::fromUtf8("二维码")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
}

bool activate(QWidget &window)
{
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

void TestWindowDesktop::tabWalksRowByRow()
{
    WindowDriver d;
    QVERIFY(activate(d.window));
    const QStringList rows = {
        "combo_url",                                         // 域名
        "spin_start_value", "check_vmkj",       "combo_vmk", // 开始值 | 铁塔二维码, vendor
        "spin_be",          "check_auto_size",               // 设备识别码 | 编号大小自适应
        "spin_endpoints",   "check_num",                     // 端口数量 | 是否需要端口号
        "combo_pin",        "check_dec",                     // 隔离符号 | 是否需要十进制
        "spin_devs",        "btn_font",                      // 设备数量 | 更换编号字体
        "edit_name",                                         // 公司名
        "check_save_qr",    "check_velmar_use", "check_ff_data", "check_ff_qr",
        "btn_start",        "btn_clean",        "btn_save", // 操作
    };
    d.combo("combo_url")->setFocus();
    QStringList walked;
    for (int i = 0; i < rows.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // An editable combo box or spin box hands its focus to its line edit.
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        walked << (focus ? focus->objectName() : QStringLiteral("<none>"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(walked, rows);
}

void TestWindowDesktop::ctrlSSavesTheList()
{
    WindowDriver d;
    QVERIFY(activate(d.window));
    d.list()->setPlainText(QStringLiteral("P7b000011:ff,00000123ff"));
    const QString path = d.root.filePath(QStringLiteral("list.txt"));
    ModalAnswerer answers;
    int opened = 0;
    answers.on<QFileDialog>([&](QFileDialog *dialog) {
        ++opened;
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::keyClick(d.spin("spin_devs"), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(opened, 1);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("P7b000011:ff,00000123ff"));
}

void TestWindowDesktop::ctrlReturnStartsTheBatch()
{
    WindowDriver d;
    QVERIFY(activate(d.window));
    d.setWorkedExample();
    ModalAnswerer answers;
    // The second key's batch takes the first one's pictures' paths: the one question it asks is
    // answered 替换; any other message would be kept.
    QStringList replaced;
    answers.on<QMessageBox>([&](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons()) {
            if (box->objectName() == QLatin1String("replace_pictures") && button->text() == QString::fromUtf8("替换")) {
                replaced << box->text();
                button->click();
                return;
            }
        }
        answers.messageTexts << box->text();
        box->reject();
    });
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        d.list()->clear();
        // Each key's batch has a prefix of its own, so that the second does not issue the first's
        // codes again.
        const QString prefix = key == Qt::Key_Return ? QStringLiteral("P") : QStringLiteral("Q");
        d.setText("combo_url", prefix);
        d.spin("spin_start_value")->setValue(123); // the first key's batch moved the form past 123
        // From a field, as the operator ends typing the device count.
        QTest::keyClick(d.spin("spin_devs"), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(d.listLines(),
                 (QStringList{prefix + "7b000011:ff,00000123ff", prefix + "7b000011:00,0000012301",
                              prefix + "7b000011:01,0000012302"}));
    }
    QCOMPARE(d.pictureFiles(), (QStringList{"123/123.jpg", "123/12301.jpg", "123/12302.jpg"}));
    QCOMPARE(answers.messageTexts, QStringList());
    QCOMPARE(replaced.size(), 1);
}

void TestWindowDesktop::summaryTellsCountAndFolder_data()
{
    QTest::addColumn<bool>("pictures");
    QTest::newRow("with pictures") << true;
    QTest::newRow("without pictures") << false;
}

void TestWindowDesktop::summaryTellsCountAndFolder()
{
    QFETCH(bool, pictures);

    WindowDriver d;
    d.setWorkedExample();
    d.spin("spin_devs")->setValue(2);
    d.setChecked("check_save_qr", pictures);
    const QString title = d.window.windowTitle();
    ModalAnswerer answers;
    d.clickStart();

    QLabel *line = summary(d);
    QCOMPARE(line->parentWidget(), d.widget<QGroupBox>("group_gen"));
    const QString expected = pictures ? QString::fromUtf8("已写入 6 张图片到 %1")
                                            .arg(QDir::toNativeSeparators(d.root.path() + QString::fromUtf8("/二维码")))
                                      : QString::fromUtf8("已生成 2 台设备的二维码，未保存图片。");
    QCOMPARE(summaryText(d), expected);
    QCOMPARE(line->toolTip(), expected + QString::fromUtf8("\n按 Ctrl+P 打印这批标签。"));
    QCOMPARE(d.pictureFiles().size(), pictures ? 6 : 0);
    QVERIFY(line->isVisible());
    QCOMPARE(d.window.windowTitle(), title);
    QCOMPARE(answers.messageTexts, QStringList());
    // The line lies in the free space of its box, clear of the three buttons, and shows all
    // of its text: it wraps, and its height holds the wrapped lines.
    for (const char *button : {"btn_start", "btn_save", "btn_clean"})
        QVERIFY2(!line->geometry().intersects(d.widget<QPushButton>(button)->geometry()), button);
    QVERIFY(line->geometry().right() < line->parentWidget()->width());
    QVERIFY2(line->heightForWidth(line->width()) <= line->height(),
             qPrintable(QStringLiteral("%1: %2 px high, needs %3")
                            .arg(line->text())
                            .arg(line->height())
                            .arg(line->heightForWidth(line->width()))));

    // Kept until 清空 or the next batch.
    QTest::mouseClick(d.widget<QPushButton>("btn_clean"), Qt::LeftButton);
    QCOMPARE(line->text(), QString());
}

// A batch that stops keeps its warning; the line says what was written before it stopped.
void TestWindowDesktop::failedBatchKeepsItsWarning()
{
    WindowDriver d;
    d.setWorkedExample();
    d.spin("spin_devs")->setValue(3);
    QVERIFY(QDir().mkpath(d.pictureFolder()));
    QFile blocker(d.pictureFolder() + QStringLiteral("124"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ModalAnswerer answers;
    d.clickStart();
    QCOMPARE(answers.messageTexts.size(), 1);
    QVERIFY2(answers.messageTexts.first().contains(d.pictureFolder() + QStringLiteral("124")),
             qPrintable(answers.messageTexts.first()));
    QVERIFY2(answers.messageTexts.first().contains(QString::fromUtf8("已有一个同名的文件")),
             qPrintable(answers.messageTexts.first()));
    QCOMPARE(summaryText(d),
             QString::fromUtf8("未完成：已写入 3 张图片到 %1")
                 .arg(QDir::toNativeSeparators(d.root.path() + QString::fromUtf8("/二维码"))));
}

void TestWindowDesktop::pictureRootFallsBack_data()
{
    QTest::addColumn<int>("blocked"); // how many candidates have a file in the way
    QTest::newRow("first writable") << 0;
    QTest::newRow("first blocked") << 1;
    QTest::newRow("first two blocked") << 2;
}

void TestWindowDesktop::pictureRootFallsBack()
{
    QFETCH(int, blocked);

    QTemporaryDir dir;
    const QStringList candidates = {dir.filePath("bin"), dir.filePath("Pictures"), dir.filePath("home")};
    for (int i = 0; i < blocked; ++i)
        blockPictureFolder(candidates.at(i));
    const PictureRootChoice choice = choosePictureRoot(candidates);
    QCOMPARE(choice.root, candidates.at(blocked));
    QCOMPARE(choice.fallback, blocked > 0);
    QCOMPARE(choice.message, QString());
    // The folder is there, and the probe has left nothing in it.
    const QDir folder(QDir(choice.root).filePath(QString::fromUtf8("二维码")));
    QVERIFY(folder.exists());
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Nowhere to write: the batch does not start, and the operator is told which folders failed.
void TestWindowDesktop::noWritableRootIsRefused()
{
    QTemporaryDir dir;
    const QStringList candidates = {dir.filePath("bin"), dir.filePath("home")};
    for (const QString &candidate : candidates)
        blockPictureFolder(candidate);
    const PictureRootChoice choice = choosePictureRoot(candidates);
    QCOMPARE(choice.root, QString());
    for (const QString &candidate : candidates)
        QVERIFY2(choice.message.contains(QDir(candidate).filePath(QString::fromUtf8("二维码"))),
                 qPrintable(choice.message));
    QVERIFY2(choice.message.contains(QString::fromUtf8("都不能写入")), qPrintable(choice.message));

    // Under a regular file, a folder cannot be made: the reason names the file in the way.
    const QString below = QDir(candidates.first()).filePath(QString::fromUtf8("二维码/13000001"));
    const QString reason = folderNotWritableReason(below);
    QVERIFY2(reason.contains(below) && reason.contains(QDir(candidates.first()).filePath(QString::fromUtf8("二维码")))
                 && reason.contains(QString::fromUtf8("是一个文件，不是文件夹")),
             qPrintable(reason));
}

void TestWindowDesktop::ordinaryUserFallsBack_data()
{
    QTest::addColumn<bool>("homeWritable");
    QTest::newRow("home writable") << true;
    QTest::newRow("nothing writable") << false;
}

// The folder beside an installed executable, which the user cannot write, and their home. As
// root the probe runs as nobody, for whom the permission bits hold. The probe runs from a copy in
// the test's own folder: the build tree may lie where nobody cannot enter (a clone in /root or in
// a mktemp -d folder).
void TestWindowDesktop::ordinaryUserFallsBack()
{
    QFETCH(bool, homeWritable);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const bool root = geteuid() == 0;
    const QString bin = dir.filePath("prefix/bin");
    const QString home = dir.filePath("home");
    const QString probeFolder = dir.filePath("probe");
    const QString probePath = QDir(probeFolder).filePath(QStringLiteral("pictureroot_probe"));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(home) && QDir().mkpath(probeFolder));
    QVERIFY(QFile::copy(QStringLiteral(PICTUREROOT_PROBE), probePath));
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions writable = readable | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // Root owns all of it: for nobody (or, not as root, for the user once the bits are off)
    // only a folder with every write bit on can be written.
    for (const QString &folder : {dir.path(), dir.filePath("prefix"), bin, probeFolder})
        QVERIFY(QFile::setPermissions(folder, root ? readable | QFile::WriteOwner : readable));
    QVERIFY(QFile::setPermissions(probePath, readable));
    QVERIFY(QFile::setPermissions(home, homeWritable ? writable : (root ? readable | QFile::WriteOwner : readable)));

    QProcess probe;
    const QStringList arguments = {bin, home};
    if (root)
        probe.start(QStringLiteral("runuser"), QStringList{"-u", "nobody", "--", probePath} + arguments);
    else
        probe.start(probePath, arguments);
    QVERIFY2(probe.waitForFinished(30000), qPrintable(probe.errorString()));
    QCOMPARE(probe.exitCode(), 0);
    const QString said = QString::fromUtf8(probe.readAllStandardOutput());
    const QString error = QString::fromUtf8(probe.readAllStandardError());

    QFile::setPermissions(dir.filePath("prefix"), writable); // so that the folder can be removed
    QFile::setPermissions(bin, writable);
    QFile::setPermissions(home, writable);
    QFile::setPermissions(probeFolder, writable);
    QFile::setPermissions(dir.path(), writable);

    QVERIFY2(!QFileInfo::exists(QDir(bin).filePath(QString::fromUtf8("二维码"))), qPrintable(said + error));
    if (homeWritable) {
        QVERIFY2(said.startsWith(QStringLiteral("root=%1\nfallback=yes\nmessage=\n").arg(home)),
                 qPrintable(said + error));
        QVERIFY(QFileInfo(QDir(home).filePath(QString::fromUtf8("二维码"))).isDir());
    } else {
        QVERIFY2(said.startsWith(QStringLiteral("root=\nfallback=no\nmessage=")), qPrintable(said + error));
        for (const QString &folder : {bin, home}) {
            const QString reason =
                QString::fromUtf8("无法创建文件夹“%1/二维码”：文件夹“%1”不能写入（没有写入权限）。").arg(folder);
            QVERIFY2(said.contains(reason), qPrintable(said + error));
        }
    }
}

// The application's icon holds a sharp picture at every hicolor size the package installs, and the
// window shows it without an icon of its own.
void TestWindowDesktop::windowCarriesTheIcon()
{
    const QIcon icon = applicationIcon();
    QList<QSize> expected;
    for (int size : applicationIconSizes())
        expected << QSize(size, size);
    QCOMPARE(icon.availableSizes(), expected);
    for (const QSize &size : expected) {
        const QImage picture = icon.pixmap(size).toImage();
        QCOMPARE(picture.size(), size);
        // The tile's rounded corner is (nearly) transparent, its middle opaque.
        QVERIFY2(qAlpha(picture.pixel(0, 0)) < 64, qPrintable(QString::number(qAlpha(picture.pixel(0, 0)))));
        QCOMPARE(qAlpha(picture.pixel(size.width() / 2, size.height() / 2)), 255);
    }
    QApplication::setWindowIcon(icon);
    WindowDriver d;
    QCOMPARE(d.window.windowIcon().availableSizes(), expected);
    QApplication::setWindowIcon(QIcon());
}

void TestWindowDesktop::progressSaysTimeLeft_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("left");
    QTest::newRow("nothing done yet") << 0 << 100 << qint64(800) << QString::fromUtf8("剩余时间：正在估算");
    QTest::newRow("a tenth in 5 s") << 10 << 100 << qint64(5000) << QString::fromUtf8("剩余时间：约 0:45");
    QTest::newRow("hours") << 1 << 10000 << qint64(1000) << QString::fromUtf8("剩余时间：约 2:46:39");
    QTest::newRow("the last device") << 100 << 100 << qint64(9000) << QString::fromUtf8("剩余时间：约 0:00");
}

// As the command line's progress line: the time left at the rate so far.
void TestWindowDesktop::progressSaysTimeLeft()
{
    QFETCH(int, done);
    QFETCH(int, count);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, left);
    BatchProgress progress;
    progress.devicesDone = done;
    progress.deviceCount = count;
    progress.picturesWritten = done * 11;
    progress.elapsedMs = elapsedMs;
    const QStringList lines = batchProgressText(progress).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(1), QString::fromUtf8("设备：%1 / %2").arg(done).arg(count));
    QCOMPARE(lines.at(3), left);
}

// The menu bar sits above the form, which keeps its geometry: the window is taller by the bar.
// Its entries carry the keys, and the help says what the program is and where its record lives.
void TestWindowDesktop::menuBarAboveTheForm()
{
    WindowDriver d;
    QMenuBar *bar = d.window.menuBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(d.window.centralWidget()->y(), bar->height());
    QCOMPARE(d.window.height(), 726 + bar->height());
    QCOMPARE(d.window.centralWidget()->height(), 726);
    const QList<QPair<const char *, QKeySequence>> keys = {{"action_save_list", QKeySequence::Save},
                                                           {"action_print", QKeySequence::Print},
                                                           {"action_quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                                                           {"action_shortcuts", QKeySequence(Qt::Key_F1)},
                                                           {"action_picture_folder", QKeySequence()},
                                                           {"action_open_pictures", QKeySequence()},
                                                           {"action_restore", QKeySequence()},
                                                           {"action_about", QKeySequence()}};
    for (const auto &entry : keys) {
        auto *action = d.window.findChild<QAction *>(QLatin1String(entry.first));
        QVERIFY2(action, entry.first);
        QCOMPARE(action->shortcut(), entry.second);
    }
    ModalAnswerer answers;
    d.window.findChild<QAction *>(QStringLiteral("action_about"))->trigger();
    QCOMPARE(answers.messageTexts.size(), 1);
    const QString about = answers.messageTexts.first();
    QVERIFY2(about.contains(QStringLiteral(ZENTAVO_VERSION)) && about.contains(QStringLiteral("MIT"))
                 && about.contains(d.tuning().registry) && about.contains(d.window.settingsFile()),
             qPrintable(about));
    // Ctrl+Q closes the window.
    QVERIFY(activate(d.window));
    QTest::keyClick(d.spin("spin_devs"), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!d.window.isVisible());
}

class FolderOpener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// The summary's link opens the folder it names in the desktop's file manager.
void TestWindowDesktop::summaryLinkOpensTheFolder()
{
    FolderOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    WindowDriver d;
    d.setWorkedExample();
    ModalAnswerer answers;
    d.clickStart();
    auto *line = qobject_cast<SummaryLine *>(summary(d));
    QVERIFY(line);
    QVERIFY2(line->text().contains(QStringLiteral("<a href=")), qPrintable(line->text()));
    emit line->linkActivated(QUrl::fromLocalFile(line->linkedFolder()).toString());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(d.root.path() + QString::fromUtf8("/二维码"))});
}

QTEST_MAIN(TestWindowDesktop)
#include "tst_windowdesktop.moc"
