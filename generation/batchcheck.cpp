/*
 * Tests a batch's settings and words the reason when they cannot be used. Each refusal function
 * returns an empty string for settings it accepts, and batchRefusal() asks them in a fixed order
 * and gives the first reason. The range, code and name checks accept a batch without devices; the
 * control character check looks at the texts whatever the device count. File names are not
 * predicted but taken from labels that BatchComposer sends to a NumberCollector.
 */
#include "generation/batchcheck.h"

#include "generation/batchcodes.h"
#include "generation/batchcomposer.h"
#include "generation/labelnaming.h"

#include "generation/uitext.h"

#include <QStringList>

namespace {

// The last device number of a non-empty batch, wide enough not to wrap.
qint64 lastDevice(const BatchSettings &settings)
{
    // The cast on the first operand makes the whole sum 64-bit. Start 100 with 5 devices ends at
    // 104.
    return qint64(settings.startNumber) + settings.deviceCount - 1;
}

// Collects the number texts that a device's labels print, and the names of their picture files.
class NumberCollector : public BatchSink
{
public:
    explicit NumberCollector(const BatchSettings &settings)
        : m_settings(settings)
    {
    }
    void label(const LabelCall &call) override
    {
        numbers.append(call.number);
        // The suffix switches of the labels are the form's 是否需要端口号 and FF二维码是否带FF.
        const bool suffixOn = call.kind == LabelKind::Decimal ? m_settings.portCodes : m_settings.ffTail;
        const LabelTexts texts = labelTexts(call.kind, call.number, call.port, suffixOn, QString());
        // The file path is the folder, one separator and the name; with a folder of 10 characters
        // the name starts at index 11.
        fileNames.append(texts.filePath.mid(texts.folder.size() + 1));
    }
    // Names come from labels alone, so list lines are dropped.
    void listLine(const QString &) override {}

    QStringList numbers;
    QStringList fileNames;

private:
    // A reference, so the settings must outlive the collector.
    const BatchSettings &m_settings;
};

// The first control character of text and its position (from 1), or 0.
int firstControlCharacter(const QString &text, QChar *found)
{
    for (int i = 0; i < text.size(); ++i) {
        // Covers U+0000 to U+001F and U+007F. isSafeFileName() goes by the Unicode category, which
        // also takes in U+0080 to U+009F.
        const ushort u = text.at(i).unicode();
        if (u < 0x20 || u == 0x7f) {
            *found = text.at(i);
            return i + 1;
        }
    }
    // The character behind found is left untouched here, so callers read it only after a positive
    // result.
    return 0;
}

QString codePoint(QChar ch)
{
    // Pads to four hexadecimal digits: a tab becomes U+0009, a delete character U+007F.
    return QStringLiteral("U+%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString hexRangeRefusal(const BatchSettings &settings)
{
    // Tower batches are exempt from this limit, but not from the one in deviceRangeRefusal().
    if (settings.tower || settings.deviceCount <= 0)
        return QString();
    const qint64 last = lastDevice(settings);
    if (last <= kLastDistinctHexDevice)
        return QString();
    // The limit is spelled out in the text while the test uses kLastDistinctHexDevice, so a change
    // to the constant must be made here too.
    return UiText::tr("设备编号最大为 %1，超过 16777215，十六进制设备码会重复。").arg(last);
}

QString deviceRangeRefusal(const BatchSettings &settings)
{
    // A batch ending exactly at kLastDeviceNumber is accepted.
    if (settings.deviceCount <= 0 || lastDevice(settings) <= kLastDeviceNumber)
        return QString();
    return UiText::tr("最后一个设备编号是 %1，超过了设备编号的最大值 %2。")
        .arg(lastDevice(settings))
        .arg(kLastDeviceNumber);
}

namespace {

QString devicePortWords(qint64 device, int port)
{
    // A negative port stands for the whole device. Other ports are padded to two digits, so 3
    // reads 03.
    if (port < 0)
        return UiText::tr("设备 %1（整机）").arg(device);
    return UiText::tr("设备 %1 的端口序号 %2").arg(device).arg(port, 2, 10, QLatin1Char('0'));
}

} // namespace

QString sharedCodeRefusal(const BatchSettings &settings)
{
    if (settings.deviceCount <= 0)
        return QString();
    const SharedCode shared = sharedCodeWithin(batchBlocks(settings));
    if (!shared.found)
        return QString();
    // One arg() call takes all three texts, so a percent sign inside the code is not read as a
    // placeholder.
    return UiText::tr("本批次中%1与%2的二维码内容相同（“%3”），两者无法区分。请缩小设备范围或减少端口数。")
        .arg(devicePortWords(shared.device, shared.port), devicePortWords(shared.otherDevice, shared.otherPort),
             shared.code);
}

QString fileNameRefusal(const BatchSettings &settings, bool savePictures)
{
    if (!savePictures || settings.deviceCount <= 0)
        return QString();

    // Within a batch the number texts differ only in their digits, so the
    // labels of the first and the last device show every kind of name the
    // batch can produce.
    const BatchComposer composer(settings);
    NumberCollector collector(settings);
    composer.composeDevice(composer.firstDevice(), collector);
    // endDevice() is one past the last device: with 100 to 105, devices 100 and 104 are composed.
    // A batch of one device is composed once.
    if (composer.endDevice() - 1 != composer.firstDevice())
        composer.composeDevice(composer.endDevice() - 1, collector);

    for (const QString &number : qAsConst(collector.numbers)) {
        // Characters are tested for all numbers before lengths are measured, so an unusable
        // character is reported ahead of an overlong name.
        if (isSafeFileName(number))
            continue;
        // Tower numbers contain the vendor code, so the message can name the field to change.
        if (settings.tower)
            return UiText::tr("编号“%1”不能用作图片的文件夹和文件名，请修改厂商代码“%2”。")
                .arg(number, settings.vendorCode);
        return UiText::tr("编号“%1”不能用作图片的文件夹和文件名。").arg(number);
    }
    // The number names the folder, the number with its port suffix and ".jpg" the file.
    QStringList names = collector.numbers;
    names += collector.fileNames;
    for (const QString &name : qAsConst(names)) {
        // The limit applies to UTF-8 bytes, not characters: a name of 100 Chinese characters at
        // three bytes each counts as 300.
        const int bytes = name.toUtf8().size();
        if (bytes <= kMaxFileNameBytes)
            continue;
        if (settings.tower)
            return UiText::tr("名称“%1”太长（%2 字节，文件夹和文件名最多 %3 字节），请缩短厂商代码。")
                .arg(name)
                .arg(bytes)
                .arg(kMaxFileNameBytes);
        return UiText::tr("名称“%1”太长（%2 字节，文件夹和文件名最多 %3 字节）。")
            .arg(name)
            .arg(bytes)
            .arg(kMaxFileNameBytes);
    }
    return QString();
}

QString controlCharacterRefusal(const BatchSettings &settings)
{
    const struct
    {
        // Binding this reference in the braced initialiser keeps a temporary alive as long as the
        // array. The vendor code entry needs that, since its conditional yields a temporary;
        // filling the struct through a constructor would leave the reference dangling.
        const QString &text;
        QString field;
    } fields[] = {{settings.urlPrefix, UiText::tr("域名")},
                  {settings.separator, UiText::tr("隔离符号")},
                  // Tower numbers carry the vendor code into the list's lines.
                  {settings.tower ? settings.vendorCode : QString(), UiText::tr("厂商代码")}};
    for (const auto &field : fields) {
        QChar found;
        const int position = firstControlCharacter(field.text, &found);
        if (position > 0)
            return UiText::tr("%1的第 %2 个字符是控制字符 %3（看不见，多为粘贴带入），请删除后再生成。")
                .arg(field.field)
                .arg(position)
                .arg(codePoint(found));
    }
    return QString();
}

QString batchRefusal(const BatchSettings &settings, bool savePictures)
{
    // The order decides which reason is shown when several apply. Both range checks come before
    // the shared code search, so that search only sees device ranges already accepted.
    const QString control = controlCharacterRefusal(settings);
    if (!control.isEmpty())
        return control;
    const QString range = hexRangeRefusal(settings);
    if (!range.isEmpty())
        return range;
    const QString devices = deviceRangeRefusal(settings);
    if (!devices.isEmpty())
        return devices;
    const QString shared = sharedCodeRefusal(settings);
    if (!shared.isEmpty())
        return shared;
    return fileNameRefusal(settings, savePictures);
}

// Judges a single name, not a path, so both kinds of slash are refused: A-1 passes and A/1 does
// not. Length is left to fileNameRefusal().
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
