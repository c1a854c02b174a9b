#pragma once

#include <QLockFile>
#include <QString>

// The lock a batch holds on its picture folder ("二维码/") from its first picture to its end, so
// that two batches (two instances of the program, or the window and the command line) never
// write into one folder at once: each would replace the other's pictures after its own read-back
// had passed. A lock whose process no longer runs on this machine is taken over.
class PictureFolderLock
{
public:
    explicit PictureFolderLock(const QString &pictureFolder);

    // Takes the lock, making the folder if need be. Empty when the batch may write; otherwise
    // why not, for the operator, naming the process and the machine that hold the folder. When
    // the folder cannot be made there is nothing to lock: empty too, and making the picture's
    // own folder then fails with its own message.
    QString take();

    static QString lockFileName() { return QStringLiteral(".zentavo-batch.lock"); }

private:
    QString m_folder;
    QLockFile m_lock;
};
