/*
 * Tests a batch's label texts against their boxes without drawing a picture. The composer feeds
 * the calls of the first and last device into a collector; each call becomes texts by the same
 * suffix rule that LabelPreview uses, and each text is measured on the label that would show it.
 * The first text that does not fit decides the message.
 */
#include "labels/labeltextrefusal.h"

#include "pictures/textfit.h"

#include "generation/batchcomposer.h"
#include "generation/labelnaming.h"
#include "generation/uitext.h"

#include <QPair>
#include <QVector>

namespace {

class CallCollector : public BatchSink
{
public:
    QVector<LabelCall> calls;
    void label(const LabelCall &call) override { calls << call; }
    void listLine(const QString &) override {}
};

// A text as the message shows it: whole when short, else its start and its length.
QString shownText(const QString &text)
{
    // A text of 75 UTF-16 units is shown as its first 60 and the count 75; one of exactly 60 stays
    // whole.
    constexpr int kShown = 60;
    if (text.size() <= kShown)
        return text;
    return UiText::tr("%1……（共 %2 个字符）").arg(text.left(kShown)).arg(text.size());
}

QString refusalFor(const FittingLabel *label, const QString &text)
{
    bool fits = true;
    // Only the verdict in `fits` matters here; the returned font is dropped.
    label->paintFont(text, &fits);
    if (fits)
        return QString();
    // Without fitting the text is judged at the label's own font size, so the message names that
    // size; with fitting the limit is the smallest size allowed.
    if (!label->isFitting())
        return UiText::tr("“%1”比标签上的位置宽，打印出来会被截掉（字体 %2 磅）。"
                          "请勾选“编号大小自适应”，或换小一点的字体、更短的文字。")
            .arg(shownText(text))
            .arg(label->font().pointSizeF());
    return UiText::tr("“%1”太长，缩小到 %2 磅仍放不下标签上的位置。请缩短文字。")
        .arg(shownText(text))
        .arg(kSmallestLabelPointSize);
}

} // namespace

QString labelTextRefusal(const LabelCanvases &canvases, const BatchSettings &settings, const LabelOptions &options)
{
    if (!options.savePictures)
        return QString();
    const BatchComposer composer(settings);
    if (composer.firstDevice() >= composer.endDevice())
        return QString();
    CallCollector collector;
    composer.composeDevice(composer.firstDevice(), collector);
    // endDevice() is one past the last device: with 5 and 8, devices 5 and 7 are composed; with 5
    // and 6, device 5 is both first and last and is composed once.
    if (composer.endDevice() - 1 != composer.firstDevice())
        composer.composeDevice(composer.endDevice() - 1, collector);
    if (collector.calls.isEmpty())
        return QString();

    // Each text travels with the label whose font and box judge it. The company name is the same
    // on every label, so it goes in once, ahead of the calls.
    QVector<QPair<const FittingLabel *, QString>> texts;
    if (!options.borderless)
        texts.append({canvases.framed.companyName, canvases.framed.companyName->text()});
    for (const LabelCall &call : qAsConst(collector.calls)) {
        const bool suffixOn = call.kind == LabelKind::Decimal ? options.decimalSuffix : options.hexSuffix;
        // The picture root is left empty because only the texts are used, not where the picture
        // goes.
        const LabelTexts t = labelTexts(call.kind, call.number, call.port, suffixOn, QString());
        if (options.borderless) {
            texts.append({canvases.borderless.deviceNumber, t.borderlessNumber});
        } else {
            texts.append({canvases.framed.portNumber, t.portText});
            texts.append({canvases.framed.deviceNumber, t.framedNumber});
        }
    }
    for (const auto &text : qAsConst(texts)) {
        const QString refusal = refusalFor(text.first, text.second);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}
