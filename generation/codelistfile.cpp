/*
 * Writes a batch's list as UTF-8 through a QSaveFile and suggests a time-stamped file name; the
 * path overload only builds the save file for the other one.
 */
#include "generation/codelistfile.h"

#include "generation/outputfile.h"

#include <QDateTime>
#include <QSaveFile>

CodeListWriteResult writeCodeList(QSaveFile &file, const QString &text)
{
    OutputFile output(file);
    QString message = output.open(QIODevice::Text);
    // A failed open skips both write and commit, and its message is what the caller gets.
    if (message.isEmpty()) {
        output.write(text.toUtf8());
        message = output.commit();
    }
    return CodeListWriteResult{message.isEmpty(), message};
}

CodeListWriteResult writeCodeList(const QString &path, const QString &text)
{
    QSaveFile file(path);
    return writeCodeList(file, text);
}

QString suggestedCodeListPath(const QDateTime &when)
{
    return QStringLiteral("./") + when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".txt");
}
