/*
 * Hands a finished PDF to CUPS as one job and asks CUPS whether a printer takes jobs. submitPdfJob
 * turns each field of a PrintJob into a named option, adding copies, landscape and page ranges
 * only where they differ from the plain case.
 */
#include "print/printjob.h"

#include "generation/uitext.h"

#include <QByteArray>
#include <QFile>

#include <cups/cups.h>

namespace {

// The media a page of exactly this size is asked for by: CUPS's custom size, or the named paper.
QByteArray mediaOf(const PrintJob &job)
{
    if (!job.paper.isEmpty())
        return job.paper.toLatin1();
    // Two decimals and a point in any locale: 53.4 x 34 mm gives Custom.53.40x34.00mm.
    return QStringLiteral("Custom.%1x%2mm")
        .arg(job.pageMm.width(), 0, 'f', 2)
        .arg(job.pageMm.height(), 0, 'f', 2)
        .toLatin1();
}

} // namespace

QString submitPdfJob(const QString &path, const PrintJob &job)
{
    cups_option_t *options = nullptr;
    int count = 0;
    const auto add = [&](const char *name, const QByteArray &value) {
        // The call may move the option array and returns its new length, so both are kept for the
        // next call.
        count = cupsAddOption(name, value.constData(), count, &options);
    };
    add("media", mediaOf(job));
    // The pages are drawn at their size in millimetres: the print system must not fit them again.
    add("print-scaling", "none");
    // A custom size already says which side is wider; a named paper does not.
    if (!job.paper.isEmpty() && job.pageMm.width() > job.pageMm.height())
        add("landscape", "true");
    if (job.copies > 1) {
        add("copies", QByteArray::number(job.copies));
        add("multiple-document-handling",
            job.collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies");
    }
    switch (job.sides) {
    case PrintJob::Sides::OneSided:
        add("sides", "one-sided");
        break;
    case PrintJob::Sides::LongEdge:
        add("sides", "two-sided-long-edge");
        break;
    case PrintJob::Sides::ShortEdge:
        add("sides", "two-sided-short-edge");
        break;
    }
    if (job.firstPage > 0 || job.lastPage > 0) {
        // Only a last page of 5 gives 1-5; only a first page of 3 gives 3-, open to the end.
        const int first = job.firstPage > 0 ? job.firstPage : 1;
        add("page-ranges",
            job.lastPage > 0 ? QByteArray::number(first) + '-' + QByteArray::number(job.lastPage)
                             : QByteArray::number(first) + '-');
    }
    const int id = cupsPrintFile(job.printer.toLocal8Bit().constData(), QFile::encodeName(path).constData(),
                                 job.title.toLatin1().constData(), count, options);
    cupsFreeOptions(count, options);
    // Job numbers start at 1; 0 means the job was not created.
    if (id > 0)
        return QString();
    return UiText::tr("打印机“%1”没有接受打印任务：%2").arg(job.printer, QString::fromLocal8Bit(cupsLastErrorString()));
}

bool printerAcceptsJobs(const QString &printer, QString *reason)
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toLocal8Bit().constData(), nullptr);
    if (!dest) {
        *reason = QString::fromLocal8Bit(cupsLastErrorString());
        return false;
    }
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char *why = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
    // A printer that does not state the attribute counts as accepting.
    const bool accepts = !accepting || qstrcmp(accepting, "false") != 0;
    // The text is copied before the destination that owns it is freed.
    if (!accepts)
        *reason = QString::fromLocal8Bit(why ? why : "");
    cupsFreeDests(1, dest);
    return accepts;
}
