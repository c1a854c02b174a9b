#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

class QSaveFile;

// The one rule for every file the program writes (the pictures, the list, the manifest, a PDF, the
// settings):
// - it goes onto a regular file or a new name only: a folder, a device, a named pipe or a socket
//   there is refused and left alone, where putting a new file in its place would turn
//   /dev/null into a plain file;
// - a symbolic link stays a link, and the file it leads to gets the content (written beside that
//   file and put in its place);
// - it appears whole or not at all, and an older file stays as it was when anything fails;
// - a failure names the file and its reason in plain words (a full disk as "磁盘已满").

// What is at a path the program is to write.
struct OutputPlace
{
    enum Kind { Missing, Regular, Folder, Device, Fifo, Socket, Other };
    Kind kind = Missing;
    // Where the content goes: the path itself, or the end of its symbolic links (which need not
    // exist yet).
    QString file;

    bool takesAFile() const { return kind == Missing || kind == Regular; }
};

// Looks at `path` (following symbolic links, as far as they lead).
OutputPlace findOutputPlace(const QString &path);

// What the kind is called, for the operator ("设备", "命名管道").
QString outputPlaceKindName(OutputPlace::Kind kind);

// Why `path`, at which `place` is, takes no file: names the path and what is there. Empty when it
// takes one.
QString outputPlaceRefusal(const QString &path, const OutputPlace &place);

// Whether the file system of `path`'s folder has less than `bytes` bytes left (at least one):
// the reason of a failed write then is a full disk, whatever the system said.
bool outputDiskFull(const QString &path, qint64 bytes = 1);

// A failed write of `path` in plain words: the disk is full, or the system's reason in the
// operator's language. The older file is kept; the words say so.
QString outputWriteFailure(const QString &path, const QString &systemError, qint64 bytesLeftToWrite = 1);

// One file written under the rule through a QSaveFile: opened after the place is checked, written
// in any number of pieces, put in place of the older file only by commit(). An output that is not
// committed (a failure, a cancel, its end) leaves nothing behind.
class OutputFile
{
public:
    explicit OutputFile(const QString &path);
    // Writes through `file`, whose name is set: a test puts in a save file that fails part-way.
    explicit OutputFile(QSaveFile &file);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // The path as given, as the operator named it.
    const QString &path() const { return m_path; }

    // Checks the place and opens the copy: empty, or why the file cannot be written there (nothing
    // is touched then). `mode` adds to WriteOnly (Text for the platform's line ends).
    QString open(QIODevice::OpenMode mode = QIODevice::WriteOnly);
    bool isOpen() const;
    // The copy, for writers that take a device (QPdfWriter); null before open().
    QIODevice *device();

    // Appends `bytes`; false once any write failed (the failure is told by commit()).
    bool write(const QByteArray &bytes);
    // Cuts what was written to its first `size` bytes and goes on from there.
    bool truncate(qint64 size);
    // Bytes written so far.
    qint64 size() const { return m_size; }

    // Puts the complete copy in place of the file in one step. Empty when done; else why not, and
    // the file at the path is as it was.
    QString commit();
    // Drops the copy: the file at the path is as it was.
    void cancel();

private:
    QString failure();

    QString m_path;
    std::unique_ptr<QSaveFile> m_own;
    QSaveFile *m_file;
    qint64 m_size = 0;
    bool m_writeFailed = false;
};

// Writes `bytes` whole to `path` under the rule: empty, or why not.
QString writeOutputFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly);
