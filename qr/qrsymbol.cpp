#include "qrsymbol.h"

#include <QBrush>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

#include <qrencode.h>

struct QrSymbol::Data
{
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code{nullptr, &QRcode_free};
    QVector<Run> runs;
};

namespace {

QVector<QrSymbol::Run> findDarkRuns(const QRcode &code)
{
    QVector<QrSymbol::Run> runs;
    const int n = code.width;
    for (int row = 0; row < n; ++row) {
        const unsigned char *modules = code.data + row * n;
        int column = 0;
        while (column < n) {
            if (!(modules[column] & 1)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < n && (modules[column] & 1))
                ++column;
            runs.append({row, start, column - start});
        }
    }
    return runs;
}

// Whether whole-pixel rectangles reach the device still on whole pixels and unsmoothed: an
// aliased painter moved by whole pixels at most. The raster engine fills such rectangles
// directly instead of rasterizing them, many times faster and with the same pixels.
bool fillsWholePixels(const QPainter &painter)
{
    if (painter.testRenderHint(QPainter::Antialiasing))
        return false;
    const QTransform toDevice = painter.deviceTransform();
    return toDevice.type() <= QTransform::TxTranslate && std::floor(toDevice.dx()) == toDevice.dx()
        && std::floor(toDevice.dy()) == toDevice.dy();
}

template <typename Rect>
void fillRuns(QPainter *painter, const QVector<QrSymbol::Run> &runs, int ox, int oy, int mw, int mh)
{
    QVarLengthArray<Rect, 1024> rects;
    rects.reserve(runs.size());
    for (const QrSymbol::Run &run : runs)
        rects.append(Rect(ox + run.column * mw, oy + run.row * mh, run.length * mw, mh));
    painter->drawRects(rects.constData(), rects.size());
}

} // namespace

QrSymbol QrSymbol::encode(const QString &text)
{
    // constData() is NUL-terminated, so the encoder stops at the first NUL of the text.
    const QByteArray utf8 = text.toUtf8();
    QRcode *raw = QRcode_encodeString(utf8.constData(), 1, QR_ECLEVEL_L, QR_MODE_8, 1);
    QrSymbol symbol;
    if (!raw)
        return symbol;
    auto data = std::make_shared<Data>();
    data->code.reset(raw);
    data->runs = findDarkRuns(*raw);
    symbol.d = std::move(data);
    return symbol;
}

bool QrSymbol::isNull() const
{
    return !d;
}

int QrSymbol::width() const
{
    return d ? d->code->width : 0;
}

bool QrSymbol::isDark(int row, int column) const
{
    const int n = width();
    if (row < 0 || row >= n || column < 0 || column >= n)
        return false;
    return d->code->data[row * n + column] & 1;
}

const QVector<QrSymbol::Run> &QrSymbol::darkRuns() const
{
    static const QVector<Run> none;
    return d ? d->runs : none;
}

namespace {

// Module sizes and the offset of the matrix in a width x height area; sizes of 0 when the area
// holds less than one pixel per module.
struct ModuleGeometry
{
    int mw = 0, mh = 0, ox = 0, oy = 0;
    bool fillsNothing() const { return mw <= 0 || mh <= 0; }
};

ModuleGeometry moduleGeometry(const QrSymbol &symbol, int width, int height)
{
    ModuleGeometry g;
    const int n = symbol.width() > 0 ? symbol.width() : 1;
    g.mw = width / n;
    g.mh = height / n;
    if (g.fillsNothing())
        return g;
    g.ox = int((width - g.mw * n) * 0.5);
    g.oy = int((height - g.mh * n) * 0.5);
    return g;
}

} // namespace

void paintQrSymbol(QPainter *painter, const QrSymbol &symbol, int width, int height)
{
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    const ModuleGeometry g = moduleGeometry(symbol, width, height);
    // A module of size 0 fills nothing, whichever way it is drawn.
    if (g.fillsNothing())
        return;

    // Every edge lies on a whole pixel, so without antialiasing a run covers exactly the pixels
    // of its modules filled one by one. A scaled painter (a high-dpi grab) keeps floating-point
    // rectangles, which it rasterizes the way a fill per module would be.
    if (fillsWholePixels(*painter))
        fillRuns<QRect>(painter, symbol.darkRuns(), g.ox, g.oy, g.mw, g.mh);
    else
        fillRuns<QRectF>(painter, symbol.darkRuns(), g.ox, g.oy, g.mw, g.mh);
}

bool fillQrSymbol(QImage *image, const QPoint &origin, const QrSymbol &symbol, int width, int height)
{
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        return false;
    }
    const ModuleGeometry g = moduleGeometry(symbol, width, height);
    if (symbol.isNull() || g.fillsNothing())
        return true;
    const QRect bounds = image->rect();
    uchar *const bits = image->bits(); // detaches once, not per row
    const qsizetype bytesPerLine = image->bytesPerLine();
    const quint32 black = 0xff000000u; // opaque black in all three formats
    for (const QrSymbol::Run &run : symbol.darkRuns()) {
        const QRect fill = QRect(origin.x() + g.ox + run.column * g.mw, origin.y() + g.oy + run.row * g.mh,
                                 run.length * g.mw, g.mh)
                               .intersected(bounds);
        for (int y = fill.top(); y <= fill.bottom(); ++y) {
            quint32 *row = reinterpret_cast<quint32 *>(bits + y * bytesPerLine) + fill.left();
            std::fill(row, row + fill.width(), black);
        }
    }
    return true;
}
