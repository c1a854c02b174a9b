#include "batchcheck.h"

#include "batchcomposer.h"

#include "generation/windowtext.h"

#include <QStringList>

namespace {

// The last device number of a non-empty batch, wide enough not to wrap.
qint64 lastDevice(const BatchSettings &settings)
{
    return qint64(settings.startNumber) + settings.deviceCount - 1;
}

// Collects the number texts that a device's labels print.
class NumberCollector : public BatchSink
{
public:
    void label(const LabelCall &call) override { numbers.append(call.number); }
    void listLine(const QString &) override {}

    QStringList numbers;
};

} // namespace

QString hexRangeRefusal(const BatchSettings &settings)
{
    if (settings.tower || settings.deviceCount <= 0)
        return QString();
    const qint64 last = lastDevice(settings);
    if (last <= kLastDistinctHexDevice)
        return QString();
    return WindowText::tr("设备编号最大为 %1，超过 16777215，十六进制设备码会重复。")
        .arg(last);
}

QString fileNameRefusal(const BatchSettings &settings, bool savePictures)
{
    if (!savePictures || settings.deviceCount <= 0)
        return QString();

    // Within a batch the number texts differ only in their digits, so the
    // labels of the first and the last device show every kind of name the
    // batch can produce.
    const BatchComposer composer(settings);
    NumberCollector collector;
    composer.composeDevice(composer.firstDevice(), collector);
    if (composer.endDevice() - 1 != composer.firstDevice())
        composer.composeDevice(composer.endDevice() - 1, collector);

    for (const QString &number : qAsConst(collector.numbers)) {
        if (isSafeFileName(number))
            continue;
        if (settings.tower)
            return WindowText::tr("编号“%1”不能用作图片的文件夹和文件名，请修改厂商代码“%2”。")
                .arg(number, settings.vendorCode);
        return WindowText::tr("编号“%1”不能用作图片的文件夹和文件名。")
            .arg(number);
    }
    return QString();
}

QString batchRefusal(const BatchSettings &settings, bool savePictures)
{
    const QString range = hexRangeRefusal(settings);
    if (!range.isEmpty())
        return range;
    return fileNameRefusal(settings, savePictures);
}

bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar ch : name) {
        if (forbidden.contains(ch) || ch.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
