#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

// The PDF and barcode tools the print tests read their output with: poppler's command-line tools
// and libzbar. Each runs the real tool on the real file.

// Runs program with arguments (no shell), up to two minutes; its standard output, or a null
// array when it could not start, failed or timed out (then *error says why).
QByteArray runTool(const QString &program, const QStringList &arguments, QString *error);

// The pages of pdf rendered by pdftoppm at dpi, as grey images in page order; empty on failure.
QVector<QImage> renderPdf(const QString &pdf, int dpi, QString *error);

// pdfinfo's page count and the size of page 1 in millimetres; -1 / empty on failure.
int pdfPageCount(const QString &pdf, QString *error);
QSizeF pdfPageSizeMm(const QString &pdf, QString *error);

// Number of images in the PDF (pdfimages -list); -1 on failure.
int pdfImageCount(const QString &pdf, QString *error);

// The fonts of the PDF (pdffonts): each font's name and whether the file embeds it; empty on
// failure (then *error says why) or when it has none.
struct PdfFont
{
    QString name;
    bool embedded = false;
};
QVector<PdfFont> pdfFonts(const QString &pdf, QString *error);

// One word of pdftotext -bbox: its text and box in millimetres from the page's top left corner.
struct PdfWord
{
    int page = 0; // from 0
    QString text;
    QRectF boxMm;
};
QVector<PdfWord> pdfWords(const QString &pdf, QString *error);

// The QR symbols zbar finds in the image, their data as UTF-8 text, in no particular order.
QStringList zbarRead(const QImage &image);

// What is wrong with pdf as the vector label pages of a batch whose label codes are `codes`, in
// batch order: pictures in it, a font it does not embed, a page count other than one page per
// label, or a page whose symbol does not read back (at 600 dpi) as its label's code. Empty when
// nothing is.
QString vectorLabelPdfProblem(const QString &pdf, const QStringList &codes);
