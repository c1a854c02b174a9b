#include "pictures/borderlesslabel.h"

#include "pictures/outlinetext.h"
#include "pictures/textfit.h"

#include <QPainter>

QImage paintBorderlessLabel(const BorderlessLabelLayout &layout, const QrSymbol &symbol, const QString &number)
{
    // The grab of the canvas: a premultiplied picture, the white ground, the symbol widget's
    // modules on its own white square (white on the white ground, so not painted again), then the
    // number label's text, centred in the label.
    QImage picture(layout.canvasSize, QImage::Format_ARGB32_Premultiplied);
    picture.setDotsPerMeterX(qRound(layout.paintDpiX / 0.0254));
    picture.setDotsPerMeterY(qRound(layout.paintDpiY / 0.0254));
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    if (!symbol.isNull()) {
        painter.save();
        painter.translate(layout.symbolRect.topLeft());
        paintQrSymbol(&painter, symbol, layout.symbolRect.width(), layout.symbolRect.height());
        painter.restore();
    }
    if (!number.isEmpty()) {
        painter.translate(layout.numberRect.topLeft());
        const QRect box(QPoint(0, 0), layout.numberRect.size());
        drawLabelTextLine(painter, box, box,
                          layout.fitNumber ? fittedFont(layout.numberFont, &picture, layout.numberRect.size(),
                                                        layout.numberAlignment, number)
                                           : layout.numberFont,
                          int(layout.numberAlignment) | Qt::TextForceLeftToRight, layout.numberColor, number);
    }
    painter.end();
    if (layout.fileDotsPerMeterX > 0 && layout.fileDotsPerMeterY > 0) {
        picture.setDotsPerMeterX(layout.fileDotsPerMeterX);
        picture.setDotsPerMeterY(layout.fileDotsPerMeterY);
    }
    return picture;
}
