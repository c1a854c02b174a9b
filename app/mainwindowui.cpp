#include "app/mainwindowui.h"

#include "app/formfonts.h"
#include "generation/batchcheck.h"
#include "generation/formstart.h"
#include "generation/urlpresets.h"

#include "labels/labelcanvases.h"
#include "labels/labeloptions.h"
#include "generation/uitext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QString>
#include <QStringList>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

void MainWindowUi::setupUi(QMainWindow *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QString::fromUtf8("MainWindow"));
    window->resize(1181, 726);
    QFont windowFont;
    windowFont.setPointSize(12);
    windowFont.setFamily(formFontFamily());
    if (formFontSpacing(window->logicalDpiX()) < 100.0)
        windowFont.setLetterSpacing(QFont::PercentageSpacing, formFontSpacing(window->logicalDpiX()));
    window->setFont(windowFont);
    // The form's start values, which the command line and the tests start from too.
    const BatchSettings start = formstart::batch();
    const LabelOptions startOptions;

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QString::fromUtf8("centralWidget"));
    verticalLayout = new QVBoxLayout(centralWidget);
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    verticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));

    splitter_3 = new QSplitter(centralWidget);
    splitter_3->setObjectName(QString::fromUtf8("splitter_3"));
    splitter_3->setOrientation(Qt::Horizontal);
    splitter_2 = new QSplitter(splitter_3);
    splitter_2->setObjectName(QString::fromUtf8("splitter_2"));
    splitter_2->setOrientation(Qt::Vertical);

    group_set = new QGroupBox(splitter_2);
    group_set->setObjectName(QString::fromUtf8("group_set"));
    // Fixed width: the settings column never takes part of a horizontal resize.
    group_set->setMinimumSize(QSize(380, 560));
    group_set->setMaximumSize(QSize(380, 16777215));

    combo_url = new QComboBox(group_set);
    combo_url->setObjectName(QString::fromUtf8("combo_url"));
    combo_url->setGeometry(QRect(20, 60, 341, 31));
    combo_url->setEditable(true);
    label = new QLabel(group_set);
    label->setObjectName(QString::fromUtf8("label"));
    label->setGeometry(QRect(20, 30, 51, 31));
    // Maximum before value: the default maximum of 99 would clamp the start values.
    spin_start_value = new QSpinBox(group_set);
    spin_start_value->setObjectName(QString::fromUtf8("spin_start_value"));
    spin_start_value->setGeometry(QRect(110, 110, 101, 31));
    spin_start_value->setMaximum(kLastDeviceNumber);
    spin_start_value->setValue(start.startNumber);
    label_2 = new QLabel(group_set);
    label_2->setObjectName(QString::fromUtf8("label_2"));
    label_2->setGeometry(QRect(20, 110, 61, 31));
    spin_be = new QSpinBox(group_set);
    spin_be->setObjectName(QString::fromUtf8("spin_be"));
    spin_be->setGeometry(QRect(110, 160, 51, 31));
    spin_be->setMaximum(255);
    spin_be->setValue(start.idByte);
    label_3 = new QLabel(group_set);
    label_3->setObjectName(QString::fromUtf8("label_3"));
    label_3->setGeometry(QRect(20, 160, 91, 31));
    combo_pin = new QComboBox(group_set);
    combo_pin->setObjectName(QString::fromUtf8("combo_pin"));
    combo_pin->setGeometry(QRect(110, 260, 41, 31));
    combo_pin->setEditable(true);
    label_4 = new QLabel(group_set);
    label_4->setObjectName(QString::fromUtf8("label_4"));
    label_4->setGeometry(QRect(20, 260, 71, 31));
    spin_endpoints = new QSpinBox(group_set);
    spin_endpoints->setObjectName(QString::fromUtf8("spin_endpoints"));
    spin_endpoints->setGeometry(QRect(110, 210, 51, 31));
    spin_endpoints->setMaximum(255);
    spin_endpoints->setValue(start.portCount);
    label_5 = new QLabel(group_set);
    label_5->setObjectName(QString::fromUtf8("label_5"));
    label_5->setGeometry(QRect(20, 210, 81, 31));
    spin_devs = new QSpinBox(group_set);
    spin_devs->setObjectName(QString::fromUtf8("spin_devs"));
    spin_devs->setGeometry(QRect(110, 310, 101, 31));
    spin_devs->setMaximum(kLastDeviceNumber);
    spin_devs->setValue(start.deviceCount);
    label_6 = new QLabel(group_set);
    label_6->setObjectName(QString::fromUtf8("label_6"));
    label_6->setGeometry(QRect(20, 310, 81, 31));
    check_dec = new QCheckBox(group_set);
    check_dec->setObjectName(QString::fromUtf8("check_dec"));
    check_dec->setGeometry(QRect(170, 260, 141, 31));
    check_dec->setChecked(start.decimalPart);
    check_num = new QCheckBox(group_set);
    check_num->setObjectName(QString::fromUtf8("check_num"));
    check_num->setGeometry(QRect(170, 210, 141, 31));
    check_num->setChecked(start.portCodes);
    check_vmkj = new QCheckBox(group_set);
    check_vmkj->setObjectName(QString::fromUtf8("check_vmkj"));
    check_vmkj->setGeometry(QRect(230, 110, 121, 31));
    check_vmkj->setChecked(start.tower);
    combo_vmk = new QComboBox(group_set);
    combo_vmk->setObjectName(QString::fromUtf8("combo_vmk"));
    combo_vmk->setGeometry(QRect(230, 140, 101, 31));
    combo_vmk->setEditable(true);
    edit_name = new QLineEdit(group_set);
    edit_name->setObjectName(QString::fromUtf8("edit_name"));
    edit_name->setGeometry(QRect(110, 370, 231, 31));
    label_7 = new QLabel(group_set);
    label_7->setObjectName(QString::fromUtf8("label_7"));
    label_7->setGeometry(QRect(20, 370, 81, 31));
    check_save_qr = new QCheckBox(group_set);
    check_save_qr->setObjectName(QString::fromUtf8("check_save_qr"));
    check_save_qr->setGeometry(QRect(20, 420, 181, 31));
    check_save_qr->setChecked(startOptions.savePictures);
    check_velmar_use = new QCheckBox(group_set);
    check_velmar_use->setObjectName(QString::fromUtf8("check_velmar_use"));
    check_velmar_use->setGeometry(QRect(200, 420, 121, 31));
    check_velmar_use->setChecked(startOptions.borderless);
    btn_font = new QPushButton(group_set);
    btn_font->setObjectName(QString::fromUtf8("btn_font"));
    btn_font->setGeometry(QRect(220, 310, 141, 31));
    check_auto_size = new QCheckBox(group_set);
    check_auto_size->setObjectName(QString::fromUtf8("check_auto_size"));
    check_auto_size->setGeometry(QRect(230, 170, 141, 31));
    check_auto_size->setChecked(formstart::autoSize);
    check_ff_data = new QCheckBox(group_set);
    check_ff_data->setObjectName(QString::fromUtf8("check_ff_data"));
    check_ff_data->setGeometry(QRect(20, 460, 181, 31));
    check_ff_data->setChecked(start.ffLine);
    check_ff_qr = new QCheckBox(group_set);
    check_ff_qr->setObjectName(QString::fromUtf8("check_ff_qr"));
    check_ff_qr->setGeometry(QRect(200, 460, 151, 31));
    check_ff_qr->setChecked(start.ffTail);
    splitter_2->addWidget(group_set);

    group_gen = new QGroupBox(splitter_2);
    group_gen->setObjectName(QString::fromUtf8("group_gen"));
    group_gen->setMinimumSize(QSize(0, 91));
    btn_start = new QPushButton(group_gen);
    btn_start->setObjectName(QString::fromUtf8("btn_start"));
    btn_start->setGeometry(QRect(40, 30, 151, 41));
    btn_save = new QPushButton(group_gen);
    btn_save->setObjectName(QString::fromUtf8("btn_save"));
    btn_save->setGeometry(QRect(40, 80, 151, 41));
    btn_clean = new QPushButton(group_gen);
    btn_clean->setObjectName(QString::fromUtf8("btn_clean"));
    btn_clean->setGeometry(QRect(210, 30, 151, 41));
    splitter_2->addWidget(group_gen);
    splitter_3->addWidget(splitter_2);

    splitter = new QSplitter(splitter_3);
    splitter->setObjectName(QString::fromUtf8("splitter"));
    splitter->setOrientation(Qt::Vertical);
    group_print = new QGroupBox(splitter);
    group_print->setObjectName(QString::fromUtf8("group_print"));
    group_print->setMinimumSize(QSize(778, 462));
    QFont printFont;
    printFont.setBold(false);
    printFont.setWeight(QFont::Normal);
    group_print->setFont(printFont);

    // Both canvases sit at the same place; the window hides the one not in use.
    const LabelCanvases canvases = LabelCanvases::build(group_print);
    widget_print = canvases.framed.canvas;
    widget_qr = canvases.framed.symbol;
    line_4 = canvases.framed.topLine;
    line_5 = canvases.framed.leftLine;
    line_6 = canvases.framed.bottomLine;
    line_7 = canvases.framed.rightLine;
    line_8 = canvases.framed.rowLine;
    line_9 = canvases.framed.columnLine;
    label_num = canvases.framed.portNumber;
    label_name = canvases.framed.companyName;
    label_phyid = canvases.framed.deviceNumber;
    widget_print_2 = canvases.borderless.canvas;
    widget_qr_2 = canvases.borderless.symbol;
    label_phyid_2 = canvases.borderless.deviceNumber;
    splitter->addWidget(group_print);

    textBrowser = new QPlainTextEdit(splitter);
    textBrowser->setObjectName(QString::fromUtf8("textBrowser"));
    // A plain-text box, laid out block by block as it is shown, so that a list of a million
    // lines scrolls and resizes at once; read-only like a text browser.
    textBrowser->setReadOnly(true);
    splitter->addWidget(textBrowser);
    splitter_3->addWidget(splitter);

    verticalLayout->addWidget(splitter_3);

    window->setCentralWidget(centralWidget);

    retranslateUi(window);

    // Last, so that none of the presets above reaches a slot.
    QMetaObject::connectSlotsByName(window);
}

void MainWindowUi::retranslateUi(QMainWindow *window)
{
    window->setWindowTitle(UiText::tr("ZentavoV0.38"));
    group_set->setTitle(UiText::tr("设置"));
    combo_url->clear();
    // Addresses, not texts: the same in every language.
    combo_url->insertItems(0, urlpresets::presetTexts());
    label->setText(UiText::tr("域名:"));
    label_2->setText(UiText::tr("开始值:"));
    label_3->setText(UiText::tr("设备识别码:"));
    combo_pin->clear();
    combo_pin->insertItems(0, formstart::separators());
    label_4->setText(UiText::tr("隔离符号:"));
    label_5->setText(UiText::tr("端口数量:"));
    label_6->setText(UiText::tr("设备数量:"));
    check_dec->setText(UiText::tr("是否需要十进制"));
    check_num->setText(UiText::tr("是否需要端口号"));
    check_vmkj->setText(UiText::tr("铁塔二维码"));
    combo_vmk->clear();
    combo_vmk->insertItems(0, formstart::vendorCodes());
    edit_name->setText(formstart::company());
    label_7->setText(UiText::tr("公司名:"));
    check_save_qr->setText(UiText::tr("是否保存二维码图片"));
    check_velmar_use->setText(UiText::tr("无边框二维码"));
    btn_font->setText(UiText::tr("更换编号字体"));
    check_auto_size->setText(UiText::tr("编号大小自适应"));
    check_ff_data->setText(UiText::tr("是否增加FF数据"));
    check_ff_qr->setText(UiText::tr("FF二维码是否带FF"));
    group_gen->setTitle(UiText::tr("操作"));
    btn_start->setText(UiText::tr("开始生成"));
    btn_save->setText(UiText::tr("保存"));
    btn_clean->setText(UiText::tr("清空"));
    group_print->setTitle(UiText::tr("二维码图片"));
    label_num->setText(UiText::tr("16"));
    label_name->setText(UiText::tr("Norvane"));
    label_phyid->setText(UiText::tr("编号:1300146501"));
    label_phyid_2->setText(UiText::tr("1300146501"));
}

LabelCanvases MainWindowUi::labelCanvases() const
{
    LabelCanvases c;
    c.framed.canvas = widget_print;
    c.framed.symbol = widget_qr;
    c.framed.topLine = line_4;
    c.framed.leftLine = line_5;
    c.framed.bottomLine = line_6;
    c.framed.rightLine = line_7;
    c.framed.rowLine = line_8;
    c.framed.columnLine = line_9;
    c.framed.portNumber = label_num;
    c.framed.companyName = label_name;
    c.framed.deviceNumber = label_phyid;
    c.borderless.canvas = widget_print_2;
    c.borderless.symbol = widget_qr_2;
    c.borderless.deviceNumber = label_phyid_2;
    return c;
}
