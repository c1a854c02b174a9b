#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How writing a whole file went, and at which step it failed.
struct WholeFileWrite
{
    enum Step {
        Done,
        Create, // no file could be made in the folder
        Write,  // the bytes could not all be written (a full disk, say)
        Replace // the finished file could not be put under its name
    };

    Step failedAt = Done;
    QString systemError; // the file system's own words, untranslated

    bool isDone() const { return failedAt == Done; }
};

// Puts `bytes` into the file at `path`, which appears under that name only once every byte is
// written: a failed write never leaves a half-written file there, and an older file of that name
// is replaced in one step (or stays as it was). Nothing is synced to disk per file: a batch gets
// its files to the disk once, at its end (PictureSync).
//
// Where the file system makes nameless files (Linux's O_TMPFILE), the file is written without a
// name and linked in when complete: less file-system work than the temporary name and rename
// used everywhere else, with the same guarantee, also when an older file must be replaced. The
// system is told to start writing such a file to the disk at once, without waiting for it, so
// that the batch's one sync at its end has little left to wait for.
WholeFileWrite writeWholeFile(const QString &path, const QByteArray &bytes);

// The way writeWholeFile takes where nameless files are not available: a hidden temporary file
// beside `path`, renamed over it.
WholeFileWrite writeWholeFileThroughTemporaryName(const QString &path, const QByteArray &bytes);

// Gets the files of a batch to the disk once the batch has written them: on Linux one syncfs()
// of the file system the batch's first folder is on, which takes every file and folder written
// there at the cost of one call; on Windows FlushFileBuffers on each file; elsewhere one sync().
class PictureSync
{
public:
    // A file the batch is writing.
    void add(const QString &path);
    // Empty when everything reached the disk (or nothing was added), or the system's own words
    // for what failed.
    QString sync() const;
    // The folder whose file system is synced: the first file's.
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    QStringList m_files; // kept only where files are flushed one by one
};
