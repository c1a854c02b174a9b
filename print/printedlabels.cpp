/*
 * Delivers a completed batch's labels as a PDF file, a print job or both. The session's early
 * calls, refusal and prepare, turn the batch down while nothing has been made; finish later draws
 * the outputs from the same options. An empty path or printer name switches that output off.
 */
#include "print/printedlabels.h"

#include "print/labeldocument.h"
#include "print/labelprint.h"

#include "generation/outputfile.h"

PrintedLabels::PrintedLabels(const QString &pdfPath, const QString &printer, const LabelOptions &options,
                             const LabelPrintOptions &print, const LabelCanvases &canvases, std::function<bool()> stop)
    : m_pdfPath(pdfPath)
    , m_printer(printer)
    , m_options(options)
    , m_print(print)
    , m_canvases(canvases)
    , m_stop(std::move(stop))
{
}

QString PrintedLabels::refusal(const BatchSettings &settings)
{
    const QString labels = LabelDocument(settings, m_options, m_print, m_canvases).refusal();
    // The printer is asked before any number is reserved: a batch for a printer that is not there
    // or takes no jobs would be made for nothing.
    if (!labels.isEmpty() || m_printer.isEmpty())
        return labels;
    return printerRefusal(m_printer);
}

QVector<BatchFile> PrintedLabels::files() const
{
    if (m_pdfPath.isEmpty())
        return {};
    // The path is listed as given, so a - for standard output appears here too.
    return {BatchFile{QStringLiteral("--pdf"), m_pdfPath}};
}

QString PrintedLabels::prepare()
{
    // Standard output takes any PDF.
    if (m_pdfPath.isEmpty() || m_pdfPath == QLatin1String("-"))
        return QString();
    return outputPlaceRefusal(m_pdfPath, findOutputPlace(m_pdfPath));
}

QString PrintedLabels::finish(const BatchSettings &settings, const BatchOutcome &, bool whole)
{
    // A batch that broke off is no failure of this output, so it adds no message.
    if (!whole)
        return QString();
    if (!m_pdfPath.isEmpty()) {
        const LabelPrintResult pdf = writeLabelPdf(m_pdfPath, settings, m_options, m_print, m_canvases, m_stop);
        if (!pdf.ok)
            return pdf.message;
    }
    // A failed PDF has already returned, so no job follows it.
    if (!m_printer.isEmpty()) {
        const LabelPrintResult job = printLabels(m_printer, settings, m_options, m_print, m_canvases, m_stop);
        if (!job.ok)
            return job.message;
    }
    return QString();
}
