#pragma once

#include "cli/batchcommand.h"
#include "cli/listoutput.h"
#include "cli/manifest.h"

#include "labels/batchsession.h"
#include "labels/labelcanvases.h"
#include "print/printedlabels.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

// The list file (or standard output) as an output of the batch: opened before the numbers are
// reserved, written whole at the end, also of a batch that stopped (what was written is listed).
// It hands the batch's codes out.
class ListFileOutput : public BatchOutput
{
public:
    explicit ListFileOutput(const QString &path);

    ListOutput &list() { return m_list; }

    QString prepare() override;
    QString finish(const BatchSettings &settings, const BatchOutcome &outcome, bool whole) override;
    bool handsOutCodes() const override;
    QVector<BatchFile> files() const override;

private:
    ListOutput m_list;
    const QString m_path;
};

// The manifest as an output of the batch: opened before the numbers are reserved, written at the
// end with a row for each picture that reached its file.
class ManifestFileOutput : public BatchOutput
{
public:
    ManifestFileOutput(const QString &path, const LabelOptions &options, const QString &pictureRoot);

    // Tells the manifest of each picture written, from the export workers.
    std::function<void(const QString &, qint64)> writtenHook();

    QString prepare() override;
    QString finish(const BatchSettings &settings, const BatchOutcome &outcome, bool whole) override;
    QVector<BatchFile> files() const override;

private:
    ManifestOutput m_manifest;
    const QString m_path;
    const LabelOptions m_options;
    const QString m_pictureRoot;
    WrittenPictures m_written;
};

// The outputs a command line asks for, in the order they are checked and made: the list, the
// manifest, the labels for the printer (PDF, then printer).
class CommandOutputs
{
public:
    CommandOutputs(const BatchCommand &command, const QString &pictureRoot, const LabelCanvases &canvases);

    ListOutput *list() { return m_list ? &m_list->list() : nullptr; }
    ManifestFileOutput *manifest() { return m_manifest.get(); }
    QVector<BatchOutput *> all() const;

private:
    std::unique_ptr<ListFileOutput> m_list;
    std::unique_ptr<ManifestFileOutput> m_manifest;
    std::unique_ptr<PrintedLabels> m_printed;
};
