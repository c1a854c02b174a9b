#pragma once

#include "print/labelprintoptions.h"

#include "generation/batchsettings.h"
#include "labels/labelcanvases.h"
#include "labels/labeloptions.h"

#include <QString>

class QWidget;

// How writing or printing a batch's labels ended.
struct LabelPrintResult
{
    bool ok = false;
    QString message; // for the operator when not ok: the refusal or the failure, naming the file or printer
    qint64 labels = 0;
    qint64 pages = 0;
};

// Writes the batch's labels (LabelDocument) as one PDF at path, whole or not at all: the pages go
// into a temporary file beside it, which replaces the file of that name only once the last page
// is written. A refused batch, a failed write or a label that cannot be drawn leave no new file
// and an older file of that name as it was. The canvases are drawn on, as the label preview does;
// the company name and the fonts are theirs.
LabelPrintResult writeLabelPdf(const QString &path, const BatchSettings &settings, const LabelOptions &options,
                               const LabelPrintOptions &print, const LabelCanvases &canvases);

// Prints the batch's labels on the system printer of that name (CUPS on Linux) through QPrinter.
// Every refusal is decided before the job is opened, and the print system gets the job only when
// the last page is drawn: a refused batch sends nothing.
LabelPrintResult printLabels(const QString &printerName, const BatchSettings &settings, const LabelOptions &options,
                             const LabelPrintOptions &print, const LabelCanvases &canvases);

// Shows Qt's print preview of the batch's labels as a modal dialog over parent; the operator
// prints from there. Returns the refusal without showing anything when the labels cannot be
// printed so, else an empty string once the dialog is closed.
QString previewLabelPrint(QWidget *parent, const BatchSettings &settings, const LabelOptions &options,
                          const LabelPrintOptions &print, const LabelCanvases &canvases);
