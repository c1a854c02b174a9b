#pragma once

#include "pictures/wholefile.h"

#include <QByteArray>
#include <QString>

// What went wrong with one label picture of a batch. A default-constructed value means "nothing".
struct LabelExportFailure
{
    enum Kind {
        None,
        WriteFailed, // the file could not be written (reason says why)
        Unreadable,  // the written file holds no QR symbol that can be read
        Mismatch,    // the symbol read back carries another text than the label's code
        WrongLevel   // the symbol carries the code at another error-correction level than the batch's
    };

    Kind kind = None;
    qint64 sequence = -1;  // the picture's place in the batch
    QString path;          // the picture file
    QByteArray expected;   // code text the label should carry, UTF-8
    QByteArray read;       // what the symbol carried (Mismatch)
    QString expectedLevel; // the batch's error-correction level, "L" to "H" (WrongLevel)
    QString readLevel;     // the level the symbol's format bits name (WrongLevel)
    QString reason;        // why writing failed, in plain Chinese words (WriteFailed)
    QString systemError;   // the writer's or file system's own error text (WriteFailed), untranslated

    bool isFailure() const { return kind != None; }
    // For the user: one Chinese sentence naming the file and what went wrong.
    QString message() const;
    // The same on one line, for the debug channel.
    QString debugLine() const;
};

// Says in plain words why a file could not be put at `path`, looking at the folders on the way
// there; the step the write failed at covers what the folders do not explain.
QString writeFailureReason(const QString &path, WholeFileWrite::Step failedAt);
