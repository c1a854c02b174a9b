#pragma once

#include <QSizeF>
#include <QString>

// One job for a system printer: a finished PDF file handed to the print system as it is, so that
// the printer gets the very vector pages a PDF of the labels holds. (Qt's own print engine would
// draw the label canvases as pictures: widgets rendered on a printer go through a pixmap.)
struct PrintJob
{
    QString printer;
    QString title; // ASCII: print systems pass it on in encodings of their own
    QSizeF pageMm; // the PDF's page, as it lies (wider than high: landscape)
    QString paper; // a named paper ("A4", "Letter"), or empty for a page of exactly pageMm
    int copies = 1;
    bool collate = false;
    enum class Sides { OneSided, LongEdge, ShortEdge } sides = Sides::OneSided;
    int firstPage = 0; // 0: from the first page
    int lastPage = 0;  // 0: to the last page
};

// Submits the PDF at path as one job (CUPS on Linux). An empty string when the print system took
// it, else why not, naming the printer.
QString submitPdfJob(const QString &path, const PrintJob &job);

// Whether the print system's printer of that name takes jobs now: false when it has no such
// printer or the printer rejects jobs (cupsreject), with the reason the print system gives.
bool printerAcceptsJobs(const QString &printer, QString *reason);
