#include "labels/labelpreview.h"

#include "labels/qrwidget.h"

#include <QLabel>

LabelPreview::LabelPreview(const LabelCanvases &canvases, const LabelOptions &options, const QString &pictureRoot)
    : m_canvases(canvases)
    , m_options(options)
    , m_pictureRoot(pictureRoot)
{
}

LabelTexts LabelPreview::textsOf(const LabelCall &call) const
{
    const bool suffixOn = call.kind == LabelKind::Decimal ? m_options.decimalSuffix : m_options.hexSuffix;
    return labelTexts(call.kind, call.number, call.port, suffixOn, m_pictureRoot);
}

LabelTexts LabelPreview::show(const LabelCall &call)
{
    const LabelTexts texts = textsOf(call);
    const bool decimal = call.kind == LabelKind::Decimal;
    if (m_options.borderless) {
        if (decimal)
            m_framedCode = call.code;
        m_framedPortText = texts.portText;
        m_canvases.widget_qr_2->setString(call.code);
        m_canvases.label_phyid_2->setText(texts.phyid2);
    } else {
        // The framed label is in use: the symbol widget gets every code, of both kinds.
        m_canvases.widget_qr->setString(call.code);
        m_canvases.label_num->setText(texts.portText);
        m_canvases.label_phyid->setText(texts.phyid);
    }
    return texts;
}

void LabelPreview::settle()
{
    if (!m_framedCode.isNull())
        m_canvases.widget_qr->setString(m_framedCode);
    if (!m_framedPortText.isNull())
        m_canvases.label_num->setText(m_framedPortText);
    m_framedCode = QString();
    m_framedPortText = QString();
}

QWidget *LabelPreview::canvasInUse() const
{
    return m_options.borderless ? m_canvases.widget_print_2 : m_canvases.widget_print;
}

QRWidget *LabelPreview::symbolInUse() const
{
    return m_options.borderless ? m_canvases.widget_qr_2 : m_canvases.widget_qr;
}
