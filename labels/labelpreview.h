#pragma once

#include "labels/labelcanvases.h"
#include "labels/labeloptions.h"

#include "generation/labelnaming.h"

#include "qr/qrsymbol.h"

#include <QString>

class QWidget;

// Puts codes on the label preview: what a decimal or a hex label call does to the label widgets. The layout in use gets the symbol and the printed number, the framed label's port
// number follows every code, and the framed label's symbol follows the decimal labels' codes.
//
// While the borderless label is in use, the framed canvas is hidden and never grabbed, so the
// writes to it wait for settle(): in a batch of thousands its symbol is encoded once, not once per
// label. Its widgets then hold what every write would have left them.
//
// Both symbols show the batch's error-correction level while the preview lasts; they go back to
// the level they had when it ends.
class LabelPreview
{
public:
    LabelPreview(const LabelCanvases &canvases, const LabelOptions &options, const QString &pictureRoot, QrLevel level);
    ~LabelPreview();
    LabelPreview(const LabelPreview &) = delete;
    LabelPreview &operator=(const LabelPreview &) = delete;

    // What putting `call` on the label shows, and where its picture goes, without touching it.
    LabelTexts textsOf(const LabelCall &call) const;
    // The same for a batch of `options` whose pictures go under `pictureRoot`, without a preview.
    static LabelTexts textsOf(const LabelOptions &options, const QString &pictureRoot, const LabelCall &call);
    // Puts `call` on the label in use; the canvas in use then shows it.
    LabelTexts show(const LabelCall &call);
    // Gives the canvas not in use the writes that waited.
    void settle();

    QWidget *canvasInUse() const;
    QRWidget *symbolInUse() const;

private:
    const LabelCanvases m_canvases;
    const LabelOptions m_options;
    const QString m_pictureRoot;
    QString m_framedCode;     // waiting for the framed label's symbol
    QString m_framedPortText; // waiting for the framed label's port number
    QrLevel m_borderlessLevelBefore;
    QrLevel m_framedLevelBefore;
};
