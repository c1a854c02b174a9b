#include "app/mainwindow.h"

#include "app/mainwindowui.h"
#include "generation/uitext.h"
#include "print/labelprint.h"

#include <QMessageBox>

void MainWindow::printLastBatch()
{
    if (m_batch)
        return;
    if (!m_hasPrintableBatch) {
        QMessageBox::information(this, UiText::tr("打印标签"),
                                 UiText::tr("还没有生成完成的批次：请先按“开始生成”生成标签，再按 Ctrl+P 打印。"));
        return;
    }
    // The labels are drawn on the window's own canvases, with its company name and number font,
    // one label per page of the label's size; the canvases end showing the batch's last labels.
    const QString refusal =
        previewLabelPrint(this, m_printSettings, m_printOptions, LabelPrintOptions(), ui->labelCanvases());
    if (!refusal.isEmpty())
        QMessageBox::warning(this, UiText::tr("无法打印"), refusal);
}
