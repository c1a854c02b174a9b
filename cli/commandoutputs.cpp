/*
 * Wraps the files and prints a batch leaves besides its pictures as BatchOutput objects.
 * CommandOutputs creates only those the command asks for and hands them out as one list. In the
 * list and manifest outputs, prepare opens the file and finish completes it; both return an empty
 * string on success and the error text otherwise.
 */
#include "cli/commandoutputs.h"

#include "cli/interrupts.h"

namespace {

// Asked between labels and pictures by the outputs made after the batch: a signal stops them.
bool signalled()
{
    return interrupts::requested() != 0;
}

} // namespace

ListFileOutput::ListFileOutput(const QString &path)
    : m_list(path)
    , m_path(path)
{
}

QVector<BatchFile> ListFileOutput::files() const
{
    return {BatchFile{QStringLiteral("--list"), m_path}};
}

QString ListFileOutput::prepare()
{
    QString error;
    return m_list.open(error) ? QString() : error;
}

QString ListFileOutput::finish(const BatchSettings &, const BatchOutcome &, bool)
{
    const CodeListWriteResult result = m_list.finish();
    return result.ok ? QString() : result.message;
}

bool ListFileOutput::handsOutCodes() const
{
    return true;
}

ManifestFileOutput::ManifestFileOutput(const QString &path, const LabelOptions &options, const QString &pictureRoot)
    : m_manifest(path)
    , m_path(path)
    , m_options(options)
    , m_pictureRoot(pictureRoot)
{
}

// The hook notes the sequence number of each picture it is told of, and finish passes that set to
// the manifest. It captures this, so the output must outlive the hook.
std::function<void(const QString &, qint64)> ManifestFileOutput::writtenHook()
{
    return [this](const QString &, qint64 sequence) { m_written.add(sequence); };
}

QVector<BatchFile> ManifestFileOutput::files() const
{
    return {BatchFile{QStringLiteral("--manifest"), m_path}};
}

QString ManifestFileOutput::prepare()
{
    QString error;
    return m_manifest.open(error) ? QString() : error;
}

QString ManifestFileOutput::finish(const BatchSettings &settings, const BatchOutcome &outcome, bool)
{
    // Written after a signal too: it lists what was made.
    const CodeListWriteResult result =
        m_manifest.write(settings, m_options, m_pictureRoot, m_written, outcome.stopFile);
    return result.ok ? QString() : result.message;
}

CommandOutputs::CommandOutputs(const BatchCommand &command, const QString &pictureRoot, const LabelCanvases &canvases)
{
    if (!command.listPath.isEmpty())
        m_list.reset(new ListFileOutput(command.listPath));
    if (!command.manifestPath.isEmpty())
        m_manifest.reset(new ManifestFileOutput(command.manifestPath, command.options, pictureRoot));
    // One object serves both the PDF and the printer, so either one is enough to create it.
    if (!command.pdfPath.isEmpty() || !command.printer.isEmpty())
        m_printed.reset(
            new PrintedLabels(command.pdfPath, command.printer, command.options, command.print, canvases, signalled));
}

QVector<BatchOutput *> CommandOutputs::all() const
{
    // The pointers are borrowed from the members, so the list must not be used after this object
    // is gone. The order is list, manifest, printed labels.
    QVector<BatchOutput *> outputs;
    // The casts give the three different pointer types one common type, which the braced list
    // needs; outputs not asked for are null and are left out.
    for (BatchOutput *output : {static_cast<BatchOutput *>(m_list.get()), static_cast<BatchOutput *>(m_manifest.get()),
                                static_cast<BatchOutput *>(m_printed.get())}) {
        if (output)
            outputs << output;
    }
    return outputs;
}
