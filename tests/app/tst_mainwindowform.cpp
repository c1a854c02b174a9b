// The main window's form on a plain window: widget tree, presets, ranges, texts, geometry,
// label canvases and slot binding.

#include "app/mainwindowui.h"
#include "labels/fittinglabel.h"
#include "pictures/qrdecode.h"
#include "labels/qrwidget.h"
#include "tests/support/textglyphs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QScreen>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest>

// A window with the same slot names as the program's window, counting how often each runs.
class SlotCountingWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The key is the widget's object name without the "on_" prefix and the signal suffix.
    // operator[] creates a missing entry as 0 before the increment, so an empty map means that no
    // slot has run at all; buildingRunsNoSlot() relies on that.
    QMap<QString, int> calls;

private slots:
    // Slot names follow Qt's on_<object name>_<signal> pattern, and binding by name works only
    // while both parts match a child widget and one of its signals. Renaming a slot here, or a
    // widget in the form, leaves the counter at 0.
    void on_btn_start_clicked() { ++calls["btn_start"]; }
    void on_btn_save_clicked() { ++calls["btn_save"]; }
    void on_btn_clean_clicked() { ++calls["btn_clean"]; }
    // The argument types belong to the match as well: the slot has to take what
    // textChanged(QString) delivers, or binding by name finds no signal for it. The text itself is
    // not needed, only the fact of the call.
    void on_edit_name_textChanged(const QString &) { ++calls["edit_name"]; }
    void on_check_velmar_use_toggled(bool) { ++calls["check_velmar_use"]; }
    void on_btn_font_clicked() { ++calls["btn_font"]; }
    void on_check_auto_size_toggled(bool) { ++calls["check_auto_size"]; }
};

namespace {

// A window with its form built, and the form kept for the checks.
struct Form
{
    // Declared before ui, so it is destroyed after it. The widgets that ui points at are
    // descendants of this window and are deleted with it, which means no pointer taken from ui may
    // outlive the Form.
    QMainWindow window;
    MainWindowUi ui;
    // Builds the form but does not show the window. Tests that depend on layout or painting call
    // show() and wait for exposure themselves; the others read properties straight from the hidden
    // widgets.
    Form() { ui.setupUi(&window); }
};

// Turns an object name into the pointer stored in the field of the same name, so that a data row
// can address a field through a string. The table is built anew on each call because the pointers
// belong to the ui passed in. A widget added to the form needs an entry here and a row in
// widgetTree_data() to be covered.
QObject *fieldNamed(MainWindowUi &ui, const QString &name)
{
    const QList<QPair<QString, QObject *>> fields = {
        {"centralWidget", ui.centralWidget},
        {"verticalLayout", ui.verticalLayout},
        {"splitter_3", ui.splitter_3},
        {"splitter_2", ui.splitter_2},
        {"group_set", ui.group_set},
        {"combo_url", ui.combo_url},
        {"label", ui.label},
        {"spin_start_value", ui.spin_start_value},
        {"label_2", ui.label_2},
        {"spin_be", ui.spin_be},
        {"label_3", ui.label_3},
        {"combo_pin", ui.combo_pin},
        {"label_4", ui.label_4},
        {"spin_endpoints", ui.spin_endpoints},
        {"label_5", ui.label_5},
        {"spin_devs", ui.spin_devs},
        {"label_6", ui.label_6},
        {"check_dec", ui.check_dec},
        {"check_num", ui.check_num},
        {"check_vmkj", ui.check_vmkj},
        {"combo_vmk", ui.combo_vmk},
        {"edit_name", ui.edit_name},
        {"label_7", ui.label_7},
        {"check_save_qr", ui.check_save_qr},
        {"check_velmar_use", ui.check_velmar_use},
        {"btn_font", ui.btn_font},
        {"check_auto_size", ui.check_auto_size},
        {"check_ff_data", ui.check_ff_data},
        {"check_ff_qr", ui.check_ff_qr},
        {"group_gen", ui.group_gen},
        {"btn_start", ui.btn_start},
        {"btn_save", ui.btn_save},
        {"btn_clean", ui.btn_clean},
        {"splitter", ui.splitter},
        {"group_print", ui.group_print},
        {"widget_print", ui.widget_print},
        {"widget_qr", ui.widget_qr},
        {"line_4", ui.line_4},
        {"line_5", ui.line_5},
        {"line_6", ui.line_6},
        {"line_7", ui.line_7},
        {"line_8", ui.line_8},
        {"line_9", ui.line_9},
        {"label_num", ui.label_num},
        {"label_name", ui.label_name},
        {"label_phyid", ui.label_phyid},
        {"widget_print_2", ui.widget_print_2},
        {"widget_qr_2", ui.widget_qr_2},
        {"label_phyid_2", ui.label_phyid_2},
        {"textBrowser", ui.textBrowser},
    };
    for (const auto &field : fields) {
        if (field.first == name)
            return field.second;
    }
    // An unknown name gives null, which widgetTree() reports as a failure before it uses the
    // pointer.
    return nullptr;
}

// QUrl normalises a host to lower case and gives an empty string when it finds none, so the result
// can differ in case from the text of the preset. urlPresetHosts() lowers its own cut-out host
// before comparing the two.
QString hostOf(const QString &url)
{
    return QUrl(url).host();
}

} // namespace

// QtTest runs each private slot as a test, and one with a matching _data slot once for every row
// of that slot. Each run builds its own window, so text typed or sizes changed in one row cannot
// reach the next. Helpers must stay out of the private slots section, or they would be run as
// tests too.
class TestMainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void widgetTree_data();
    void widgetTree();
    void windowObjectName_data();
    void windowObjectName();
    void windowProperties();

    void spinBoxPresets_data();
    void spinBoxPresets();
    void spinBoxTyping_data();
    void spinBoxTyping();
    void comboPresets_data();
    void comboPresets();
    void comboAcceptsTypedText_data();
    void comboAcceptsTypedText();
    void urlPresetHosts();
    void checkStates_data();
    void checkStates();
    void texts_data();
    void texts();

    void geometry_data();
    void geometry();
    void boxSizesSurviveResizing_data();
    void boxSizesSurviveResizing();
    void labelFonts_data();
    void labelFonts();
    void frameLines();
    void canvasGrabs_data();
    void canvasGrabs();
    void textsHaveGlyphs();
    void formTextsFitTheirBoxes_data();
    void formTextsFitTheirBoxes();

    void buildingRunsNoSlot();
};

void TestMainWindowForm::widgetTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");

    // Object name, exact class and parent's object name. The top parent is "MainWindow" because
    // the window in Form starts without a name and setupUi() then gives it that one; see
    // windowObjectName_data().
    const char *rows[][3] = {
        {"centralWidget", "QWidget", "MainWindow"},
        {"verticalLayout", "QVBoxLayout", "centralWidget"},
        {"splitter_3", "QSplitter", "centralWidget"},
        {"splitter_2", "QSplitter", "splitter_3"},
        {"group_set", "QGroupBox", "splitter_2"},
        {"combo_url", "QComboBox", "group_set"},
        {"label", "QLabel", "group_set"},
        {"spin_start_value", "QSpinBox", "group_set"},
        {"label_2", "QLabel", "group_set"},
        {"spin_be", "QSpinBox", "group_set"},
        {"label_3", "QLabel", "group_set"},
        {"combo_pin", "QComboBox", "group_set"},
        {"label_4", "QLabel", "group_set"},
        {"spin_endpoints", "QSpinBox", "group_set"},
        {"label_5", "QLabel", "group_set"},
        {"spin_devs", "QSpinBox", "group_set"},
        {"label_6", "QLabel", "group_set"},
        {"check_dec", "QCheckBox", "group_set"},
        {"check_num", "QCheckBox", "group_set"},
        {"check_vmkj", "QCheckBox", "group_set"},
        {"combo_vmk", "QComboBox", "group_set"},
        {"edit_name", "QLineEdit", "group_set"},
        {"label_7", "QLabel", "group_set"},
        {"check_save_qr", "QCheckBox", "group_set"},
        {"check_velmar_use", "QCheckBox", "group_set"},
        {"btn_font", "QPushButton", "group_set"},
        {"check_auto_size", "QCheckBox", "group_set"},
        {"check_ff_data", "QCheckBox", "group_set"},
        {"check_ff_qr", "QCheckBox", "group_set"},
        {"group_gen", "QGroupBox", "splitter_2"},
        {"btn_start", "QPushButton", "group_gen"},
        {"btn_save", "QPushButton", "group_gen"},
        {"btn_clean", "QPushButton", "group_gen"},
        {"splitter", "QSplitter", "splitter_3"},
        {"group_print", "QGroupBox", "splitter"},
        {"widget_print", "QWidget", "group_print"},
        {"widget_qr", "QRWidget", "widget_print"},
        {"line_4", "QFrame", "widget_print"},
        {"line_5", "QFrame", "widget_print"},
        {"line_6", "QFrame", "widget_print"},
        {"line_7", "QFrame", "widget_print"},
        {"line_8", "QFrame", "widget_print"},
        {"line_9", "QFrame", "widget_print"},
        {"label_num", "QLabel", "widget_print"},
        {"label_name", "QLabel", "widget_print"},
        {"label_phyid", "QLabel", "widget_print"},
        {"widget_print_2", "QWidget", "group_print"},
        {"widget_qr_2", "QRWidget", "widget_print_2"},
        {"label_phyid_2", "QLabel", "widget_print_2"},
        {"textBrowser", "QPlainTextEdit", "splitter"},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << row[0] << row[1] << row[2];
}

// Every field points at the widget of its own object name, of the right class and parent;
// the window's slots and the other handlers find the widgets by these names.
void TestMainWindowForm::widgetTree()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);

    Form form;
    QObject *field = fieldNamed(form.ui, name);
    QVERIFY(field);
    QCOMPARE(field->objectName(), name);
    // className() reports the object's own class and not a base class, so a subclass with its own
    // Q_OBJECT put in place of a plain QLabel would fail here, even though findChild<QLabel *>()
    // would still find it.
    QCOMPARE(QString::fromLatin1(field->metaObject()->className()), className);
    QVERIFY(field->parent());
    QCOMPARE(field->parent()->objectName(), parentName);
    // findChild() returns the first match at any depth, so a second object with the same name
    // could hide behind it. The count of 1 on the next check rules out such duplicates, which
    // would make lookups and slot binding by name ambiguous.
    QCOMPARE(form.window.findChild<QObject *>(name), field);
    QCOMPARE(form.window.findChildren<QObject *>(name).size(), 1);
}

// The form names only a window that has no name yet: an empty name becomes "MainWindow", while
// "labelWindow" stays as it is.
void TestMainWindowForm::windowObjectName_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("unnamed window") << QString() << QStringLiteral("MainWindow");
    QTest::newRow("named window") << QStringLiteral("labelWindow") << QStringLiteral("labelWindow");
}

void TestMainWindowForm::windowObjectName()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    QMainWindow window;
    window.setObjectName(before);
    MainWindowUi ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), after);
}

// Checks the window before it is shown, so the size is the one that setupUi() sets and not one the
// layout or a window manager has adjusted.
void TestMainWindowForm::windowProperties()
{
    Form form;
    QCOMPARE(form.window.size(), QSize(1181, 726));
    QCOMPARE(form.window.font().pointSize(), 12);
    QCOMPARE(form.window.windowTitle(), QStringLiteral("ZentavoV0.38"));
    QCOMPARE(form.window.centralWidget(), form.ui.centralWidget);
    // Searched for with findChildren() because QMainWindow::menuBar() and statusBar() create an
    // empty bar when there is none; asking through them would produce the very widgets whose
    // absence is checked.
    QVERIFY(form.window.findChildren<QMenuBar *>().isEmpty());
    QVERIFY(form.window.findChildren<QToolBar *>().isEmpty());
    QVERIFY(form.window.findChildren<QStatusBar *>().isEmpty());
    QVERIFY(form.window.windowIcon().isNull());

    QCOMPARE(form.ui.verticalLayout->spacing(), 6);
    QCOMPARE(form.ui.verticalLayout->contentsMargins(), QMargins(11, 11, 11, 11));
    // The layout holds nothing but the outer splitter, and the rest of the arrangement comes from
    // nesting: splitter_3 places two columns side by side, splitter_2 stacks settings over
    // operations in the first, and splitter stacks the label box over the text list in the second.
    // The widget() indexes checked below fix that order.
    QCOMPARE(form.ui.verticalLayout->count(), 1);
    QCOMPARE(form.ui.verticalLayout->itemAt(0)->widget(), form.ui.splitter_3);
    QCOMPARE(form.ui.splitter_3->orientation(), Qt::Horizontal);
    QCOMPARE(form.ui.splitter_2->orientation(), Qt::Vertical);
    QCOMPARE(form.ui.splitter->orientation(), Qt::Vertical);
    QCOMPARE(form.ui.splitter_3->widget(0), form.ui.splitter_2);
    QCOMPARE(form.ui.splitter_3->widget(1), form.ui.splitter);
    QCOMPARE(form.ui.splitter_2->widget(0), form.ui.group_set);
    QCOMPARE(form.ui.splitter_2->widget(1), form.ui.group_gen);
    QCOMPARE(form.ui.splitter->widget(0), form.ui.group_print);
    QCOMPARE(form.ui.splitter->widget(1), form.ui.textBrowser);
    QVERIFY(form.ui.textBrowser->toPlainText().isEmpty());
}

// The minimum is 0 and the step 1 in all four boxes, so both are checked in the test itself and
// the rows carry only what differs.
void TestMainWindowForm::spinBoxPresets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::newRow("start value") << "spin_start_value" << 99999999 << 13000001;
    QTest::newRow("identification code") << "spin_be" << 255 << 5;
    QTest::newRow("ports") << "spin_endpoints" << 255 << 10;
    QTest::newRow("devices") << "spin_devs" << 99999999 << 1;
}

void TestMainWindowForm::spinBoxPresets()
{
    QFETCH(QString, name);
    QFETCH(int, maximum);
    QFETCH(int, value);

    Form form;
    auto *spin = form.window.findChild<QSpinBox *>(name);
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), 0);
    QCOMPARE(spin->maximum(), maximum);
    QCOMPARE(spin->singleStep(), 1);
    QCOMPARE(spin->value(), value);
}

// Expected values follow from how QSpinBox validates each keystroke: a key that would make the
// text invalid for the range is dropped and the digits before it stay. Nothing is clamped to the
// maximum, so "999999999" gives 99999999 only because its first eight digits happen to equal it,
// while "123456789" gives 12345678.
void TestMainWindowForm::spinBoxTyping_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("start value: zero") << "spin_start_value"
                                       << "0" << 0;
    QTest::newRow("start value: maximum") << "spin_start_value"
                                          << "99999999" << 99999999;
    QTest::newRow("start value: ninth digit refused") << "spin_start_value"
                                                      << "999999999" << 99999999;
    // With a minimum of 0 the minus sign can begin no valid number, so that key is dropped and the
    // 7 after it is taken alone.
    QTest::newRow("start value: no sign") << "spin_start_value"
                                          << "-7" << 7;
    QTest::newRow("devices: maximum") << "spin_devs"
                                      << "99999999" << 99999999;
    QTest::newRow("devices: ninth digit refused") << "spin_devs"
                                                  << "123456789" << 12345678;
    QTest::newRow("identification code: maximum") << "spin_be"
                                                  << "255" << 255;
    // Traced key by key: "2" and "25" lie within 0 to 255, the "6" would make 256 and is refused,
    // so 25 remains. The ports row works the same way: "300" stops at 30.
    QTest::newRow("identification code: above a byte") << "spin_be"
                                                       << "256" << 25;
    QTest::newRow("identification code: zero") << "spin_be"
                                               << "0" << 0;
    QTest::newRow("ports: maximum") << "spin_endpoints"
                                    << "255" << 255;
    QTest::newRow("ports: above a byte") << "spin_endpoints"
                                         << "300" << 30;
}

// What the operator types is kept only while it stays within the range.
void TestMainWindowForm::spinBoxTyping()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(int, value);

    Form form;
    auto *spin = form.window.findChild<QSpinBox *>(name);
    QVERIFY(spin);
    // Selecting the preset makes the first key replace it. Otherwise the typed digits would join
    // the old ones, such as the 5 that spin_be starts with, and the results in the rows would not
    // hold.
    spin->selectAll();
    // Key events are sent directly to the widget, so the window need not be shown. A spin box
    // updates its value with every key by default, which is why value() can be read without Enter
    // or a change of focus.
    QTest::keyClicks(spin, typed);
    QCOMPARE(spin->value(), value);
}

// An empty firstItems list means that only the count and the selection are checked. The url row
// uses that, and urlPresetHosts() looks at its item texts instead.
void TestMainWindowForm::comboPresets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("firstItems");
    QTest::newRow("separator") << "combo_pin" << 2 << QStringList{"/", ":"};
    QTest::newRow("vendor code") << "combo_vmk" << 2 << QStringList{"WKLB", "QMTR"};
    // The hosts of the URL presets are settings; their schemes and paths are fixed.
    QTest::newRow("url") << "combo_url" << 6 << QStringList();
}

void TestMainWindowForm::comboPresets()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(QStringList, firstItems);

    Form form;
    auto *combo = form.window.findChild<QComboBox *>(name);
    QVERIFY(combo);
    // Must hold before the last check of this test: lineEdit() returns null for a combo box that
    // is not editable, and QVERIFY leaves the function on failure, so the null is not reached.
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->count(), count);
    // Runs over the expected items and not over the combo box, so a row with no expected items
    // passes through without a comparison.
    for (int i = 0; i < firstItems.size(); ++i)
        QCOMPARE(combo->itemText(i), firstItems.at(i));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->currentText(), combo->itemText(0));
    QCOMPARE(combo->lineEdit()->text(), combo->itemText(0));
}

void TestMainWindowForm::comboAcceptsTypedText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::newRow("url") << "combo_url"
                         << "https://labels.example/p/";
    QTest::newRow("separator") << "combo_pin"
                               << "#";
    QTest::newRow("vendor code") << "combo_vmk"
                                 << "ABCD";
}

void TestMainWindowForm::comboAcceptsTypedText()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);

    Form form;
    auto *combo = form.window.findChild<QComboBox *>(name);
    QVERIFY(combo);
    // Empties only the edit field; the presets stay in the list. Without this the keys would be
    // added to the preset text that is already there.
    combo->clearEditText();
    QTest::keyClicks(combo, typed);
    QCOMPARE(combo->currentText(), typed);
}

// The URL presets: fixed schemes and paths around five distinct hosts, the two tower
// presets sharing one host and ending in the vendor codes of the vendor box, in its order.
void TestMainWindowForm::urlPresetHosts()
{
    Form form;
    QComboBox *urls = form.ui.combo_url;
    // The table below has six entries and is read with the index of the combo box item. Stopping
    // here on any other count keeps the loop from reading past the end of the table.
    QCOMPARE(urls->count(), 6);

    // Entry i describes preset i, so the order matters. Entries 4 and 5 end in the two vendor
    // codes, which the last loop compares with the vendor box.
    const struct
    {
        const char *scheme;
        const char *pathAndQuery;
    } fixed[] = {
        {"http", "/rx5200/"},
        {"http", "/"},
        {"https", "/rx5200/"},
        {"https", "/rx5000/"},
        {"http", "/qr_code.htm?NY01WKLB"},
        {"http", "/qr_code.htm?NY01QMTR"},
    };
    QStringList hosts;
    for (int i = 0; i < urls->count(); ++i) {
        const QString item = urls->itemText(i);
        const QString prefix = QString::fromLatin1(fixed[i].scheme) + QStringLiteral("://");
        QVERIFY2(item.startsWith(prefix), qPrintable(item));
        QVERIFY2(item.endsWith(QLatin1String(fixed[i].pathAndQuery)), qPrintable(item));
        const QString host = item.mid(prefix.size(), item.size() - prefix.size() - int(qstrlen(fixed[i].pathAndQuery)));
        // A slash would mean that extra path text sits between the host and the expected ending,
        // and a colon that a port was given. Either way the piece would not be a bare host.
        QVERIFY2(!host.isEmpty() && !host.contains('/') && !host.contains(':'), qPrintable(item));
        QCOMPARE(hostOf(item), host.toLower());
        hosts << host;
    }
    // The preset at index 3 is the one whose host is a single name without a dot. Index 5 is not
    // in the list below because it has to equal index 4, which is.
    QVERIFY(!hosts.at(3).contains('.'));
    for (int i : {0, 1, 2, 4})
        QVERIFY2(hosts.at(i).contains('.'), qPrintable(hosts.at(i)));
    QCOMPARE(hosts.at(4), hosts.at(5));
    // removeDuplicates() changes the list in place and returns how many entries it removed, so it
    // works on a copy and the size is read afterwards. Six presets with one shared host leave
    // five.
    QStringList distinct = hosts;
    distinct.removeDuplicates();
    QCOMPARE(distinct.size(), 5);

    // Vendor item 0 pairs with preset 4 and item 1 with preset 5. A third vendor code without a
    // URL preset of its own would fail here, since itemText(6) would be an empty string.
    for (int i = 0; i < form.ui.combo_vmk->count(); ++i)
        QVERIFY(urls->itemText(4 + i).endsWith(form.ui.combo_vmk->itemText(i)));
}

// Only check_vmkj starts unchecked. These are the form's own states, before any window class has
// acted on them.
void TestMainWindowForm::checkStates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checked");
    QTest::newRow("check_dec") << "check_dec" << true;
    QTest::newRow("check_num") << "check_num" << true;
    QTest::newRow("check_vmkj") << "check_vmkj" << false;
    QTest::newRow("check_save_qr") << "check_save_qr" << true;
    QTest::newRow("check_velmar_use") << "check_velmar_use" << true;
    QTest::newRow("check_auto_size") << "check_auto_size" << true;
    QTest::newRow("check_ff_data") << "check_ff_data" << true;
    QTest::newRow("check_ff_qr") << "check_ff_qr" << true;
}

void TestMainWindowForm::checkStates()
{
    QFETCH(QString, name);
    QFETCH(bool, checked);

    Form form;
    auto *box = form.window.findChild<QCheckBox *>(name);
    QVERIFY(box);
    QVERIFY(box->isCheckable());
    QCOMPARE(box->isChecked(), checked);
}

void TestMainWindowForm::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // The number appears twice in different shapes: the framed label puts a caption in front of
    // it, the borderless one shows the digits alone. The texts are the untranslated ones, as this
    // test installs no translator.
    const char *rows[][2] = {
        {"group_set", "设置"},
        {"label", "域名:"},
        {"label_2", "开始值:"},
        {"label_3", "设备识别码:"},
        {"label_4", "隔离符号:"},
        {"label_5", "端口数量:"},
        {"label_6", "设备数量:"},
        {"check_dec", "是否需要十进制"},
        {"check_num", "是否需要端口号"},
        {"check_vmkj", "铁塔二维码"},
        {"edit_name", "Norvane"},
        {"label_7", "公司名:"},
        {"check_save_qr", "是否保存二维码图片"},
        {"check_velmar_use", "无边框二维码"},
        {"btn_font", "更换编号字体"},
        {"check_auto_size", "编号大小自适应"},
        {"check_ff_data", "是否增加FF数据"},
        {"check_ff_qr", "FF二维码是否带FF"},
        {"group_gen", "操作"},
        {"btn_start", "开始生成"},
        {"btn_save", "保存"},
        {"btn_clean", "清空"},
        {"group_print", "二维码图片"},
        {"label_num", "16"},
        {"label_name", "Norvane"},
        {"label_phyid", "编号:1300146501"},
        {"label_phyid_2", "1300146501"},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << row[0] << QString::fromUtf8(row[1]);
}

void TestMainWindowForm::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    Form form;
    QObject *widget = form.window.findChild<QObject *>(name);
    QVERIFY(widget);
    // A QGroupBox keeps its caption in "title" and has no "text" property. Reading a property that
    // does not exist gives an invalid QVariant, whose string is empty, so the wrong name would
    // show up as a missing text.
    const char *property = qobject_cast<QGroupBox *>(widget) ? "title" : "text";
    QCOMPARE(widget->property(property).toString(), text);
}

void TestMainWindowForm::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");

    // Each rectangle is x, y, width, height relative to the widget's parent, not to the window.
    // The two canvases both start at (10, 30) in group_print and so lie over each other; their
    // children are measured from the canvas.
    const struct
    {
        const char *name;
        QRect rect;
    } rows[] = {
        {"combo_url", {20, 60, 341, 31}},
        {"label", {20, 30, 51, 31}},
        {"spin_start_value", {110, 110, 101, 31}},
        {"label_2", {20, 110, 61, 31}},
        {"spin_be", {110, 160, 51, 31}},
        {"label_3", {20, 160, 91, 31}},
        {"combo_pin", {110, 260, 41, 31}},
        {"label_4", {20, 260, 71, 31}},
        {"spin_endpoints", {110, 210, 51, 31}},
        {"label_5", {20, 210, 81, 31}},
        {"spin_devs", {110, 310, 101, 31}},
        {"label_6", {20, 310, 81, 31}},
        {"check_dec", {170, 260, 141, 31}},
        {"check_num", {170, 210, 141, 31}},
        {"check_vmkj", {230, 110, 121, 31}},
        {"combo_vmk", {230, 140, 101, 31}},
        {"edit_name", {110, 370, 231, 31}},
        {"label_7", {20, 370, 81, 31}},
        {"check_save_qr", {20, 420, 181, 31}},
        {"check_velmar_use", {200, 420, 121, 31}},
        {"btn_font", {220, 310, 141, 31}},
        {"check_auto_size", {230, 170, 141, 31}},
        {"check_ff_data", {20, 460, 181, 31}},
        {"check_ff_qr", {200, 460, 151, 31}},
        {"btn_start", {40, 30, 151, 41}},
        {"btn_save", {40, 80, 151, 41}},
        {"btn_clean", {210, 30, 151, 41}},
        {"widget_print", {10, 30, 631, 401}},
        {"widget_qr", {330, 20, 280, 280}},
        {"line_4", {9, 0, 612, 20}},
        {"line_5", {0, 10, 21, 381}},
        {"line_6", {10, 380, 611, 20}},
        {"line_7", {610, 10, 21, 381}},
        {"line_8", {10, 300, 611, 20}},
        {"line_9", {306, 10, 21, 381}},
        {"label_num", {20, 20, 280, 280}},
        {"label_name", {20, 320, 281, 61}},
        {"label_phyid", {330, 320, 281, 61}},
        {"widget_print_2", {10, 30, 301, 351}},
        {"widget_qr_2", {10, 10, 280, 280}},
        {"label_phyid_2", {10, 290, 281, 51}},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.name << row.rect;
}

// Placed children keep their places once the window is laid out and shown.
void TestMainWindowForm::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);

    Form form;
    form.window.show();
    // Showing the window activates the layout and the splitters. Comparing only after that proves
    // that these children are not moved or resized by it.
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    auto *widget = form.window.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
}

// An empty columnSizes leaves the splitter as the form set it. In the 600 pixel row the boxes
// cannot all fit, as the two columns alone need 380 + 778 = 1158 pixels, so it passes only if the
// minimum sizes win over the requested size. The dragged rows ask for 50 and for 350 pixels, each
// too narrow for its column.
void TestMainWindowForm::boxSizesSurviveResizing_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QList<int>>("columnSizes");
    QTest::newRow("preset size") << QSize(1181, 726) << QList<int>();
    QTest::newRow("wide and tall") << QSize(1900, 1100) << QList<int>();
    QTest::newRow("small") << QSize(600, 400) << QList<int>();
    QTest::newRow("settings column dragged narrow") << QSize(1400, 800) << QList<int>{50, 1300};
    QTest::newRow("settings column dragged wide") << QSize(1400, 800) << QList<int>{1000, 350};
}

void TestMainWindowForm::boxSizesSurviveResizing()
{
    QFETCH(QSize, windowSize);
    QFETCH(QList<int>, columnSizes);

    Form form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    // The resize comes before setSizes(), because a later resize would share out the width again
    // and undo the simulated drag. processEvents() then delivers the pending layout events, so
    // that the sizes read below are settled.
    form.window.resize(windowSize);
    if (!columnSizes.isEmpty())
        form.ui.splitter_3->setSizes(columnSizes);
    QCoreApplication::processEvents();

    // The settings box is held at exactly 380 pixels wide, whatever its column gets. The other
    // limits are lower bounds: those boxes may grow but must not become smaller than their
    // contents need.
    QCOMPARE(form.ui.group_set->width(), 380);
    QVERIFY(form.ui.group_set->height() >= 560);
    QVERIFY(form.ui.group_gen->height() >= 91);
    QVERIFY(form.ui.group_print->width() >= 778);
    QVERIFY(form.ui.group_print->height() >= 462);
}

void TestMainWindowForm::labelFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("port number") << "label_num"
                                 << "Arial" << 180;
    QTest::newRow("company name") << "label_name"
                                  << "Inziu Iosevka SC" << 28;
    QTest::newRow("framed number") << "label_phyid" << QString::fromUtf8("幼圆") << 28;
    QTest::newRow("borderless number") << "label_phyid_2" << QString::fromUtf8("幼圆") << 40;
}

void TestMainWindowForm::labelFonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pointSize);

    Form form;
    auto *label = form.window.findChild<QLabel *>(name);
    QVERIFY(label);
    // QFont::family() gives the family that was asked for, not the one the system found for it.
    // The check therefore holds on a machine without these fonts; textsHaveGlyphs() covers what is
    // really drawn.
    QCOMPARE(label->font().family(), family);
    QCOMPARE(label->font().pointSize(), pointSize);
    QCOMPARE(label->font().weight(), int(QFont::Normal));
    QVERIFY(!label->font().bold());
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(label->frameShape(), QFrame::NoFrame);
    QVERIFY(!label->wordWrap());
    // The form leaves scaling off, while the start state of the full main window has it on for
    // both number labels. Turning it on in the form would blur which of the two decides.
    QVERIFY(!label->hasScaledContents());

    QCOMPARE(form.ui.group_print->font().weight(), int(QFont::Normal));
    QCOMPARE(form.ui.group_print->font().pointSize(), 12);
}

void TestMainWindowForm::frameLines()
{
    Form form;
    // Pairs each line with its direction. Three run across and three run down, and together they
    // draw the outer border, the rule above the name and number, and the divider between the two
    // columns.
    const QList<QPair<QFrame *, QFrame::Shape>> lines = {
        {form.ui.line_4, QFrame::HLine}, {form.ui.line_5, QFrame::VLine}, {form.ui.line_6, QFrame::HLine},
        {form.ui.line_7, QFrame::VLine}, {form.ui.line_8, QFrame::HLine}, {form.ui.line_9, QFrame::VLine},
    };
    for (const auto &line : lines) {
        QCOMPARE(line.first->frameShape(), line.second);
        QCOMPARE(line.first->frameShadow(), QFrame::Plain);
        QCOMPARE(line.first->lineWidth(), 2);
        QCOMPARE(line.first->midLineWidth(), 0);
        // A style sheet set on a parent also applies to its children, and the canvas has a white
        // background. The alpha of 0 cancels that for the lines; otherwise each would fill its
        // whole frame, about 20 pixels thick, with white and cover what lies under it.
        QCOMPARE(line.first->styleSheet(), QStringLiteral("background-color: rgba(255, 255, 255, 0);"));
    }
    for (QWidget *canvas : {form.ui.widget_print, form.ui.widget_print_2}) {
        QVERIFY(canvas->isEnabled());
        QCOMPARE(canvas->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
    }
}

// The dark points follow from the line rectangles in geometry_data(). Horizontal lines start at y
// 0, 300 and 380, and offset 9 gives 9, 309 and 389; the second pixel row is sampled at 10 and
// 310. Vertical lines start at x 0, 306 and 610, and offset 10 gives 10, 316 and 620. The white
// points (160, 305) and (160, 315) sit on either side of the middle line, so a thicker line would
// be noticed.
void TestMainWindowForm::canvasGrabs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QPoint>>("whitePoints");
    QTest::addColumn<QList<QPoint>>("darkPoints");

    // Framed label: the lines run through the middles of their frames (2 pixels, at offset 9
    // of a 20 or 21 pixel frame); the cells between them are white.
    QTest::newRow("framed label") << "widget_print" << QSize(631, 401)
                                  << QList<QPoint>{{3, 3}, {627, 397}, {160, 305}, {160, 315}, {300, 200}}
                                  << QList<QPoint>{{160, 9},   {160, 10}, {160, 309}, {160, 310},
                                                   {160, 389}, {10, 200}, {316, 200}, {620, 200}};
    // Borderless label: white all round, no lines.
    QTest::newRow("borderless label") << "widget_print_2" << QSize(301, 351)
                                      << QList<QPoint>{{3, 3}, {297, 3}, {3, 347}, {297, 347}, {150, 5}, {5, 200}}
                                      << QList<QPoint>();
}

// The canvases are the exported label pictures: their size, white ground, lines and QR symbol.
void TestMainWindowForm::canvasGrabs()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QList<QPoint>, whitePoints);
    QFETCH(QList<QPoint>, darkPoints);

    Form form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    auto *canvas = form.window.findChild<QWidget *>(name);
    QVERIFY(canvas);

    // grab() renders the canvas with its children into a pixmap of its own, so it does not matter
    // that the other canvas lies over the same place.
    const QPixmap picture = canvas->grab();
    // The sample points are in device pixels. At a ratio of 2 the framed picture would measure
    // 1262 by 802 and every point would fall somewhere else, so this is checked before size and
    // colours.
    QCOMPARE(picture.devicePixelRatio(), 1.0);
    QCOMPARE(picture.size(), size);
    const QImage image = picture.toImage();
    for (const QPoint &p : whitePoints)
        QVERIFY2(image.pixelColor(p) == QColor(Qt::white),
                 qPrintable(QStringLiteral("(%1, %2) not white").arg(p.x()).arg(p.y())));
    // Dark means a grey value under 64 rather than pure black, so the palette's exact line colour
    // does not matter. The white check above is exact.
    for (const QPoint &p : darkPoints)
        QVERIFY2(qGray(image.pixel(p)) < 64, qPrintable(QStringLiteral("(%1, %2) not dark").arg(p.x()).arg(p.y())));

    // Decoding the whole canvas, not just the QR widget, shows that the lines and texts around the
    // symbol do not stop it from being read. Both canvases carry the same start text until
    // something else is set.
    const QrReading reading = decodeQr(image);
    QVERIFY(reading.found);
    QCOMPARE(reading.bytes, QByteArray("Hello QR Code"));
}

// Every text of the form is drawn with real glyphs (no empty boxes), whether its font family
// is installed or resolved by substitution.
void TestMainWindowForm::textsHaveGlyphs()
{
    Form form;
    QStringList checked;
    // The search goes through all levels, so it also reaches the line edits inside the spin boxes
    // and combo boxes. Their current texts are checked through these, although neither class has a
    // branch below.
    const QList<QWidget *> widgets = form.window.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        QString text;
        // QAbstractButton covers push buttons and check boxes in one branch. A widget of another
        // kind leaves the text empty and is skipped.
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            text = group->title();
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            text = edit->text();
        if (text.isEmpty())
            continue;
        // Uses the font of the widget itself, since families differ between the labels: a
        // character may have a glyph in one of them and not in another.
        const QString missing = charactersWithoutGlyph(widget->font(), text);
        QVERIFY2(missing.isEmpty(), qPrintable(widget->objectName() + QStringLiteral(": no glyph for ") + missing));
        checked << widget->objectName();
    }
    // Guards against a loop that passes because it looked at nothing: a label with a font of its
    // own, the company name and an ordinary check box must all have been reached.
    QVERIFY(checked.contains(QStringLiteral("label_phyid")));
    QVERIFY(checked.contains(QStringLiteral("label_name")));
    QVERIFY(checked.contains(QStringLiteral("check_ff_qr")));

    // The company name field takes Chinese names too.
    QCOMPARE(charactersWithoutGlyph(form.ui.label_name->font(), QString::fromUtf8("编号:诺万充电")), QString());
}

namespace {

// The room a text has inside its widget, in pixels, as the widget's style lays the widget out,
// and every text the widget can be asked to show with the form's presets and ranges.
struct TextRoom
{
    // Stays at -1 for a kind of widget that textRoom() does not measure. formTextsFitTheirBoxes()
    // skips negative widths, so 0 still counts as a real, too narrow box.
    int width = -1;
    QStringList texts;
};

// QLineEdit keeps two pixels free on either side of its text, and one for the cursor.
constexpr int lineEditMargins = 2 * 2 + 1;

// Asks the widget's own style where the text goes, through a style option filled in by hand,
// because initStyleOption() is protected in these classes. Whatever changes the text area, such as
// frame, buttons or icon size, has to be copied into the option, or the measured width would
// differ from the painted one.
TextRoom textRoom(QWidget *widget)
{
    TextRoom room;
    QStyle *style = widget->style();
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        room.width = label->contentsRect().width() - 2 * qMax(label->margin(), 0);
        room.texts << label->text();
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        option.iconSize = check->iconSize();
        // The contents rectangle leaves out the tick box and the gap after it, so only the part
        // that the text can use is counted.
        room.width = style->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
        room.texts << check->text();
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.features = QStyleOptionButton::None;
        // Taken off the contents rectangle as well, which makes the measured room narrower and the
        // test for push buttons stricter.
        const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        room.width = style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() - frame;
        room.texts << button->text();
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.frame = spin->hasFrame();
        option.buttonSymbols = spin->buttonSymbols();
        option.subControls = QStyle::SC_All;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        // The edit field is what remains beside the arrow buttons. The text sits in a line edit
        // inside it, so that editor's 5 pixels (2 on each side and 1 for the cursor) come off too;
        // combo boxes are handled alike.
        room.width = style->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin).width()
            - lineEditMargins;
        // The maximum is normally the widest: 99999999 for the start value, against a preset of
        // 13000001. The preset and the minimum are measured too, as digit widths can differ in
        // some fonts.
        for (int value : {spin->minimum(), spin->value(), spin->maximum()})
            room.texts << spin->prefix() + QString::number(value) + spin->suffix();
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        room.width = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width()
            - lineEditMargins;
        // All items count, not just the selected one, because the operator can pick any of them
        // and each must be readable in the closed box.
        for (int i = 0; i < combo->count(); ++i)
            room.texts << combo->itemText(i);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        // A line edit without a frame gives its contents the full width, so the option must then
        // say 0; a width taken from the style would make the room seem smaller.
        option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QMargins margins = edit->textMargins();
        room.width = style->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - margins.left()
            - margins.right() - lineEditMargins;
        room.texts << edit->text();
    }
    return room;
}

} // namespace

// Every text of the settings and operations boxes reads in full inside its widget's box, with
// the font the widget really uses: the largest start number and device count, the presets of
// every list, the longest labels. A label's text also ends clear of the field to its right.
void TestMainWindowForm::formTextsFitTheirBoxes_data()
{
    // The value is the base name of a translation file. An empty one means that none is loaded, so
    // the source texts of the form, which are Chinese, are measured.
    QTest::addColumn<QString>("translation");
    QTest::newRow("Chinese") << QString();
    QTest::newRow("English") << QStringLiteral("zentavo_en");
}

void TestMainWindowForm::formTextsFitTheirBoxes()
{
    QFETCH(QString, translation);
    // The form was drawn for a desktop at 100 % scale, 96 DPI, where 12 points are 16 pixels; its
    // texts must also read in full at 100 DPI (an X server's usual default, and Qt's offscreen one).
    const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    QVERIFY2(dpi == 96 || dpi == 100,
             qPrintable(QStringLiteral("run with QT_FONT_DPI=96 or 100, as CTest does, not %1").arg(dpi)));
    // Has to be installed before the Form is constructed, because setupUi() fetches the texts
    // while it builds the widgets.
    QTranslator translator;
    if (!translation.isEmpty()) {
        QVERIFY(translator.load(translation, QStringLiteral(ZENTAVO_QM_DIR)));
        QCoreApplication::installTranslator(&translator);
    }
    Form form;
    // By now the widgets hold copies of their texts, and a plain QMainWindow does not fetch them
    // again, so they stay English after removal. Other tests expect the Chinese texts and must not
    // find the translator installed. In the Chinese row nothing was installed, and removing it
    // does nothing.
    QCoreApplication::removeTranslator(&translator);
    // Proves that the translation took effect. Without this the English row could measure the
    // Chinese texts a second time and still pass.
    if (!translation.isEmpty())
        QCOMPARE(form.ui.btn_start->text(), QStringLiteral("Generate"));
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));

    QStringList measured;
    // Problems are collected and reported together at the end, so a single run lists all texts
    // that do not fit and not just the first.
    QStringList cut;
    for (QGroupBox *box : {form.ui.group_set, form.ui.group_gen}) {
        // Direct children only: the line edits inside spin boxes and combo boxes would otherwise
        // be measured a second time as widgets of their own, without the presets and ranges of the
        // box around them.
        for (QWidget *widget : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            const TextRoom room = textRoom(widget);
            if (room.width < 0)
                continue;
            const QFontMetrics metrics(widget->font());
            for (const QString &text : room.texts) {
                const int needed = metrics.horizontalAdvance(text);
                if (needed > room.width)
                    cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4 (%5)")
                               .arg(widget->objectName(), text)
                               .arg(needed)
                               .arg(room.width)
                               .arg(QFontInfo(widget->font()).family());
            }
            // Fitting into its own box is not enough for a label, since boxes may overlap. label_3
            // starts at x 20 and is 91 pixels wide, so it reaches 111, while spin_be starts at
            // 110: a text that just fits would touch the field.
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                const int textEnd = label->x() + metrics.horizontalAdvance(label->text());
                for (QWidget *other : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                    const QRect g = other->geometry();
                    // Leaves the widgets that share some height with the label and start further
                    // right. combo_url, for example, meets the last pixel row of "label" at y 60
                    // but starts at the same x of 20, so it is passed over.
                    if (other == label || other->x() <= label->x() || g.bottom() < label->y()
                        || g.top() > label->geometry().bottom())
                        continue;
                    // Demands 3 pixels of clearance. For label_3 in front of spin_be at 110, a
                    // text 87 pixels wide passes (20 + 87 + 3 = 110) and one of 88 does not.
                    if (textEnd + 3 > g.left())
                        cut << QStringLiteral("%1 ends at %2, %3 starts at %4")
                                   .arg(label->objectName())
                                   .arg(textEnd)
                                   .arg(other->objectName())
                                   .arg(g.left());
                }
            }
            measured << widget->objectName();
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // Makes sure that the loop really measured something: one name for each kind of widget that
    // matters here, with both group boxes represented. A widget that fell through textRoom() with
    // width -1 would be missing from the list.
    for (const char *name : {"spin_start_value", "spin_devs", "combo_url", "label_3", "check_ff_qr", "btn_start"})
        QVERIFY2(measured.contains(QLatin1String(name)), name);
}

// Setting every preset runs none of the window's slots; afterwards each slot is bound to
// its widget's signal by name.
void TestMainWindowForm::buildingRunsNoSlot()
{
    SlotCountingWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);
    // Checked before any input. A slot bound too early would already have been called by the
    // presets, for instance by the company name being set or a check box being ticked, and its
    // name would appear in the message.
    QVERIFY2(window.calls.isEmpty(), qPrintable(QStringList(window.calls.keys()).join(' ')));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Each of the seven signals is triggered exactly once: one click for every button, one typed
    // character for the name and one click for each check box, which toggles it a single time.
    for (QPushButton *button : {ui.btn_start, ui.btn_save, ui.btn_clean, ui.btn_font})
        QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(ui.edit_name, Qt::Key_X);
    QTest::mouseClick(ui.check_velmar_use, Qt::LeftButton);
    QTest::mouseClick(ui.check_auto_size, Qt::LeftButton);

    // The count must be exactly 1. A 0 means that the slot was not bound, and a 2 that it was
    // connected twice, for example by name and by an explicit connect(). value() reads without
    // creating an entry, unlike the operator[] used in the slots.
    for (const char *name :
         {"btn_start", "btn_save", "btn_clean", "btn_font", "edit_name", "check_velmar_use", "check_auto_size"})
        QVERIFY2(window.calls.value(name) == 1, name);
}

// Supplies main() with a QApplication, which the widgets need before they can be created. The moc
// file is included at the end because the two Q_OBJECT classes are defined in this source file and
// not in a header, and the generated code needs their full definitions.
QTEST_MAIN(TestMainWindowForm)
#include "tst_mainwindowform.moc"
