#pragma once

#include "labels/labeloptions.h"

#include "generation/batchsettings.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One file a batch writes besides its pictures (the list, the manifest, a PDF), as the operator
// named it.
struct BatchFile
{
    QString name; // how the operator gave it: "--list", "--manifest", "--pdf", or the window's word
    QString path; // "-": standard output
};

// The files of one batch, checked together before any number is reserved and anything is written:
// its outputs against each other (standard output too), against its own pictures and their
// folders, and against the record's files; and the pictures of an earlier batch that it would
// replace. Paths are compared as the files they lead to: through symbolic links, with "." and ".."
// gone, relative to the current folder.
class BatchFiles
{
public:
    BatchFiles(const BatchSettings &settings, const LabelOptions &options, const QString &pictureRoot);

    // Why the outputs cannot be written as given, naming them and the file; empty when they can.
    QString collision(const QVector<BatchFile> &outputs, const QStringList &recordFiles) const;

    // The pictures already at the paths this batch's pictures take (none without pictures).
    struct Existing
    {
        qint64 count = 0;
        QString folder;       // the batch's picture folder (…/二维码)
        QStringList examples; // the first few of them
    };
    Existing existingPictures() const;
    // The pictures `existing` counts, in the operator's words: how many, which folder, a few names.
    static QString describe(const Existing &existing);

    // Makes the picture root and the folders of the outputs inside it that are not there yet
    // (an output's folder elsewhere is not made: opening it says it is missing); empty, or why
    // one could not be made. removeFoldersMade() takes away those still empty (a batch that did not
    // start leaves nothing behind).
    QString makeFolders(const QVector<BatchFile> &outputs);
    void removeFoldersMade();

    // The file `path` leads to, as collision() compares it.
    static QString fileOf(const QString &path);

private:
    template <typename Each> void forEachPicture(Each each) const;

    const BatchSettings m_settings;
    const LabelOptions m_options;
    const QString m_root;
    QStringList m_made; // folders made here, outermost first
};
