// Ctrl+P (文件 > 打印): the print preview of the last completed batch's labels. Its Print button
// offers the system's printers, or, where none is set up, says so and offers a PDF file instead;
// either way the labels go out as the vector pages of the label PDF, and the summary line says
// where they went.

#include "app/mainwindow.h"

#include "app/mainwindowui.h"
#include "app/summaryline.h"
#include "generation/uitext.h"
#include "print/labelprint.h"

#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace {

// The batch's device numbers name its PDF.
QString defaultPdfName(const BatchSettings &settings)
{
    const qint64 last = qint64(settings.startNumber) + qMax(settings.deviceCount, 1) - 1;
    if (last == settings.startNumber)
        return UiText::tr("标签 %1.pdf").arg(settings.startNumber);
    return UiText::tr("标签 %1-%2.pdf").arg(settings.startNumber).arg(last);
}

} // namespace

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
    const LabelPrintResult printed =
        previewLabelPrint(this, m_printSettings, m_printOptions, LabelPrintOptions(), ui->labelCanvases(),
                          [this](QWidget *preview, QPrinter &printer) { return choosePrint(preview, printer); });
    if (printed.ok)
        showPrintSummary(printed);
    else if (!printed.message.isEmpty())
        QMessageBox::warning(this, UiText::tr("无法打印"), printed.message);
}

LabelPrintResult MainWindow::choosePrint(QWidget *preview, QPrinter &printer)
{
    LabelPrintResult printed;
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        QMessageBox box(
            QMessageBox::Information, UiText::tr("没有打印机"),
            UiText::tr("这台电脑上没有设置打印机，标签无法直接打印。\n\n"
                       "可以把这批标签保存为 PDF 文件（与命令行 --pdf 相同的矢量页面），再用设置了打印机的电脑打印。"),
            QMessageBox::NoButton, preview);
        box.setObjectName(QStringLiteral("no_printer"));
        QPushButton *pdf = box.addButton(UiText::tr("保存为 PDF…"), QMessageBox::AcceptRole);
        box.addButton(UiText::tr("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(pdf);
        box.exec();
        if (box.clickedButton() != pdf)
            return printed;
        const QString path =
            QFileDialog::getSaveFileName(preview, UiText::tr("保存为 PDF"),
                                         QDir(outputFolder()).filePath(defaultPdfName(m_printSettings)),
                                         UiText::tr("PDF 文件 (*.pdf)"));
        if (path.isEmpty())
            return printed;
        rememberOutputFolder(path);
        printed = writeLabelPdf(path, m_printSettings, m_printOptions, LabelPrintOptions(), ui->labelCanvases());
    } else {
        QPrintDialog dialog(&printer, preview);
        dialog.setWindowTitle(UiText::tr("打印标签"));
        if (dialog.exec() != QDialog::Accepted)
            return printed;
        printed = printLabels(printer, m_printSettings, m_printOptions, LabelPrintOptions(), ui->labelCanvases());
    }
    // A failure is said over the preview, which stays open for another try.
    if (!printed.ok && !printed.message.isEmpty()) {
        QMessageBox::warning(preview, UiText::tr("无法打印"), printed.message);
        printed.message.clear();
    }
    return printed;
}

void MainWindow::showPrintSummary(const LabelPrintResult &printed)
{
    if (!printed.pdfPath.isEmpty()) {
        const QString path = QFileInfo(printed.pdfPath).absoluteFilePath();
        m_batchSummary->say(UiText::tr("%1 张标签（%2 页）已写入 ").arg(printed.labels).arg(printed.pages), path,
                            QString(), QFileInfo(path).absolutePath());
    } else {
        m_batchSummary->sayPlain(UiText::tr("%1 张标签（%2 页）已发送到打印机“%3”。")
                                     .arg(printed.labels)
                                     .arg(printed.pages)
                                     .arg(printed.printer));
    }
}
