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

// What a worker thread keeps between its pictures. A batch's labels cycle through a few port
// texts, and the port number's 180-point glyphs are the dearest part to paint: so the thread
// keeps a whole picture for each of its first ports, in which only the symbol and the printed
// number are painted again the next time that port comes; for further ports, one picture and
// the port number's rect as painted for each of them, copied in.
struct ThreadPictures
{
    qint64 groundKey = 0;
    QHash<QString, QImage> byPort;
    static constexpr int kPortPictures = 12;
    QImage picture;
    QHash<QString, QImage> portRects;
    static constexpr int kKeptPorts = 32;
};

thread_local ThreadPictures kept;

void copyRect(QImage &to, const QImage &from, const QRect &rect)
{
    const int bytes = rect.width() * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        memcpy(to.scanLine(y) + rect.left() * 4, from.constScanLine(y - rect.top()), size_t(bytes));
}

void paintSymbol(QPainter &painter, const FramedLabelLayout &layout, const QrSymbol &symbol)
{
    painter.fillRect(layout.symbolRect, Qt::white);
    if (symbol.isNull())
        return;
    painter.save();
    painter.translate(layout.symbolRect.topLeft());
    paintQrSymbol(&painter, symbol, layout.symbolRect.width(), layout.symbolRect.height());
    painter.restore();
}

void paintNumber(QPainter &painter, const QImage &picture, const FramedLabelLayout &layout, const QString &number)
{
    painter.setPen(Qt::NoPen);
    painter.fillRect(layout.number.rect, Qt::white);
    paintLabelText(painter, picture, layout.number, number);
}

// The port number painted into `picture` (over the symbol, in the canvas's stacking order), or
// copied from the rect kept for that port text.
void paintPort(QPainter &painter, QImage &picture, const FramedLabelLayout &layout, const QString &port)
{
    const QRect portRect = layout.port.rect.intersected(picture.rect());
    const auto keptPort = kept.portRects.constFind(port);
    if (keptPort != kept.portRects.constEnd() && portRect == layout.port.rect) {
        painter.end();
        copyRect(picture, *keptPort, portRect);
        painter.begin(&picture);
        return;
    }
    painter.fillRect(layout.port.rect, Qt::white);
    paintLabelText(painter, picture, layout.port, port);
    if (kept.portRects.size() < ThreadPictures::kKeptPorts && portRect == layout.port.rect) {
        painter.end();
        kept.portRects.insert(port, picture.copy(portRect));
        painter.begin(&picture);
    }
}

void setResolution(QImage &picture, int dotsPerMeterX, int dotsPerMeterY)
{
    picture.setDotsPerMeterX(dotsPerMeterX);
    picture.setDotsPerMeterY(dotsPerMeterY);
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
    // A picture of this port painted before keeps its port number where no symbol covers it: only
    // the symbol and the printed number (painted last in any case) change.
    const bool portStays = !layout.symbolRect.intersects(layout.port.rect);
    auto ofPort = portStays ? kept.byPort.find(port) : kept.byPort.end();
    const bool painted = ofPort != kept.byPort.end();
    if (!painted && portStays && kept.byPort.size() < ThreadPictures::kPortPictures)
        ofPort = kept.byPort.insert(port, ground.copy());
    if (ofPort == kept.byPort.end() && (kept.picture.isNull() || !kept.picture.isDetached()))
        kept.picture = ground.copy();
    QImage &picture = ofPort != kept.byPort.end() ? *ofPort : kept.picture;
    setResolution(picture, qRound(layout.paintDpiX / 0.0254), qRound(layout.paintDpiY / 0.0254));

    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    // In the canvas's stacking order: the symbol, the port number, the printed number.
    paintSymbol(painter, layout, symbol);
    if (!painted)
        paintPort(painter, picture, layout, port);
    paintNumber(painter, picture, layout, number);
    painter.end();

    setResolution(picture, layout.fileDotsPerMeterX > 0 ? layout.fileDotsPerMeterX : ground.dotsPerMeterX(),
                  layout.fileDotsPerMeterY > 0 ? layout.fileDotsPerMeterY : ground.dotsPerMeterY());
    return picture;
}
