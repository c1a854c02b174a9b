#include "generation/listsize.h"

#include "generation/batchcomposer.h"
#include "generation/uitext.h"

#include <algorithm>

namespace {

// Measured on the shown window's list box (bench/, case list): about 460 bytes per line for its
// document's blocks and layouts, two bytes per character and up to as much again while its text
// grows; a save takes the text once more (two bytes per character) and its UTF-8 bytes.
constexpr qint64 kBytesPerLine = 480;
constexpr qint64 kBytesPerChar = 4 + 2;
constexpr qint64 kBytesPerUtf8Byte = 1;
// The window itself, its list empty.
constexpr qint64 kWindowBytes = qint64(64) << 20;

// The lines of one device and the length of its longest line.
class LineMeasure : public BatchSink
{
public:
    qint64 lines = 0;
    qint64 longest = 0;
    qint64 longestUtf8 = 0;
    void label(const LabelCall &) override {}
    void listLine(const QString &line) override
    {
        ++lines;
        longest = std::max<qint64>(longest, line.size());
        longestUtf8 = std::max<qint64>(longestUtf8, line.toUtf8().size());
    }
};

} // namespace

ListSize batchListSize(const BatchSettings &settings)
{
    const BatchComposer composer(settings);
    const qint64 devices = qint64(composer.endDevice()) - composer.firstDevice();
    ListSize size;
    if (devices <= 0)
        return size;
    LineMeasure first;
    composer.composeDevice(composer.firstDevice(), first);
    LineMeasure last;
    composer.composeDevice(composer.endDevice() - 1, last);
    const qint64 longest = std::max(first.longest, last.longest) + 1;
    const qint64 longestUtf8 = std::max(first.longestUtf8, last.longestUtf8) + 1;
    size.lines = devices * first.lines;
    size.chars = size.lines * longest;
    size.utf8Bytes = size.lines * longestUtf8;
    return size;
}

qint64 listBoxBytes(const ListSize &size)
{
    return kWindowBytes + size.lines * kBytesPerLine + size.chars * kBytesPerChar + size.utf8Bytes * kBytesPerUtf8Byte;
}

QString listSizeRefusal(const BatchSettings &settings)
{
    const ListSize size = batchListSize(settings);
    if (listBoxBytes(size) <= kListBoxBudgetBytes)
        return QString();
    // The most lines of this length that fit.
    const qint64 perLine = listBoxBytes({1, size.chars / size.lines, size.utf8Bytes / size.lines}) - kWindowBytes;
    const qint64 mostLines = (kListBoxBudgetBytes - kWindowBytes) / perLine;
    const auto mb = [](qint64 bytes) { return QString::number(double(bytes) / 1e6, 'f', 1); };
    return UiText::tr("列表太大，列表框容纳不下：这批将有 %1 行、约 %2 MB 文本，需要约 %3 MB 内存；"
                      "列表框以 %4 GB 内存为限，这样长的行最多 %5 行。\n"
                      "请减少设备数量或端口数量，或用命令行程序逐行写出列表文件："
                      "zentavo-batch --list 文件名")
        .arg(size.lines)
        .arg(mb(size.utf8Bytes))
        .arg(mb(listBoxBytes(size)))
        .arg(kListBoxBudgetBytes >> 30)
        .arg(mostLines);
}
