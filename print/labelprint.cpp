#include "print/labelprint.h"

#include "print/labeldocument.h"

#include "generation/uitext.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace {

// Vector pages: the resolution only sets the grid that coordinates are written on.
constexpr int pdfResolution = 1200;

// ASCII: print systems pass a job's title on in encodings of their own.
QString documentTitle(const BatchSettings &settings)
{
    return QStringLiteral("Zentavo labels %1 +%2").arg(settings.startNumber).arg(settings.deviceCount);
}

} // namespace

LabelPrintResult writeLabelPdf(const QString &path, const BatchSettings &settings, const LabelOptions &options,
                               const LabelPrintOptions &print, const LabelCanvases &canvases)
{
    LabelPrintResult result;
    LabelDocument document(settings, options, print, canvases);
    if (!document.refusal().isEmpty()) {
        result.message = document.refusal();
        return result;
    }
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.message = UiText::tr("无法写入 PDF 文件 %1：%2").arg(shown, file.errorString());
        return result;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(pdfResolution);
        writer.setCreator(QStringLiteral("Zentavo"));
        writer.setTitle(documentTitle(settings));
        writer.setPageLayout(document.pageLayout());
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            result.message = UiText::tr("无法写入 PDF 文件 %1：无法开始绘制页面。").arg(shown);
            return result;
        }
        const bool drawn = document.paint(painter, writer);
        painter.end();
        if (!drawn) {
            file.cancelWriting();
            result.message = UiText::tr("PDF 文件 %1 没有写入：%2").arg(shown, document.failure());
            return result;
        }
    }
    if (!file.commit()) {
        result.message = UiText::tr("写入 PDF 文件 %1 失败：%2。原有的同名文件保持不变。").arg(shown, file.errorString());
        return result;
    }
    result.ok = true;
    result.labels = document.labelsDrawn();
    result.pages = document.pagesDrawn();
    return result;
}

LabelPrintResult printLabels(const QString &printerName, const BatchSettings &settings, const LabelOptions &options,
                             const LabelPrintOptions &print, const LabelCanvases &canvases)
{
    LabelPrintResult result;
    LabelDocument document(settings, options, print, canvases);
    if (!document.refusal().isEmpty()) {
        result.message = document.refusal();
        return result;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (printerName.isEmpty() || info.isNull()) {
        QStringList known = QPrinterInfo::availablePrinterNames();
        result.message = UiText::tr("找不到打印机“%1”。可用的打印机：%2")
                             .arg(printerName, known.isEmpty() ? UiText::tr("（无）") : known.join(QStringLiteral(", ")));
        return result;
    }
    if (info.state() == QPrinter::Error) {
        result.message = UiText::tr("打印机“%1”已停止，不接收打印任务：请先在系统的打印机设置中恢复它。").arg(printerName);
        return result;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(documentTitle(settings));
    printer.setFullPage(true);
    if (!printer.setPageLayout(document.pageLayout()) || !printer.isValid()) {
        result.message = UiText::tr("打印机“%1”不接受 %2x%3 毫米的页面。")
                             .arg(printerName)
                             .arg(document.pageSizeMm().width(), 0, 'f', 1)
                             .arg(document.pageSizeMm().height(), 0, 'f', 1);
        return result;
    }
    // Qt's print engine spools the pages into a file of its own and hands that file to the print
    // system when the painter ends: a job exists only once every page is drawn.
    QPainter painter;
    if (!painter.begin(&printer)) {
        result.message = UiText::tr("无法在打印机“%1”上开始打印。").arg(printerName);
        return result;
    }
    const bool drawn = document.paint(painter, printer);
    painter.end();
    if (!drawn) {
        result.message = UiText::tr("打印到“%1”失败：%2").arg(printerName, document.failure());
        return result;
    }
    result.ok = true;
    result.labels = document.labelsDrawn();
    result.pages = document.pagesDrawn();
    return result;
}

QString previewLabelPrint(QWidget *parent, const BatchSettings &settings, const LabelOptions &options,
                          const LabelPrintOptions &print, const LabelCanvases &canvases)
{
    LabelDocument document(settings, options, print, canvases);
    if (!document.refusal().isEmpty())
        return document.refusal();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentTitle(settings));
    printer.setFullPage(true);
    printer.setPageLayout(document.pageLayout());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(UiText::tr("打印标签"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        // The labels set the page: each is drawn at its size in millimetres.
        target->setFullPage(true);
        target->setPageLayout(document.pageLayout());
        QPainter painter(target);
        document.paint(painter, *target);
    });
    dialog.exec();
    return QString();
}
