#include "codelistfile.h"

#include "generation/windowtext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSaveFile>

namespace {

CodeListWriteResult failure(const QString &text, const QSaveFile &file)
{
    CodeListWriteResult result;
    // The system's reasons ("Permission denied") are Qt's texts, translated under QIODevice.
    const QByteArray reason = file.errorString().toUtf8();
    result.message = text
                         .arg(file.fileName())
                         .arg(QCoreApplication::translate("QIODevice", reason.constData()));
    return result;
}

} // namespace

CodeListWriteResult writeCodeList(QSaveFile &file, const QString &text)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return failure(WindowText::tr("The file %1 could not be opened: %2"), file);

    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const CodeListWriteResult result = failure(WindowText::tr("The file %1 could not be written: %2"), file);
        // Drop the half-written copy; the chosen file has not been touched.
        file.cancelWriting();
        file.commit();
        return result;
    }
    // commit() closes the copy and only then puts it in place of the chosen file.
    if (!file.commit())
        return failure(WindowText::tr("The file %1 could not be written: %2"), file);
    return CodeListWriteResult{true, QString()};
}

CodeListWriteResult writeCodeList(const QString &path, const QString &text)
{
    QSaveFile file(path);
    return writeCodeList(file, text);
}

QString suggestedCodeListPath(const QDateTime &when)
{
    return QStringLiteral("./") + when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))
           + QStringLiteral(".txt");
}
