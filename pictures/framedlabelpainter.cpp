#include "pictures/framedlabelpainter.h"

#include "pictures/outlinetext.h"
#include "pictures/textfit.h"

#include <QHash>
#include <QPainter>

void paintLabelText(QPainter &painter, const QImage &picture, const LabelTextPart &part, const QString &text)
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setClipRect(part.rect); // a widget paints nothing outside itself
    painter.translate(part.rect.topLeft());
    const QRect box(QPoint(0, 0), part.rect.size());
    drawLabelTextLine(painter, box, box,
                      part.fit ? fittedFont(part.font, &picture, part.rect.size(), part.alignment, text) : part.font,
                      int(part.alignment) | Qt::TextForceLeftToRight, part.color, text);
    painter.restore();
}

namespace {

// What a worker thread keeps between its pictures: the last one, and the port number's rect as
// painted for each port text (a batch has one per port index; its 180-point glyphs are the
// dearest part to paint).
struct ThreadPictures
{
    QImage picture;
    qint64 groundKey = 0;
    QHash<QString, QImage> ports;
    static constexpr int kKeptPorts = 32;
};

thread_local ThreadPictures kept;

void copyRect(QImage &to, const QImage &from, const QRect &rect)
{
    const int bytes = rect.width() * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        memcpy(to.scanLine(y) + rect.left() * 4, from.constScanLine(y - rect.top()), size_t(bytes));
}

} // namespace

QImage paintFramedLabel(const FramedLabelLayout &layout, const QrSymbol &symbol, const QString &port,
                        const QString &number)
{
    const QImage &ground = layout.ground;
    if (kept.groundKey != ground.cacheKey()) {
        kept = ThreadPictures();
        kept.groundKey = ground.cacheKey();
    }
    if (kept.picture.isNull() || !kept.picture.isDetached())
        kept.picture = ground.copy();
    QImage &picture = kept.picture;
    picture.setDotsPerMeterX(qRound(layout.paintDpiX / 0.0254));
    picture.setDotsPerMeterY(qRound(layout.paintDpiY / 0.0254));

    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    // In the canvas's stacking order: the symbol, the port number, the printed number.
    painter.fillRect(layout.symbolRect, Qt::white);
    if (!symbol.isNull()) {
        painter.save();
        painter.translate(layout.symbolRect.topLeft());
        paintQrSymbol(&painter, symbol, layout.symbolRect.width(), layout.symbolRect.height());
        painter.restore();
    }
    const QRect portRect = layout.port.rect.intersected(picture.rect());
    const auto keptPort = kept.ports.constFind(port);
    if (keptPort != kept.ports.constEnd() && portRect == layout.port.rect) {
        painter.end();
        copyRect(picture, *keptPort, portRect);
        painter.begin(&picture);
    } else {
        painter.fillRect(layout.port.rect, Qt::white);
        paintLabelText(painter, picture, layout.port, port);
        if (kept.ports.size() < ThreadPictures::kKeptPorts && portRect == layout.port.rect) {
            painter.end();
            kept.ports.insert(port, picture.copy(portRect));
            painter.begin(&picture);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.fillRect(layout.number.rect, Qt::white);
    paintLabelText(painter, picture, layout.number, number);
    painter.end();

    picture.setDotsPerMeterX(layout.fileDotsPerMeterX > 0 ? layout.fileDotsPerMeterX : ground.dotsPerMeterX());
    picture.setDotsPerMeterY(layout.fileDotsPerMeterY > 0 ? layout.fileDotsPerMeterY : ground.dotsPerMeterY());
    return picture;
}
