// The window's construction and its small handlers: label layout, number font, number
// scaling, company name and clearing the list. The batch, print and list-file operations
// live in the mainwindow_*.cpp files beside this one.

#include "app/mainwindow.h"

#include "app/mainwindowui.h"
#include "app/summaryline.h"
#include "app/windowsettings.h"

#include "labels/labelcanvases.h"
#include "pictures/textfit.h"

#include "generation/uitext.h"

#include <QCheckBox>
#include <QFont>
#include <QFontDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>
#include <QSplitter>
#include <QPlainTextEdit>
#include <QWidget>

MainWindow::MainWindow(QWidget *parent)
    : MainWindow(WindowSettings::userFile(), parent)
{
}

MainWindow::MainWindow(const QString &settingsFile, QWidget *parent)
    : QMainWindow(parent)
    , ui(new MainWindowUi())
    , m_settings(new WindowSettings(settingsFile))
{
    ui->setupUi(this);

    // The label box and the settings box keep their height; the list box and the
    // operations box take whatever the window gains or loses.
    ui->splitter->setStretchFactor(0, 0);
    ui->splitter->setStretchFactor(1, 1);
    ui->splitter_2->setStretchFactor(0, 0);
    ui->splitter_2->setStretchFactor(1, 1);

    // Both canvases overlap; only the layout in use stays visible.
    if (ui->check_velmar_use->isChecked())
        ui->widget_print->hide();
    else
        ui->widget_print_2->hide();

    if (ui->check_auto_size->isChecked())
        setNumberScaling(ui->labelCanvases(), true);

    setUpDesktop();
    setUpMenu();
    loadSettings();
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::on_btn_clean_clicked()
{
    ui->textBrowser->clear();
    m_listNeedsRecord = false;
    m_batchSummary->clearLine();
}

void MainWindow::on_edit_name_textChanged(const QString &arg1)
{
    ui->label_name->setText(arg1);
}

void MainWindow::on_check_velmar_use_toggled(bool checked)
{
    if (checked) {
        ui->widget_print->hide();
        ui->widget_print_2->show();
    } else {
        ui->widget_print_2->hide();
        ui->widget_print->show();
    }
}

void MainWindow::on_btn_font_clicked()
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, ui->label_phyid->font(), this, QString());
    if (!ok)
        return;
    // The dialog takes any size; a label holds only some, and a fitting starts from the chosen one.
    const QFont font = boundedLabelFont(chosen);
    if (!labelFontSizeInBounds(chosen))
        QMessageBox::information(this, UiText::tr("字号超出范围"),
                                 UiText::tr("标签上的编号只能用 %1 到 %2 磅的字号：所选的 %3 磅已改为 %4 磅。")
                                     .arg(kSmallestLabelPointSize)
                                     .arg(kLargestLabelPointSize)
                                     .arg(chosenPointSize(chosen))
                                     .arg(font.pointSizeF()));
    // Both layouts print the same number, so they share its font.
    ui->label_phyid->setFont(font);
    ui->label_phyid_2->setFont(font);
    m_numberFont = font.toString();
}

void MainWindow::on_check_auto_size_toggled(bool checked)
{
    setNumberScaling(ui->labelCanvases(), checked);
}
