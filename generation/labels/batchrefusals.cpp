#include "batchrefusals.h"

#include "generation/batchcheck.h"
#include "generation/batchcomposer.h"
#include "generation/windowtext.h"
#include "qr/qrsymbol.h"

#include <QVector>

namespace {

// Collects the codes of a device, for the capacity check.
class CodeCollector : public BatchSink
{
public:
    QVector<LabelCall> calls;
    void label(const LabelCall &call) override { calls << call; }
    void listLine(const QString &) override {}
};

} // namespace

QString symbolCapacityRefusal(const BatchSettings &settings)
{
    const BatchComposer composer(settings);
    if (composer.firstDevice() >= composer.endDevice())
        return QString();
    // Within a batch only the digits of the device number change, so the first and the last
    // device hold the shortest and the longest code texts.
    CodeCollector collector;
    composer.composeDevice(composer.firstDevice(), collector);
    if (composer.endDevice() - 1 != composer.firstDevice())
        composer.composeDevice(composer.endDevice() - 1, collector);
    for (const LabelCall &call : qAsConst(collector.calls)) {
        const QString &code = call.code;
        if (QrSymbol::encode(code).isNull()) {
            return WindowText::tr("代码文本太长，二维码无法容纳（%1 字节，二维码最多 2953 字节）：\n%2\n请缩短域名。")
                .arg(code.toUtf8().size())
                .arg(code);
        }
    }
    return QString();
}

QString labelBatchRefusal(const BatchSettings &settings, const LabelOptions &options)
{
    QString refusal = batchRefusal(settings, options.savePictures);
    if (refusal.isEmpty() && options.savePictures)
        refusal = symbolCapacityRefusal(settings);
    return refusal;
}
