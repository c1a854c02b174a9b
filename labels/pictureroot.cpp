/*
 * Finds a folder that pictures can really be written to and explains why others cannot.
 * choosePictureRoot() walks the candidates in order and stops at the first that passes the probe;
 * for each one that fails it collects a reason from folderNotWritableReason(), and these are
 * joined into one message if none passes.
 */
#include "labels/pictureroot.h"

#include "generation/uitext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const QString pictureFolderName = QString::fromUtf8("二维码");

// Whether a file can be created in `folder`, made first when it is missing.
bool canWriteInto(const QString &folder)
{
    // mkpath() also makes missing parents. A folder made here stays, even when its candidate is
    // then refused.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.zentavo-probe-XXXXXX"));
    return probe.open(); // removed again when it goes out of scope
}

} // namespace

QStringList defaultPictureRoots()
{
    QStringList roots;
    roots << QCoreApplication::applicationDirPath();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty())
        roots << pictures;
    roots << QDir::homePath();
    // The first of two equal entries is kept, so the order of preference survives and no folder is
    // tried or named twice.
    roots.removeDuplicates();
    return roots;
}

PictureRootChoice choosePictureRoot(const QStringList &candidates)
{
    PictureRootChoice choice;
    QStringList refused;
    for (int i = 0; i < candidates.size(); ++i) {
        const QString folder = QDir(candidates.at(i)).filePath(pictureFolderName);
        if (canWriteInto(folder)) {
            choice.root = candidates.at(i);
            choice.fallback = i > 0;
            return choice;
        }
        refused << folderNotWritableReason(folder);
    }
    // Reached only when no candidate passed, so `root` is still empty and callers can tell by
    // that.
    choice.message = UiText::tr("图片无法保存：以下文件夹都不能写入。\n%1").arg(refused.join(QLatin1Char('\n')));
    return choice;
}

QString folderNotWritableReason(const QString &folder)
{
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    // Climbs to the deepest path that exists: for /a/b/c with only /a present it stops at /a. The
    // root check and the comparison with `up` both end the climb when there is no parent left.
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        const QString up = QFileInfo(existing).path();
        if (up == existing)
            break;
        existing = up;
    }
    // Cleaned in the same way as `existing`, so the two are equal exactly when the climb took no
    // step, that is, when something already stands at the wanted path.
    const QString wanted = QDir::cleanPath(QDir(folder).absolutePath());
    if (!QFileInfo(existing).isDir() && existing == wanted)
        return UiText::tr("无法创建文件夹“%1”：那里已有一个同名的文件。").arg(folder);
    if (!QFileInfo(existing).isDir())
        return UiText::tr("无法创建文件夹“%1”：“%2”是一个文件，不是文件夹。").arg(folder, existing);
    if (existing == wanted)
        return UiText::tr("文件夹“%1”不能写入（没有写入权限或磁盘已满）。").arg(folder);
    return UiText::tr("无法创建文件夹“%1”：文件夹“%2”不能写入（没有写入权限）。").arg(folder, existing);
}
