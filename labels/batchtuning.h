#pragma once

#include <QString>

#include <functional>

// How a batch is run, beside what it makes: where its pictures go and how its pictures are made
// and checked. The program runs with the defaults and the application directory; tests and the
// benchmark change them to compare the ways.
struct BatchTuning
{
    // Folder under which the "二维码" picture folder is made; empty: the application directory.
    QString pictureRoot;
    // Worker threads that encode, write and read back pictures (0: one per usable core).
    int exportThreads = 0;
    // How long a batch runs before its progress shows.
    int progressDelayMs = 1000;
    // Whether written pictures are read back and checked.
    bool readBack = true;
    // Whether the borderless label's pictures are painted by the workers, once a check at the
    // start of the batch shows they come out identical to the canvas grab.
    bool paintInWorkers = true;
    // Whether the framed label's pictures are composed from one grab and their changing parts,
    // once a composed picture has come out identical to a grab.
    bool composeFramed = true;
    // Where the batches are recorded: a connection setting of the record of issued numbers;
    // empty: ZENTAVO_REGISTRY, the settings file's key "registry", or the default SQLite file.
    QString registry;
    // Runs on a worker thread after each picture is written, before it is read back.
    std::function<void(const QString &path, qint64 sequence)> pictureWritten;

    // The picture root in use: pictureRoot, or the application directory.
    QString pictureRootInUse() const;
};
