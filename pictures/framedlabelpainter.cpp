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

// A port number's rect as painted for one port text, and where in it the glyphs' ink lies
// (everything else in the rect is white).
struct KeptPort
{
    QImage rect;
    QRect ink; // in the rect's coordinates; empty for a port text without ink
};

// What a worker thread keeps between its pictures: the last one, and the port number's rect as
// painted for each port text (a batch has one per port index; its 180-point glyphs are the
// dearest part to paint).
struct ThreadPictures
{
    QImage picture;
    qint64 groundKey = 0;
    QHash<QString, KeptPort> ports;
    static constexpr int kKeptPorts = 32;
    // Where the picture's port rect may differ from white: the ink of the kept port copied in last,
    // or the whole rect (the ground's, or a port painted there and not kept).
    QRect portInk;
};

thread_local ThreadPictures kept;

void copyRect(QImage &to, const QImage &from, const QRect &rect, const QPoint &fromOrigin)
{
    const int bytes = rect.width() * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        memcpy(to.scanLine(y) + rect.left() * 4,
               from.constScanLine(y - fromOrigin.y()) + (rect.left() - fromOrigin.x()) * 4, size_t(bytes));
}

// The bounding rect of the pixels that are not white.
QRect inkOf(const QImage &rect)
{
    const QRgb white = 0xFFFFFFFFu;
    int left = rect.width();
    int right = -1;
    int top = rect.height();
    int bottom = -1;
    for (int y = 0; y < rect.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rect.constScanLine(y));
        for (int x = 0; x < rect.width(); ++x) {
            if (row[x] == white)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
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
    if (kept.picture.isNull() || !kept.picture.isDetached()) {
        kept.picture = ground.copy();
        kept.portInk = layout.port.rect;
    }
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
    // Only the port rect's own pixels are the last port's: where the symbol or the printed number
    // overlaps it, the whole rect is copied.
    const bool portAlone =
        !layout.symbolRect.intersects(layout.port.rect) && !layout.number.rect.intersects(layout.port.rect);
    const auto keptPort = kept.ports.constFind(port);
    if (keptPort != kept.ports.constEnd() && portRect == layout.port.rect) {
        // Outside the old port's ink and the new one's, both are white: only their union changes.
        const QRect ink = keptPort->ink.translated(portRect.topLeft());
        const QRect changed = portAlone ? (ink | kept.portInk) & portRect : portRect;
        painter.end();
        if (!changed.isEmpty())
            copyRect(picture, keptPort->rect, changed, portRect.topLeft());
        painter.begin(&picture);
        kept.portInk = ink;
    } else {
        painter.fillRect(layout.port.rect, Qt::white);
        paintLabelText(painter, picture, layout.port, port);
        kept.portInk = layout.port.rect;
        if (kept.ports.size() < ThreadPictures::kKeptPorts && portRect == layout.port.rect) {
            painter.end();
            const QImage painted = picture.copy(portRect);
            kept.ports.insert(port, KeptPort{painted, inkOf(painted)});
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
