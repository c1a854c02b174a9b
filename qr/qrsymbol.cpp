#include "qr/qrsymbol.h"

#include "qr/qrmatrixencoder.h"

#include <QBrush>
#include <QByteArray>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <QVarLengthArray>

#include <cmath>

#include <qrencode.h>

struct QrSymbol::Data
{
    QrMatrix modules;
    QVector<Run> runs;
    QrLevel level = QrLevel::L;
};

namespace {

QRecLevel encoderLevel(QrLevel level)
{
    switch (level) {
    case QrLevel::L:
        return QR_ECLEVEL_L;
    case QrLevel::M:
        return QR_ECLEVEL_M;
    case QrLevel::Q:
        return QR_ECLEVEL_Q;
    case QrLevel::H:
        return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_L;
}

// From version 1 up, the encoder takes the smallest version that holds the text; the 8-bit hint
// with case sensitivity keeps every byte as it is.
bool encodeWithLibrary(const QByteArray &utf8, int level, QrMatrix *out)
{
    // constData() is NUL-terminated, so the encoder stops at the first NUL of the text.
    QRcode *raw = QRcode_encodeString(utf8.constData(), 1, encoderLevel(QrLevel(level)), QR_MODE_8, 1);
    if (!raw)
        return false;
    out->version = raw->version;
    out->width = raw->width;
    out->dark.resize(size_t(raw->width) * size_t(raw->width));
    for (size_t i = 0; i < out->dark.size(); ++i)
        out->dark[i] = raw->data[i] & 1;
    QRcode_free(raw);
    return true;
}

// libqrencode's symbol for the text, from the matrix encoder once it is known to agree.
bool encodeModules(QByteArray utf8, QrLevel level, QrMatrix *out)
{
    static CheckedQrMatrixEncoder encoder(&encodeWithLibrary);
    const int nul = utf8.indexOf('\0');
    if (nul >= 0)
        utf8.truncate(nul);
    return encoder.encode(utf8, int(level), out);
}

QVector<QrSymbol::Run> findDarkRuns(const QrMatrix &code)
{
    QVector<QrSymbol::Run> runs;
    const int n = code.width;
    for (int row = 0; row < n; ++row) {
        const unsigned char *modules = code.dark.data() + row * n;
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

QrSymbol QrSymbol::encode(const QString &text, QrLevel level)
{
    auto data = std::make_shared<Data>();
    QrSymbol symbol;
    if (!encodeModules(text.toUtf8(), level, &data->modules))
        return symbol;
    data->runs = findDarkRuns(data->modules);
    data->level = level;
    symbol.d = std::move(data);
    return symbol;
}

int QrSymbol::widthOf(const QString &text, QrLevel level)
{
    QrMatrix modules;
    return encodeModules(text.toUtf8(), level, &modules) ? modules.width : 0;
}

QString qrLevelLetter(QrLevel level)
{
    static const char letters[] = "LMQH";
    return QString(QLatin1Char(letters[int(level)]));
}

bool QrSymbol::isNull() const
{
    return !d;
}

int QrSymbol::width() const
{
    return d ? d->modules.width : 0;
}

int QrSymbol::version() const
{
    return d ? d->modules.version : 0;
}

QrLevel QrSymbol::level() const
{
    return d ? d->level : QrLevel::L;
}

bool QrSymbol::isDark(int row, int column) const
{
    const int n = width();
    if (row < 0 || row >= n || column < 0 || column >= n)
        return false;
    return d->modules.dark[size_t(row * n + column)];
}

const QVector<QrSymbol::Run> &QrSymbol::darkRuns() const
{
    static const QVector<Run> none;
    return d ? d->runs : none;
}

void paintQrSymbol(QPainter *painter, const QrSymbol &symbol, int width, int height)
{
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    const int n = symbol.width() > 0 ? symbol.width() : 1;
    const int mw = width / n;
    const int mh = height / n;
    // A module of size 0 fills nothing, whichever way it is drawn.
    if (mw <= 0 || mh <= 0)
        return;
    const int ox = int((width - mw * n) * 0.5);
    const int oy = int((height - mh * n) * 0.5);

    // Every edge lies on a whole pixel, so without antialiasing a run covers exactly the pixels
    // of its modules filled one by one. A scaled painter (a high-dpi grab) keeps floating-point
    // rectangles, which it rasterizes the way a fill per module would be.
    if (fillsWholePixels(*painter))
        fillRuns<QRect>(painter, symbol.darkRuns(), ox, oy, mw, mh);
    else
        fillRuns<QRectF>(painter, symbol.darkRuns(), ox, oy, mw, mh);
}
