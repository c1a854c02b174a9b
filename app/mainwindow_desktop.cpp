// What the window adds to its form for the operator at a desktop: Tab walks the settings row by
// row as they read, keys for the two main operations, and the line that says where the last
// batch's pictures went.

#include "app/mainwindow.h"

#include "app/mainwindowui.h"
#include "app/summaryline.h"
#include "generation/uitext.h"

#include <QCheckBox>
#include <QDir>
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
        ui->combo_url,       ui->spin_start_value, ui->check_vmkj, ui->combo_vmk,     ui->spin_be,
        ui->check_auto_size, ui->spin_endpoints,   ui->check_num,  ui->combo_pin,     ui->check_dec,
        ui->spin_devs,       ui->btn_font,         ui->edit_name,  ui->check_save_qr, ui->check_velmar_use,
        ui->check_ff_data,   ui->check_ff_qr,      ui->btn_start,  ui->btn_clean,     ui->btn_save,
        ui->textBrowser,
    };
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));

    // Ctrl+S and Ctrl+P are the menu's (mainwindow_menu.cpp).
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *start = new QShortcut(keys, this);
        connect(start, &QShortcut::activated, this, &MainWindow::on_btn_start_clicked);
    }

    // In the free space beside 保存 (below 清空, which ends at 71), to the box's right and bottom edges.
    m_batchSummary = new SummaryLine(ui->group_gen, 210, 73);
    m_batchSummary->setObjectName(QStringLiteral("label_batch_summary"));
}

void MainWindow::showBatchSummary(const QString &pictureFolder, bool fallback, const QString &journal)
{
    const BatchOutcome &o = m_lastOutcome;
    // The form has no print button: the line's tip names the key that prints the batch.
    const QString hint = o.end == BatchOutcome::Completed ? UiText::tr("按 Ctrl+P 打印这批标签。") : QString();
    const QString unfinished = o.end == BatchOutcome::Completed ? QString() : UiText::tr("未完成：");
    if (pictureFolder.isEmpty()) {
        m_batchSummary->sayPlain(o.end == BatchOutcome::Completed
                                     ? UiText::tr("已生成 %1 台设备的二维码，未保存图片。").arg(o.devicesDone)
                                     : QString(),
                                 hint);
        return;
    }
    if (o.end != BatchOutcome::Completed && o.picturesWritten == 0) {
        m_batchSummary->clearLine();
        return;
    }
    m_lastPictureFolder = pictureFolder;
    // An installed copy cannot write beside itself: that is normal, and said once, in plain words.
    // The line has room for a few words: where they are; the tip says why.
    QString after;
    QString tip = hint;
    if (fallback && !m_fallbackExplained) {
        after = UiText::tr("（在用户文件夹里）");
        tip = UiText::tr("程序所在的文件夹不能写入（安装的程序通常如此），所以图片放在你的用户文件夹里。")
            + (hint.isEmpty() ? QString() : QLatin1Char('\n') + hint);
        m_fallbackExplained = true;
    }
    if (!journal.isEmpty()) {
        after = UiText::tr("（尚未登记）");
        tip = UiText::tr("登记册无法使用，这批编号尚未登记：它们记在本工作站的日志 %1 "
                         "里，登记册恢复后的下一批会把它们登记进去。")
                  .arg(QDir::toNativeSeparators(journal))
            + (hint.isEmpty() ? QString() : QLatin1Char('\n') + hint);
    }
    m_batchSummary->say(unfinished + UiText::tr("已写入 %1 张图片到 ").arg(o.picturesWritten), pictureFolder, after,
                        pictureFolder, tip);
}
