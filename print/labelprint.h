#pragma once

#include "print/labelprintoptions.h"

#include "generation/batchsettings.h"
#include "labels/labelcanvases.h"
#include "labels/labeloptions.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// How writing or printing a batch's labels ended.
struct LabelPrintResult
{
    bool ok = false;
    QString message; // for the operator when not ok: the refusal or the failure, naming the file or printer
    qint64 labels = 0;
    qint64 pages = 0;
    bool stopped = false; // the stop check asked to stop before the last page was drawn
    // Where the labels went: the PDF file, or the printer the job went to.
    QString pdfPath;
    QString printer;
};

// Writes the batch's labels (LabelDocument) as one PDF at path, whole or not at all: the pages go
// into a temporary file beside it, which replaces the file of that name only once the last page
// is written. A refused batch, a failed write or a label that cannot be drawn leave no new file
// and an older file of that name as it was. The canvases are drawn on, as the label preview does;
// the company name and the fonts are theirs.
//
// `path` "-" is standard output, which gets the PDF as its pages are drawn. `stop`, asked between
// labels, stops the drawing (a signal): nothing is written then, as for a failure.
using LabelPrintStop = std::function<bool()>;
LabelPrintResult writeLabelPdf(const QString &path, const BatchSettings &settings, const LabelOptions &options,
                               const LabelPrintOptions &print, const LabelCanvases &canvases,
                               const LabelPrintStop &stop = LabelPrintStop());

// Prints the batch's labels on the system printer of that name (CUPS on Linux): the same vector
// pages as writeLabelPdf, drawn into a temporary PDF that the print system gets as one job once
// the last page is drawn. Every refusal is decided before that: a refused batch sends nothing.
LabelPrintResult printLabels(const QString &printerName, const BatchSettings &settings, const LabelOptions &options,
                             const LabelPrintOptions &print, const LabelCanvases &canvases,
                             const LabelPrintStop &stop = LabelPrintStop());

// Why the system printer of that name cannot take the labels' job now (no such printer, stopped,
// rejecting jobs), naming it and the printers there are; empty when it can.
QString printerRefusal(const QString &printerName);

// The same on a printer as a print dialog set it up: its PDF file when it prints to a file, else a
// job for its printer with its copies, collation, sides and page range.
LabelPrintResult printLabels(const QPrinter &printer, const BatchSettings &settings, const LabelOptions &options,
                             const LabelPrintOptions &print, const LabelCanvases &canvases);

// What the preview's Print button does in place of Qt's print dialog: given the preview (as the
// parent of its own dialogs) and the preview's printer, it prints or writes the labels and says
// how that ended; a result that is not ok and has no message: the operator cancelled.
using LabelPrintChoice = std::function<LabelPrintResult(QWidget *preview, QPrinter &printer)>;

// Shows the print preview of the batch's labels (LabelPreviewDialog: its pages drawn as they come
// into view, its memory the same for any batch) as a modal dialog over parent; the operator
// prints from there, through choosePrint when given, else through Qt's print dialog; either way
// the printer or file gets the vector pages. Gives the refusal (not ok, with a message) without
// showing anything when the labels cannot be printed so; else, once the dialog is closed, how the
// last print from it ended (not ok, without a message: nothing was printed).
LabelPrintResult previewLabelPrint(QWidget *parent, const BatchSettings &settings, const LabelOptions &options,
                                   const LabelPrintOptions &print, const LabelCanvases &canvases,
                                   const LabelPrintChoice &choosePrint = LabelPrintChoice());
