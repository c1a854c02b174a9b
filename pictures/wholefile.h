#pragma once

#include <QByteArray>
#include <QString>

// How writing a whole file went, and at which step it failed.
struct WholeFileWrite
{
    enum Step {
        Done,
        Create,  // no file could be made in the folder
        Write,   // the bytes could not all be written (a full disk, say)
        Replace  // the finished file could not be put under its name
    };

    Step failedAt = Done;
    QString systemError; // the file system's own words, untranslated

    bool isDone() const { return failedAt == Done; }
};

// Puts `bytes` into the file at `path`, which appears under that name only once every byte is
// written: a failed write never leaves a half-written file there, and an older file of that name
// is replaced in one step (or stays as it was). Nothing is synced to disk, as with any file that
// QFile or QImage::save writes.
//
// Where the file system makes nameless files (Linux's O_TMPFILE), the file is written without a
// name and linked in when complete: less file-system work than the temporary name and rename
// used everywhere else, with the same guarantee, also when an older file must be replaced.
WholeFileWrite writeWholeFile(const QString &path, const QByteArray &bytes);

// The way writeWholeFile takes where nameless files are not available: a hidden temporary file
// beside `path`, renamed over it.
WholeFileWrite writeWholeFileThroughTemporaryName(const QString &path, const QByteArray &bytes);
