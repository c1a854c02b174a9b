#include "labels/batchfiles.h"

#include "generation/batchcomposer.h"
#include "generation/labelnaming.h"
#include "generation/outputfile.h"
#include "generation/uitext.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <functional>

namespace {

constexpr int kExamples = 3;

QString standardOutput()
{
    return QStringLiteral("-");
}

// The labels of a batch, each with its picture's folder and file.
class PictureWalk : public BatchSink
{
public:
    PictureWalk(const LabelOptions &options, const QString &root,
                std::function<bool(const QString &, const QString &)> each)
        : m_options(options)
        , m_root(root)
        , m_each(std::move(each))
    {
    }
    bool stopped = false;
    void label(const LabelCall &call) override
    {
        if (stopped)
            return;
        const bool suffixOn = call.kind == LabelKind::Decimal ? m_options.decimalSuffix : m_options.hexSuffix;
        const LabelTexts texts = labelTexts(call.kind, call.number, call.port, suffixOn, m_root);
        stopped = !m_each(texts.folder, texts.filePath);
    }
    void listLine(const QString &) override {}

private:
    const LabelOptions &m_options;
    const QString m_root;
    std::function<bool(const QString &, const QString &)> m_each;
};

} // namespace

BatchFiles::BatchFiles(const BatchSettings &settings, const LabelOptions &options, const QString &pictureRoot)
    : m_settings(settings)
    , m_options(options)
    , m_root(pictureRoot)
{
}

QString BatchFiles::fileOf(const QString &path)
{
    if (path == standardOutput())
        return path;
    // Through the links to the file meant, then the deepest folder on its way that is there, as
    // the system names it; the rest as written, cleaned.
    const QString file = QDir::cleanPath(QFileInfo(findOutputPlace(path).file).absoluteFilePath());
    QString existing = file;
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        const QString parent = info.absolutePath();
        if (parent == existing)
            return file;
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return file;
    return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + rest);
}

template <typename Each> void BatchFiles::forEachPicture(Each each) const
{
    if (!m_options.savePictures)
        return;
    const BatchComposer composer(m_settings);
    PictureWalk walk(m_options, fileOf(m_root), each);
    for (int n = composer.firstDevice(); n < composer.endDevice() && !walk.stopped; ++n)
        composer.composeDevice(n, walk);
}

QString BatchFiles::collision(const QVector<BatchFile> &outputs, const QStringList &recordFiles) const
{
    // Two outputs at one file: the later would replace the earlier, and standard output would
    // carry two files run together.
    QHash<QString, const BatchFile *> taken;
    for (const BatchFile &output : outputs) {
        const QString file = fileOf(output.path);
        if (const BatchFile *first = taken.value(file)) {
            if (file == standardOutput())
                return UiText::tr("%1 和 %2 都要写到标准输出（-）：标准输出只能给其中一个，另一个请写到文件。")
                    .arg(first->name, output.name);
            return UiText::tr("%1 %2 和 %3 %4 是同一个文件 %5：后写的会替换先写的。请为其中一个另选文件名。")
                .arg(first->name, first->path, output.name, output.path, file);
        }
        taken.insert(file, &output);
    }
    // The record's files: a list written over the record destroys it.
    for (const QString &record : recordFiles) {
        const QString file = fileOf(record);
        if (const BatchFile *output = taken.value(file))
            return UiText::tr("%1 %2 是已发编号登记册的文件 %3：写到这里会毁掉登记册。请另选文件名。")
                .arg(output->name, output->path, file);
    }
    // The batch's own pictures and their folders, where an output would be written over or would
    // stand in the batch's way; only outputs under the picture folder can be there.
    const QString pictures = fileOf(m_root) + QString::fromUtf8("/二维码/");
    bool inside = false;
    for (auto it = taken.cbegin(); it != taken.cend() && !inside; ++it)
        inside = it.key().startsWith(pictures);
    if (!inside)
        return QString();
    QString refusal;
    QString lastFolder;
    forEachPicture([&](const QString &folder, const QString &file) {
        const BatchFile *output = taken.value(file);
        if (output) {
            refusal = UiText::tr("%1 %2 是这个批次的一张图片的位置（%3）：输出和图片会互相覆盖。请另选文件名。")
                          .arg(output->name, output->path, file);
            return false;
        }
        if (folder != lastFolder) {
            lastFolder = folder;
            if ((output = taken.value(folder))) {
                refusal = UiText::tr("%1 %2 是这个批次的图片文件夹（%3）：图片无法写进去。请另选文件名。")
                              .arg(output->name, output->path, folder);
                return false;
            }
        }
        return true;
    });
    return refusal;
}

BatchFiles::Existing BatchFiles::existingPictures() const
{
    Existing existing;
    existing.folder = fileOf(m_root) + QString::fromUtf8("/二维码");
    // A folder that is not there holds no picture: without the pictures' folder (a root's first
    // batch) none of the batch's labels is walked, else one look per folder, and one per picture
    // only in the folders that are there.
    if (!QFileInfo(existing.folder).isDir())
        return existing;
    QString lastFolder;
    bool folderThere = false;
    forEachPicture([&](const QString &folder, const QString &file) {
        if (folder != lastFolder) {
            lastFolder = folder;
            folderThere = QFileInfo(folder).isDir();
        }
        if (folderThere && QFileInfo::exists(file)) {
            if (existing.examples.size() < kExamples)
                existing.examples << file;
            ++existing.count;
        }
        return true;
    });
    return existing;
}

QString BatchFiles::describe(const Existing &existing)
{
    QStringList names;
    for (const QString &example : existing.examples)
        names << QFileInfo(example).fileName();
    if (existing.count > existing.examples.size())
        names << QStringLiteral("…");
    return UiText::tr("文件夹 %1 中已有这个批次要写的 %2 张图片（%3），是之前的批次写的，这个批次会替换它们。")
        .arg(QDir::toNativeSeparators(existing.folder))
        .arg(existing.count)
        .arg(names.join(UiText::tr("、")));
}

QString BatchFiles::makeFolders(const QVector<BatchFile> &outputs)
{
    // The pictures' root first, then the folders of the outputs inside it (--out labels --list
    // labels/list.txt); a folder elsewhere that is not there is the operator's to make, and the
    // output is refused when it is opened.
    const QString root = QFileInfo(m_root).absoluteFilePath();
    const QString rootFile = fileOf(m_root);
    QStringList folders;
    for (const BatchFile &output : outputs) {
        if (output.path == standardOutput())
            continue;
        const QString folder = QFileInfo(findOutputPlace(output.path).file).absolutePath();
        const QString inRoot = fileOf(folder);
        if (inRoot == rootFile || inRoot.startsWith(rootFile + QLatin1Char('/')))
            folders << folder;
    }
    if (!m_root.isEmpty() && (m_options.savePictures || !folders.isEmpty()))
        folders.prepend(root);
    for (const QString &folder : folders) {
        if (QFileInfo(folder).isDir())
            continue;
        // The outermost folder that is missing is what this batch adds.
        QString outermost = QDir::cleanPath(folder);
        while (!QFileInfo::exists(QFileInfo(outermost).absolutePath()))
            outermost = QFileInfo(outermost).absolutePath();
        if (!QDir().mkpath(folder))
            return UiText::tr("文件夹 %1 无法新建（路径上有文件挡住，或没有写入权限）。").arg(folder);
        if (!m_made.contains(outermost))
            m_made << outermost;
    }
    return QString();
}

namespace {

// Removes `path` and the folders inside it, innermost first, as far as they are empty: rmdir
// takes nothing else.
void removeEmptyFolders(const QString &path)
{
    const QDir dir(path);
    for (const QString &child : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        removeEmptyFolders(dir.filePath(child));
    QDir().rmdir(path);
}

} // namespace

void BatchFiles::removeFoldersMade()
{
    for (const QString &made : qAsConst(m_made))
        removeEmptyFolders(made);
    m_made.clear();
}
