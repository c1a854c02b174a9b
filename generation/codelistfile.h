#pragma once

#include <QString>

class QDateTime;
class QSaveFile;

struct CodeListWriteResult
{
    bool ok = false;
    QString message; // empty when ok; otherwise for the operator and the debug channel
};

// Writes text (the list box's plain text) as UTF-8 without BOM, in text mode
// so line feeds become the platform's line ends, with nothing added after the
// last line. The file at path is replaced only by complete new content; when
// anything fails it is left as it was.
CodeListWriteResult writeCodeList(const QString &path, const QString &text);

// The same through a save file whose name the caller has set; lets a test put
// in a file that fails part-way.
CodeListWriteResult writeCodeList(QSaveFile &file, const QString &text);

// The save dialog's start path: "./" + when as "yyyy-MM-dd_hh-mm-ss" + ".txt".
QString suggestedCodeListPath(const QDateTime &when);
