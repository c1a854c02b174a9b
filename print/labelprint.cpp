/*
 * Draws a batch's labels as a vector PDF and sends it to a file, to standard output or to a
 * printer. All three go through drawPdf(); for a printer the PDF is a temporary file handed over
 * with a PrintJob, which the two printLabels() fill from a name or from a QPrinter's settings.
 * Each entry point builds its own LabelDocument and asks for its refusal before any output is
 * opened. Functions that return a text use an empty one for success, and a result gets its counts
 * only once everything has succeeded.
 */
#include "print/labelprint.h"

#include "print/labeldocument.h"
#include "print/labelpreviewdialog.h"
#include "print/printjob.h"

#include "generation/outputfile.h"
#include "generation/uitext.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// Vector pages: the resolution only sets the grid that coordinates are written on.
constexpr int pdfResolution = 1200;

// ASCII: print systems pass a job's title on in encodings of their own.
QString documentTitle(const BatchSettings &settings)
{
    return QStringLiteral("Zentavo labels %1 +%2").arg(settings.startNumber).arg(settings.deviceCount);
}

// Draws the document's pages into out as a vector PDF; empty, or why not. shown names the file.
QString drawPdf(QIODevice &out, LabelDocument &document, const BatchSettings &settings, const QString &shown)
{
    QPdfWriter writer(&out);
    writer.setResolution(pdfResolution);
    writer.setCreator(QStringLiteral("Zentavo"));
    writer.setTitle(documentTitle(settings));
    // Set before the painter begins, because beginning opens the first page with the layout of
    // that moment.
    writer.setPageLayout(document.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        return UiText::tr("无法写入 PDF 文件 %1：无法开始绘制页面。").arg(shown);
    const bool drawn = document.paint(painter, writer);
    // Ending the painter writes the PDF's closing part, so it must come before the callers flush
    // or commit the device.
    painter.end();
    if (!drawn)
        return UiText::tr("PDF 文件 %1 没有写入：%2").arg(shown, document.failure());
    return QString();
}

void countPages(LabelPrintResult &result, const LabelDocument &document)
{
    result.labels = document.labelsDrawn();
    result.pages = document.pagesDrawn();
}

// The printer's job of the document: its pages drawn into a temporary PDF that the print system
// gets whole, once the last page is drawn.
LabelPrintResult printDocument(LabelDocument &document, PrintJob job, const BatchSettings &settings,
                               const LabelPrintOptions &print)
{
    LabelPrintResult result;
    result.printer = job.printer;
    // Asked before any page is drawn, so that an unusable printer costs no drawing time.
    result.message = printerRefusal(job.printer);
    if (!result.message.isEmpty())
        return result;
    // The file is deleted when this object goes out of scope, so it is there for the whole
    // submitPdfJob() call and gone after the return.
    QTemporaryFile pdf(QDir(QDir::tempPath()).filePath(QStringLiteral("zentavo-labels-XXXXXX.pdf")));
    if (!pdf.open()) {
        // Names the template, since a temporary file has no file name until it has been opened.
        result.message = UiText::tr("无法为打印机“%1”准备页面：临时文件 %2 无法写入：%3")
                             .arg(job.printer, QDir::toNativeSeparators(pdf.fileTemplate()), pdf.errorString());
        return result;
    }
    const QString failure = drawPdf(pdf, document, settings, QDir::toNativeSeparators(pdf.fileName()));
    result.stopped = document.stopped();
    // submitPdfJob() gets the file's name, not this device, so what is still buffered must reach
    // the file first. A full disk may show only here; a drawing failure takes precedence in the
    // message.
    if (!failure.isEmpty() || !pdf.flush()) {
        result.message =
            UiText::tr("打印到“%1”失败：%2").arg(job.printer, failure.isEmpty() ? pdf.errorString() : failure);
        return result;
    }
    job.title = documentTitle(settings);
    job.pageMm = document.pageSizeMm();
    // For any other medium the paper stays unnamed and the job carries only the page size.
    if (print.media == LabelPrintOptions::Media::A4)
        job.paper = QStringLiteral("A4");
    else if (print.media == LabelPrintOptions::Media::Letter)
        job.paper = QStringLiteral("Letter");
    result.message = submitPdfJob(pdf.fileName(), job);
    result.ok = result.message.isEmpty();
    if (result.ok)
        countPages(result, document);
    return result;
}

} // namespace

// The checks run from the name to the printer's state to its queue, and the first that fails gives
// the text. An empty name counts as an unknown printer.
QString printerRefusal(const QString &printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (printerName.isEmpty() || info.isNull()) {
        QStringList known = QPrinterInfo::availablePrinterNames();
        return UiText::tr("找不到打印机“%1”。可用的打印机：%2")
            .arg(printerName, known.isEmpty() ? UiText::tr("（无）") : known.join(QStringLiteral(", ")));
    }
    if (info.state() == QPrinter::Error)
        return UiText::tr("打印机“%1”已停止，不接收打印任务：请先在系统的打印机设置中恢复它。").arg(printerName);
    QString reason;
    if (!printerAcceptsJobs(printerName, &reason))
        return UiText::tr("打印机“%1”现在不接受打印任务（%2）：请先在系统的打印机设置中让它接受任务。")
            .arg(printerName, reason);
    return QString();
}

LabelPrintResult writeLabelPdf(const QString &path, const BatchSettings &settings, const LabelOptions &options,
                               const LabelPrintOptions &print, const LabelCanvases &canvases,
                               const LabelPrintStop &stop)
{
    LabelPrintResult result;
    result.pdfPath = path;
    LabelDocument document(settings, options, print, canvases);
    if (!document.refusal().isEmpty()) {
        result.message = document.refusal();
        return result;
    }
    document.setStopCheck(stop);
    if (path == QLatin1String("-")) {
        // Standard output takes the pages as they are drawn; what went out cannot be taken back.
        QFile out;
        // Opened on the existing stream, which stays open when this QFile goes.
        if (!out.open(stdout, QIODevice::WriteOnly)) {
            result.message = UiText::tr("PDF 无法写到标准输出：%1").arg(out.errorString());
            return result;
        }
        result.message = drawPdf(out, document, settings, UiText::tr("（标准输出）"));
        result.stopped = document.stopped();
        // A broken pipe or a full disk may show only when buffers are emptied, so both QFile's and
        // the C stream's are flushed before success is reported.
        if (result.message.isEmpty() && (!out.flush() || std::fflush(stdout) != 0))
            result.message = UiText::tr("PDF 无法写到标准输出：%1").arg(out.errorString());
    } else {
        const QString shown = QDir::toNativeSeparators(path);
        OutputFile file(path);
        result.message = file.open();
        if (!result.message.isEmpty())
            return result;
        result.message = drawPdf(*file.device(), document, settings, shown);
        result.stopped = document.stopped();
        // A stop counts as a failure here, because drawPdf() then returns a text; commit() is
        // reached only with a finished PDF.
        if (!result.message.isEmpty()) {
            file.cancel();
            return result;
        }
        result.message = file.commit();
    }
    if (!result.message.isEmpty())
        return result;
    result.ok = true;
    countPages(result, document);
    return result;
}

LabelPrintResult printLabels(const QString &printerName, const BatchSettings &settings, const LabelOptions &options,
                             const LabelPrintOptions &print, const LabelCanvases &canvases, const LabelPrintStop &stop)
{
    LabelDocument document(settings, options, print, canvases);
    document.setStopCheck(stop);
    if (!document.refusal().isEmpty()) {
        LabelPrintResult result;
        result.printer = printerName;
        result.message = document.refusal();
        return result;
    }
    PrintJob job;
    job.printer = printerName;
    return printDocument(document, job, settings, print);
}

// The QPrinter is only read for its settings and never painted on; the pages come from the PDF in
// both branches.
LabelPrintResult printLabels(const QPrinter &printer, const BatchSettings &settings, const LabelOptions &options,
                             const LabelPrintOptions &print, const LabelCanvases &canvases)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return writeLabelPdf(printer.outputFileName(), settings, options, print, canvases);
    LabelDocument document(settings, options, print, canvases);
    if (!document.refusal().isEmpty()) {
        LabelPrintResult result;
        result.printer = printer.printerName();
        result.message = document.refusal();
        return result;
    }
    PrintJob job;
    job.printer = printer.printerName();
    job.copies = printer.copyCount();
    job.collate = printer.collateCopies();
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
        job.sides = PrintJob::Sides::LongEdge;
        break;
    case QPrinter::DuplexShortSide:
        job.sides = PrintJob::Sides::ShortEdge;
        break;
    // Takes in QPrinter's automatic mode as well as no duplex.
    default:
        job.sides = PrintJob::Sides::OneSided;
        break;
    }
    // The range travels with the job while the PDF still holds all pages. Without a chosen range
    // the job keeps its default first and last page.
    if (printer.printRange() == QPrinter::PageRange) {
        job.firstPage = printer.fromPage();
        job.lastPage = printer.toPage();
    }
    return printDocument(document, job, settings, print);
}

LabelPrintResult previewLabelPrint(QWidget *parent, const BatchSettings &settings, const LabelOptions &options,
                                   const LabelPrintOptions &print, const LabelCanvases &canvases,
                                   const LabelPrintChoice &choosePrint)
{
    LabelPrintResult printed;
    LabelDocument document(settings, options, print, canvases);
    if (!document.refusal().isEmpty()) {
        printed.message = document.refusal();
        return printed;
    }
    // Carries the title and page layout into the print dialog or choosePrint, and brings back what
    // was chosen there.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentTitle(settings));
    printer.setFullPage(true);
    printer.setPageLayout(document.pageLayout());
    // The pages are drawn as they come into view, a few kept: Qt's own preview would draw and keep
    // every page before showing the first.
    LabelPreviewDialog dialog(document, parent);
    dialog.setWindowTitle(UiText::tr("打印标签"));
    // Capturing the locals by reference works because exec() below keeps this function running for
    // as long as the dialog can emit.
    QObject::connect(&dialog, &LabelPreviewDialog::printRequested, &dialog, [&] {
        // The caller's choice of printer or file; else Qt's print dialog. Either way the printer or
        // the file gets the vector pages of the PDF.
        if (choosePrint) {
            printed = choosePrint(&dialog, printer);
        } else {
            QPrintDialog chooser(&printer, &dialog);
            // Cancelling leaves the result of an earlier attempt in place.
            if (chooser.exec() != QDialog::Accepted)
                return;
            // Builds a second LabelDocument, so the preview's own document keeps its state, but
            // both draw on the same canvases.
            printed = printLabels(printer, settings, options, print, canvases);
        }
        // After a failure the preview stays open for another try; the last result is what the
        // caller gets.
        if (printed.ok)
            dialog.accept();
    });
    dialog.exec();
    // Comes after the dialog has closed, since printing from it has drawn on the canvases too.
    document.settleCanvases();
    return printed;
}
