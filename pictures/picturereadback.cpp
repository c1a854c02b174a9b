#include "pictures/picturereadback.h"

#include "pictures/jpegencode.h"
#include "pictures/qrdecode.h"

#include "generation/uitext.h"

#include <QFile>
#include <QImage>

namespace {

LabelExportFailure unreadable(const QString &reason)
{
    LabelExportFailure failure;
    failure.kind = LabelExportFailure::Unreadable;
    failure.reason = reason;
    return failure;
}

// Lowers the shared reduction to `to`, unless another worker has lowered it further already.
void lowerReduction(std::atomic<int> &reduction, int to)
{
    int current = reduction.load(std::memory_order_relaxed);
    while (current > to && !reduction.compare_exchange_weak(current, to, std::memory_order_relaxed)) {}
}

// The part of a picture scaled down by `factor` that lies wholly inside `area` of the full-size
// one: a reduced pixel on the area's edge also averages what lies beside it.
QRect reducedInside(const QRect &area, int factor)
{
    const int left = (area.left() + factor - 1) / factor;
    const int top = (area.top() + factor - 1) / factor;
    const int right = (area.left() + area.width()) / factor;  // one past the last column
    const int bottom = (area.top() + area.height()) / factor; // one past the last row
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

bool matches(const QrReading &reading, const QByteArray &expected, const QString &level)
{
    return reading.found && reading.bytes == expected && reading.level == level;
}

// Whether the symbol area of `grey`, read alone, gives the expected bytes at the level; false
// without an area.
bool areaReadMatches(const QImage &grey, const QRect &area, const QByteArray &expected, const QString &level)
{
    if (!area.isValid())
        return false;
    return matches(decodeQrAlone(grey, area), expected, level);
}

// Whether a quick read of `grey` (the picture scaled down by `factor`) gives the expected bytes
// at the level: the symbol area alone first, then the whole picture.
bool quickReadMatches(const QImage &grey, int factor, const QRect &symbolArea, const QByteArray &expected,
                      const QString &level)
{
    // Without an area the reduced rect is empty too, and the area read is skipped.
    if (areaReadMatches(grey, reducedInside(symbolArea, factor), expected, level))
        return true;
    return matches(decodeQr(grey, QrSearch::Quick), expected, level);
}

} // namespace

LabelExportFailure checkPicture(const QString &path, const QByteArray &expected, const QString &level,
                                const QRect &symbolArea, const QByteArray &written, std::atomic<int> &reduction,
                                LabelJpegDecoder &decoder)
{
    const QString notAPicture = UiText::tr("文件无法作为图片打开");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(notAPicture);
    const QByteArray jpeg = file.readAll();
    file.close();

    // Known whole, the quick reads go down to full size, on the top rows.
    const bool knownWhole = symbolArea.isValid() && jpeg == written;
    const int symbolRows = symbolArea.y() + symbolArea.height();
    const int last = knownWhole ? 1 : 2;
    for (int factor = reduction.load(std::memory_order_relaxed); factor >= last; factor /= 2) {
        QImage grey;
        if (factor == 4)
            grey = decoder.readQuarter(jpeg, knownWhole ? symbolRows : -1);
        else
            grey = knownWhole ? readJpegLuminanceTop(jpeg, factor, symbolRows) : readJpegLuminance(jpeg, factor);
        if (grey.isNull())
            break;
        if (quickReadMatches(grey, factor, symbolArea, expected, level)) {
            lowerReduction(reduction, factor);
            return {};
        }
    }

    const QImage grey = readJpegLuminance(jpeg);
    if (grey.isNull())
        return unreadable(notAPicture);
    if (areaReadMatches(grey, symbolArea, expected, level)) {
        lowerReduction(reduction, 1);
        return {};
    }
    const QrReading reading = decodeQr(grey);
    if (!reading.found)
        return unreadable(UiText::tr("读不出其中的二维码"));
    if (reading.bytes != expected) {
        LabelExportFailure failure;
        failure.kind = LabelExportFailure::Mismatch;
        failure.read = reading.bytes;
        return failure;
    }
    if (reading.level != level) {
        LabelExportFailure failure;
        failure.kind = LabelExportFailure::WrongLevel;
        failure.expectedLevel = level;
        failure.readLevel = reading.level;
        return failure;
    }
    lowerReduction(reduction, 1);
    return {};
}
