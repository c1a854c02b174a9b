/*
 * Puts label calls on the canvas widgets and holds back the framed label's updates while the
 * borderless one is in use. The constructor switches both symbols to the given error-correction
 * level and the destructor switches them back, so the widgets must outlive the preview. Each
 * show() derives its texts through textsOf() and, with the borderless label, keeps just the latest
 * framed values. The destructor does not write those out: the caller has to run settle() first.
 */
#include "labels/labelpreview.h"

#include "labels/qrwidget.h"

#include <QLabel>

LabelPreview::LabelPreview(const LabelCanvases &canvases, const LabelOptions &options, const QString &pictureRoot,
                           QrLevel level)
    : m_canvases(canvases)
    , m_options(options)
    , m_pictureRoot(pictureRoot)
    , m_borderlessLevelBefore(canvases.borderless.symbol->errorCorrection())
    , m_framedLevelBefore(canvases.framed.symbol->errorCorrection())
{
    // The initialisers have already read both old levels by now, so overwriting them here loses
    // nothing.
    m_canvases.borderless.symbol->setErrorCorrection(level);
    m_canvases.framed.symbol->setErrorCorrection(level);
}

LabelPreview::~LabelPreview()
{
    m_canvases.borderless.symbol->setErrorCorrection(m_borderlessLevelBefore);
    m_canvases.framed.symbol->setErrorCorrection(m_framedLevelBefore);
}

LabelTexts LabelPreview::textsOf(const LabelCall &call) const
{
    return textsOf(m_options, m_pictureRoot, call);
}

LabelTexts LabelPreview::textsOf(const LabelOptions &options, const QString &pictureRoot, const LabelCall &call)
{
    const bool suffixOn = call.kind == LabelKind::Decimal ? options.decimalSuffix : options.hexSuffix;
    return labelTexts(call.kind, call.number, call.port, suffixOn, pictureRoot);
}

LabelTexts LabelPreview::show(const LabelCall &call)
{
    const LabelTexts texts = textsOf(call);
    const bool decimal = call.kind == LabelKind::Decimal;
    if (m_options.borderless) {
        // Only a decimal code replaces the waiting one, while the port text follows both kinds:
        // after a decimal call for port 1 and a hex call for port 2, settle() shows the decimal
        // code beside port 2's text.
        if (decimal)
            m_framedCode = call.code;
        m_framedPortText = texts.portText;
        m_canvases.borderless.symbol->setString(call.code);
        m_canvases.borderless.deviceNumber->setText(texts.borderlessNumber);
    } else {
        // The framed label is in use: the symbol widget gets every code, of both kinds.
        m_canvases.framed.symbol->setString(call.code);
        m_canvases.framed.portNumber->setText(texts.portText);
        m_canvases.framed.deviceNumber->setText(texts.framedNumber);
    }
    return texts;
}

void LabelPreview::settle()
{
    // Null means that nothing waits; an empty but non-null text would still be written.
    if (!m_framedCode.isNull())
        m_canvases.framed.symbol->setString(m_framedCode);
    if (!m_framedPortText.isNull())
        m_canvases.framed.portNumber->setText(m_framedPortText);
    // Back to null, so that a second settle() without a show() in between writes nothing.
    m_framedCode = QString();
    m_framedPortText = QString();
}

QWidget *LabelPreview::canvasInUse() const
{
    return m_options.borderless ? m_canvases.borderless.canvas : m_canvases.framed.canvas;
}

QRWidget *LabelPreview::symbolInUse() const
{
    return m_options.borderless ? m_canvases.borderless.symbol : m_canvases.framed.symbol;
}
