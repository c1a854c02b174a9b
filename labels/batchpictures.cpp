#include "labels/batchpictures.h"

#include "labels/fittinglabel.h"
#include "labels/framedlabel.h"

#include "pictures/borderlesslabel.h"
#include "pictures/framedlabelpainter.h"
#include "qr/qrsymbol.h"
#include "labels/qrwidget.h"

#include <QLabel>
#include <QWidget>

namespace {

// Whether two pictures of a label are the same: the same pixels at the same density and pixel
// ratio, so that they make the same file.
bool samePicture(const QImage &a, const QImage &b)
{
    return a == b && a.dotsPerMeterX() == b.dotsPerMeterX() && a.dotsPerMeterY() == b.dotsPerMeterY()
        && a.devicePixelRatio() == b.devicePixelRatio();
}

// The canvas as QWidget::grab() paints it, at a device pixel ratio of 1 whatever the screen's: the
// pictures have the label's own pixel size on a scaled screen too. The same flags, the same
// transparent premultiplied ground and the same default density as a grab's picture, so that
// an unscaled screen gives the same file.
QImage grab(QWidget *canvas)
{
    QImage picture(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    canvas->render(&picture, QPoint(), QRegion(),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    return picture;
}

class GrabbedPictures : public BatchPictures
{
public:
    explicit GrabbedPictures(QWidget *canvas, const QRect &symbolArea)
        : m_canvas(canvas)
    {
        m_symbolArea = symbolArea;
    }

    LabelPicture take(const LabelCall &, const LabelTexts &) override { return {grab(m_canvas), {}}; }
    Way way() const override { return Way::Grabbed; }

private:
    QWidget *m_canvas;
};

// The first picture is grabbed and kept as the ground; the second is grabbed and composed and the
// two compared; only when they are the same are the rest composed, and otherwise grabbed.
class ComposedFramedPictures : public BatchPictures
{
public:
    explicit ComposedFramedPictures(const LabelCanvases &canvases, const QRect &symbolArea)
        : m_canvas(canvases.framed.canvas)
        , m_composer(canvases.framed.canvas, canvases.framed.symbol, canvases.framed.portNumber,
                     canvases.framed.deviceNumber)
    {
        m_symbolArea = symbolArea;
    }

    LabelPicture take(const LabelCall &, const LabelTexts &) override
    {
        if (m_state == State::Compose)
            return {m_composer.compose(), {}};
        const QImage grabbed = grab(m_canvas);
        if (m_state == State::TakeGround) {
            m_composer.setGround(grabbed);
            m_state = State::Check;
        } else if (m_state == State::Check) {
            // The second label differs from the ground's in symbol, port and number.
            m_state = samePicture(m_composer.compose(), grabbed) ? State::Compose : State::Grab;
        }
        return {grabbed, {}};
    }

    Way way() const override { return m_state == State::Compose ? Way::Composed : Way::Grabbed; }

private:
    enum class State { TakeGround, Check, Compose, Grab };
    QWidget *m_canvas;
    FramedLabelComposer m_composer;
    State m_state = State::TakeGround;
};

// The borderless label of `code` painted without widgets, on whichever thread runs it.
std::function<QImage()> borderlessPainting(const BorderlessLabelLayout &layout, QrLevel level, const QString &code,
                                           const QString &number)
{
    return [layout, level, code, number] {
        const QrSymbol symbol = QrSymbol::encode(code, level);
        // No symbol, no picture: the writer refuses an empty image and the batch stops.
        return symbol.isNull() ? QImage() : paintBorderlessLabel(layout, symbol, number);
    };
}

class WorkerPaintedPictures : public BatchPictures
{
public:
    WorkerPaintedPictures(const BorderlessLabelLayout &layout, QrLevel level, const QRect &symbolArea)
        : m_layout(layout)
        , m_level(level)
    {
        m_symbolArea = symbolArea;
    }

    bool needsPreview() const override { return false; }

    LabelPicture take(const LabelCall &call, const LabelTexts &texts) override
    {
        return {QImage(), borderlessPainting(m_layout, m_level, call.code, texts.borderlessNumber)};
    }

    Way way() const override { return Way::PaintedByWorkers; }

private:
    const BorderlessLabelLayout m_layout;
    const QrLevel m_level;
};

// The framed label painted by the workers, as the borderless one: from the canvas grabbed once
// and the three parts that change, without widgets.
class WorkerPaintedFramedPictures : public BatchPictures
{
public:
    WorkerPaintedFramedPictures(const FramedLabelLayout &layout, QrLevel level, const QRect &symbolArea)
        : m_layout(layout)
        , m_level(level)
    {
        m_symbolArea = symbolArea;
    }

    bool needsPreview() const override { return false; }

    LabelPicture take(const LabelCall &call, const LabelTexts &texts) override
    {
        const FramedLabelLayout layout = m_layout;
        const QrLevel level = m_level;
        const QString code = call.code;
        const QString port = texts.portText;
        const QString number = texts.framedNumber;
        return {QImage(), [layout, level, code, port, number] {
                    const QrSymbol symbol = QrSymbol::encode(code, level);
                    return symbol.isNull() ? QImage() : paintFramedLabel(layout, symbol, port, number);
                }};
    }

    Way way() const override { return Way::PaintedByWorkers; }

private:
    const FramedLabelLayout m_layout;
    const QrLevel m_level;
};

LabelTextPart textPartOf(const QWidget *canvas, const FittingLabel *label)
{
    LabelTextPart part;
    part.rect = QRect(label->mapTo(canvas, QPoint(0, 0)), label->size());
    part.font = label->font();
    part.alignment = label->alignment();
    part.color = label->palette().color(label->foregroundRole());
    part.fit = label->isFitting();
    return part;
}

// The framed canvas grabbed with its three changing parts empty, as the ground the workers paint
// on, and the first label painted on it against the canvas's own grab of that label; the preview
// is left as it was. False when the two pictures differ.
bool framedWorkersPaintTheSame(const LabelCanvases &canvases, const LabelCall &first, const LabelTexts &texts,
                               FramedLabelLayout &layout)
{
    QWidget *canvas = canvases.framed.canvas;
    QRWidget *symbol = canvases.framed.symbol;
    QLabel *port = canvases.framed.portNumber;
    QLabel *number = canvases.framed.deviceNumber;
    const QString shownCode = symbol->string();
    const QString shownPort = port->text();
    const QString shownNumber = number->text();
    symbol->setString(QString());
    port->setText(QString());
    number->setText(QString());
    layout.ground = grab(canvas);
    symbol->setString(first.code);
    port->setText(texts.portText);
    number->setText(texts.framedNumber);
    const QImage grabbed = grab(canvas);
    symbol->setString(shownCode);
    port->setText(shownPort);
    number->setText(shownNumber);

    layout.symbolRect = QRect(symbol->mapTo(canvas, QPoint(0, 0)), symbol->size());
    layout.port = textPartOf(canvas, canvases.framed.portNumber);
    layout.number = textPartOf(canvas, canvases.framed.deviceNumber);
    layout.paintDpiX = canvas->logicalDpiX();
    layout.paintDpiY = canvas->logicalDpiY();
    layout.fileDotsPerMeterX = grabbed.dotsPerMeterX();
    layout.fileDotsPerMeterY = grabbed.dotsPerMeterY();
    const QImage painted = paintFramedLabel(layout, QrSymbol::encode(first.code, symbol->errorCorrection()),
                                            texts.portText, texts.framedNumber);
    return samePicture(grabbed, painted);
}

BorderlessLabelLayout borderlessLayoutOf(const LabelCanvases &canvases)
{
    const QWidget *canvas = canvases.borderless.canvas;
    const QWidget *symbol = canvases.borderless.symbol;
    const QLabel *number = canvases.borderless.deviceNumber;
    BorderlessLabelLayout layout;
    layout.canvasSize = canvas->size();
    layout.symbolRect = QRect(symbol->mapTo(canvas, QPoint(0, 0)), symbol->size());
    layout.numberRect = QRect(number->mapTo(canvas, QPoint(0, 0)), number->size());
    layout.numberFont = number->font();
    layout.numberAlignment = number->alignment();
    layout.numberColor = number->palette().color(number->foregroundRole());
    layout.fitNumber = canvases.borderless.deviceNumber->isFitting();
    layout.paintDpiX = canvas->logicalDpiX();
    layout.paintDpiY = canvas->logicalDpiY();
    return layout;
}

// The first label put on the canvas and grabbed, against the same label painted without widgets;
// the preview is left as it was. Gives the layout the workers are to paint with, or nothing when
// the two pictures differ.
bool workersPaintTheSame(const LabelCanvases &canvases, const LabelCall &first, const LabelTexts &texts,
                         BorderlessLabelLayout &layout)
{
    QRWidget *symbol = canvases.borderless.symbol;
    QLabel *number = canvases.borderless.deviceNumber;
    const QString shownCode = symbol->string();
    const QString shownNumber = number->text();
    symbol->setString(first.code);
    number->setText(texts.borderlessNumber);
    layout = borderlessLayoutOf(canvases);
    const QImage grabbed = grab(canvases.borderless.canvas);
    symbol->setString(shownCode);
    number->setText(shownNumber);
    layout.fileDotsPerMeterX = grabbed.dotsPerMeterX();
    layout.fileDotsPerMeterY = grabbed.dotsPerMeterY();
    return samePicture(grabbed,
                       paintBorderlessLabel(layout, QrSymbol::encode(first.code, symbol->errorCorrection()),
                                            texts.borderlessNumber));
}

} // namespace

void BatchPictures::warmUpThisThread(const LabelCanvases &canvases)
{
    grab(canvases.framed.canvas);
    grab(canvases.borderless.canvas);
    const QString number = canvases.borderless.deviceNumber->text();
    paintBorderlessLabel(borderlessLayoutOf(canvases), QrSymbol(), number.isEmpty() ? QStringLiteral("0") : number);
}

std::function<QImage()> BatchPictures::warmUpPainting(const LabelCanvases &canvases, const LabelOptions &options,
                                                      const BatchTuning &tuning, const LabelCall &first,
                                                      const LabelTexts &texts, QrLevel level)
{
    if (!options.borderless || !tuning.paintInWorkers)
        return {};
    BorderlessLabelLayout layout = borderlessLayoutOf(canvases);
    // The density a grab's picture has (see grab()), so that the warm-up is a picture of the
    // size and density the batch's will be.
    const QImage grabbed(layout.canvasSize, QImage::Format_ARGB32_Premultiplied);
    layout.fileDotsPerMeterX = grabbed.dotsPerMeterX();
    layout.fileDotsPerMeterY = grabbed.dotsPerMeterY();
    return borderlessPainting(layout, level, first.code, texts.borderlessNumber);
}

std::unique_ptr<BatchPictures> BatchPictures::choose(const LabelCanvases &canvases, const LabelPreview &preview,
                                                     const LabelOptions &options, const BatchTuning &tuning,
                                                     const LabelCall *first)
{
    QWidget *canvas = preview.canvasInUse();
    const QRect symbolArea = rectInGrab(canvas, preview.symbolInUse(), 1.0);
    if (options.borderless && tuning.paintInWorkers && first) {
        BorderlessLabelLayout layout;
        if (workersPaintTheSame(canvases, *first, preview.textsOf(*first), layout))
            return std::make_unique<WorkerPaintedPictures>(layout, canvases.borderless.symbol->errorCorrection(),
                                                           symbolArea);
    }
    if (!options.borderless && tuning.paintInWorkers && first) {
        FramedLabelLayout layout;
        if (framedWorkersPaintTheSame(canvases, *first, preview.textsOf(*first), layout))
            return std::make_unique<WorkerPaintedFramedPictures>(layout, canvases.framed.symbol->errorCorrection(),
                                                                 symbolArea);
    }
    if (!options.borderless && tuning.composeFramed)
        return std::make_unique<ComposedFramedPictures>(canvases, symbolArea);
    return std::make_unique<GrabbedPictures>(canvas, symbolArea);
}
