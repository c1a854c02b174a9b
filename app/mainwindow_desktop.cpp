// What the window adds to its form for the operator at a desktop: Tab walks the settings row by
// row as they read, keys for the two main operations, and the line that says where the last
// batch's pictures went.

#include "app/mainwindow.h"

#include "app/mainwindowui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QPlainTextEdit>

void MainWindow::setUpDesktop()
{
    // Top to bottom, left to right within a row; the tower switch and its vendor box stay together
    // in the right column, where they sit.
    const QList<QWidget *> order = {
        ui->combo_url,
        ui->spin_start_value, ui->check_vmkj, ui->combo_vmk,
        ui->spin_be, ui->check_auto_size,
        ui->spin_endpoints, ui->check_num,
        ui->combo_pin, ui->check_dec,
        ui->spin_devs, ui->btn_font,
        ui->edit_name,
        ui->check_save_qr, ui->check_velmar_use,
        ui->check_ff_data, ui->check_ff_qr,
        ui->btn_start, ui->btn_clean, ui->btn_save,
        ui->textBrowser,
    };
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));

    auto *save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &MainWindow::on_btn_save_clicked);
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *start = new QShortcut(keys, this);
        connect(start, &QShortcut::activated, this, &MainWindow::on_btn_start_clicked);
    }

    // In the free space beside 保存, to the box's right edge.
    m_batchSummary = new QLabel(ui->group_gen);
    m_batchSummary->setObjectName(QStringLiteral("label_batch_summary"));
    m_batchSummary->setGeometry(QRect(210, 76, 165, 46));
    m_batchSummary->setWordWrap(true);
    m_batchSummary->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont small = m_batchSummary->font();
    small.setPointSize(8);
    m_batchSummary->setFont(small);
}
