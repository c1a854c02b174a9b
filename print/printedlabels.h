#pragma once

#include "print/labelprintoptions.h"

#include "labels/batchsession.h"
#include "labels/labelcanvases.h"
#include "labels/labeloptions.h"

#include <QString>

#include <functional>

// A batch's labels for the printer as an output of its session: a PDF file and a printer (either
// may be left out), refused with the batch when its labels cannot be printed so, and made only of
// a batch whose every label and earlier output was made: the PDF first, then the printer's job.
class PrintedLabels : public BatchOutput
{
public:
    // `stop`, asked between labels while the PDF or the job is drawn, ends it there (a signal).
    PrintedLabels(const QString &pdfPath, const QString &printer, const LabelOptions &options,
                  const LabelPrintOptions &print, const LabelCanvases &canvases,
                  std::function<bool()> stop = std::function<bool()>());

    // The labels cannot be printed so, or the printer is not there or takes no jobs.
    QString refusal(const BatchSettings &settings) override;
    // The PDF is written once the batch is complete, but a place that takes no file (a device, a
    // pipe, a folder) is refused before anything is written.
    QString prepare() override;
    QString finish(const BatchSettings &settings, const BatchOutcome &outcome, bool whole) override;
    QVector<BatchFile> files() const override;

private:
    const QString m_pdfPath;
    const QString m_printer;
    const LabelOptions m_options;
    const LabelPrintOptions m_print;
    const LabelCanvases m_canvases;
    const std::function<bool()> m_stop;
};
