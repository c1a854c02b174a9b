#include "print/printedlabels.h"

#include "print/labeldocument.h"
#include "print/labelprint.h"

#include "generation/outputfile.h"

PrintedLabels::PrintedLabels(const QString &pdfPath, const QString &printer, const LabelOptions &options,
                             const LabelPrintOptions &print, const LabelCanvases &canvases)
    : m_pdfPath(pdfPath)
    , m_printer(printer)
    , m_options(options)
    , m_print(print)
    , m_canvases(canvases)
{
}

QString PrintedLabels::refusal(const BatchSettings &settings)
{
    return LabelDocument(settings, m_options, m_print, m_canvases).refusal();
}

QString PrintedLabels::prepare()
{
    return m_pdfPath.isEmpty() ? QString() : outputPlaceRefusal(m_pdfPath, findOutputPlace(m_pdfPath));
}

QString PrintedLabels::finish(const BatchSettings &settings, const BatchOutcome &, bool whole)
{
    if (!whole)
        return QString();
    if (!m_pdfPath.isEmpty()) {
        const LabelPrintResult pdf = writeLabelPdf(m_pdfPath, settings, m_options, m_print, m_canvases);
        if (!pdf.ok)
            return pdf.message;
    }
    if (!m_printer.isEmpty()) {
        const LabelPrintResult job = printLabels(m_printer, settings, m_options, m_print, m_canvases);
        if (!job.ok)
            return job.message;
    }
    return QString();
}
