/*
 * Puts a failed label picture into Chinese words for the user. writeFailureReason() looks at the
 * file system when it is called, so it describes the path as it is then, not as it was when the
 * write failed. message() builds its sentence from the failure's stored fields alone, and
 * debugLine() flattens that sentence.
 */
#include "pictures/labelexportfailure.h"

#include "generation/outputfile.h"
#include "generation/uitext.h"

#include <QFileInfo>

namespace {

QString shownText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

} // namespace

QString writeFailureReason(const QString &path, WholeFileWrite::Step failedAt)
{
    const QFileInfo target(path);
    if (target.isDir())
        return UiText::tr("“%1”是一个文件夹,不是文件").arg(path);
    // A device, a pipe or a socket at the picture's path is left alone.
    const OutputPlace place = findOutputPlace(path);
    if (!place.takesAFile())
        return UiText::tr("“%1”是%2,不是普通文件,它保持原样").arg(path, outputPlaceKindName(place.kind));

    const QString folder = target.absolutePath();
    QFileInfo existing(folder);
    // Climbs to the nearest existing ancestor: for /a/b/c.jpg with only /a present, it stops at
    // /a. A root is its own parent, which ends the loop.
    while (!existing.exists()) {
        const QFileInfo parent(existing.absolutePath());
        if (parent.absoluteFilePath() == existing.absoluteFilePath())
            break;
        existing = parent;
    }
    // Tested before the missing folder, since a file in the way also leaves the folder missing.
    if (existing.exists() && !existing.isDir())
        return UiText::tr("“%1”是一个文件,不是文件夹").arg(existing.filePath());
    if (existing.absoluteFilePath() != QFileInfo(folder).absoluteFilePath())
        return UiText::tr("文件夹“%1”不存在").arg(folder);
    if (!existing.isWritable())
        return UiText::tr("没有在文件夹“%1”中写入的权限").arg(folder);

    switch (failedAt) {
    case WholeFileWrite::Write:
        return UiText::tr("写入时出错,磁盘可能已满");
    case WholeFileWrite::Replace:
        return UiText::tr("新图片无法替换原有的同名文件");
    default:
        return UiText::tr("文件无法新建");
    }
}

QString LabelExportFailure::message() const
{
    switch (kind) {
    case None:
        return QString();
    case WriteFailed:
        return UiText::tr("无法保存图片文件“%1”:%2。").arg(path, reason);
    case Unreadable:
        // One arg() call fills all places in a single pass, so a "%2" inside the path stays
        // literal.
        return UiText::tr("图片文件“%1”有误:%2。二维码应为“%3”。").arg(path, reason, shownText(expected));
    case Mismatch:
        return UiText::tr("图片文件“%1”中的二维码内容不对:应为“%2”,读出的是“%3”。")
            .arg(path, shownText(expected), shownText(read));
    case WrongLevel:
        return UiText::tr("图片文件“%1”中的二维码纠错等级不对:应为 %2,读出的是 %3。")
            .arg(path, expectedLevel, readLevel);
    }
    return QString();
}

QString LabelExportFailure::debugLine() const
{
    QString line = message();
    // The path or code text may contain line breaks.
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}
