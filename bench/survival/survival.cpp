// How many printed labels survive wear: pages rendered from a label PDF (pdftoppm -gray, one
// file per page) are worn with a fixed, seeded model and read by ZXing and zbar, as a phone app
// or a handheld scanner would read them. Also draws other encoders' symbols of the same code
// texts onto pages of the labels' module size, for the same rendering and the same wear.
//
//   zentavo_survival read DPI CODES [--samples FOLDER] [--without DAMAGE] [--reference] PAGE...
//       --samples: the first two worn pages and the first four that neither decoder read, as PNG;
//       --without: the model less its dropouts, scratch, fading or blur;
//       --reference: ImageMagick's simpler wear of referencewear.h in place of the model.
//       Each page is first read unworn by ZXing, which tells its code text (it must be one of
//       CODES, each used once), so its seed, and where its symbol lies; then worn and read again.
//       Prints one line (scratched-finder: the worn pages whose scratch crosses one of the
//       symbol's finder patterns, and how many of them either decoder read):
//       pages=N sound=N zxing=N zbar=N either=N scratched-finder=N scratched-finder-read=N
//   zentavo_survival peer-pdf qrencode|zint LEVEL CODES OUT.pdf [--quiet-zone N] [--dots DPI] [--scale F]
//       --quiet-zone: the white border in modules (4); --dots: modules of whole dots of a printer
//       of that resolution, on its dots; --scale: the module edge times F (1).
//
// CODES is a batch's list file: one line per code, the code text before the line's last comma.

#include "bench/survival/peersymbols.h"
#include "bench/survival/referencewear.h"
#include "bench/survival/wear.h"
#include "tests/support/zbardecode.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPolygonF>
#include <QStringList>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "zentavo_survival: %s\n", why.toLocal8Bit().constData());
    std::exit(1);
}

QStringList codesOf(const QString &listPath)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(listPath));
    QStringList codes;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty())
            continue;
        const int comma = text.lastIndexOf(QLatin1Char(','));
        codes << (comma < 0 ? text : text.left(comma));
    }
    return codes;
}

struct ZxingReading
{
    QString text;  // empty when nothing was read
    QRectF symbol; // the bounds of the symbol's corners, in pixels
};

// ZXing as a reading app uses it: its defaults, which search harder, rotated and scaled down.
ZxingReading readWithZxing(const QImage &grey)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                grey.bytesPerLine());
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    ZxingReading reading;
    if (!result.isValid())
        return reading;
    reading.text = QString::fromStdString(result.text());
    QPolygonF corners;
    for (const ZXing::PointI &corner : result.position())
        corners << QPointF(corner.x, corner.y);
    reading.symbol = corners.boundingRect();
    return reading;
}

QString readWithZbar(const QImage &grey)
{
    const ZbarReading reading = decodeWithZbar(grey);
    return reading.found ? QString::fromUtf8(reading.bytes) : QString();
}

// The symbol's three finder patterns on an unworn page, from the bounds of its corners: squares
// as wide as the dark run of the top left pattern's top edge.
QVector<QRectF> finderPatterns(const QImage &grey, const QRectF &symbol)
{
    const int y = std::clamp(int(symbol.top()) + 1, 0, grey.height() - 1);
    const uchar *row = grey.constScanLine(y);
    int x = std::clamp(int(symbol.left()), 0, grey.width() - 1);
    while (x < grey.width() && row[x] >= 128)
        ++x;
    const int start = x;
    while (x < grey.width() && row[x] < 128)
        ++x;
    const double side = x - start;
    return {QRectF(symbol.left(), symbol.top(), side, side), QRectF(symbol.right() - side, symbol.top(), side, side),
            QRectF(symbol.left(), symbol.bottom() - side, side, side)};
}

bool scratchCrossesFinder(double dpi, const QImage &grey, const QRectF &symbol, std::uint32_t seed,
                          const WearModel &model)
{
    if (model.scratchWidthMm <= 0)
        return false;
    const ScratchLine line = scratchLine(dpi, symbol, seed, model);
    for (const QRectF &finder : finderPatterns(grey, symbol)) {
        if (line.crosses(finder))
            return true;
    }
    return false;
}

// The model less one of its damages.
bool withoutDamage(const QString &damage, WearModel &model)
{
    if (damage == QLatin1String("dropouts"))
        model.lostDots = 0;
    else if (damage == QLatin1String("scratch"))
        model.scratchWidthMm = 0;
    else if (damage == QLatin1String("fading"))
        model.inkGrey = 0, model.groundGrey = 255;
    else if (damage == QLatin1String("blur"))
        model.blurSigmaMm = 0;
    else
        return false;
    return true;
}

int readPages(const QStringList &arguments)
{
    if (arguments.size() < 3)
        fail(QStringLiteral("read needs DPI CODES PAGE..."));
    bool ok = false;
    const double dpi = arguments.at(0).toDouble(&ok);
    if (!ok || dpi <= 0)
        fail(QStringLiteral("bad DPI %1").arg(arguments.at(0)));
    QMap<QString, int> unused; // code text -> labels of it not yet seen
    for (const QString &code : codesOf(arguments.at(1)))
        ++unused[code];
    QStringList pages = arguments.mid(2);
    QString samples;
    WearModel model;
    bool reference = false;
    while (pages.size() >= 2 && pages.at(0).startsWith(QLatin1String("--"))) {
        if (pages.at(0) == QLatin1String("--reference")) {
            reference = true;
            pages = pages.mid(1);
            continue;
        }
        if (pages.at(0) == QLatin1String("--samples")) {
            samples = pages.at(1);
            QDir().mkpath(samples);
        } else if (pages.at(0) == QLatin1String("--without")) {
            if (!withoutDamage(pages.at(1), model))
                fail(QStringLiteral("unknown damage %1 (dropouts, scratch, fading, blur)").arg(pages.at(1)));
        } else {
            fail(QStringLiteral("unknown option %1").arg(pages.at(0)));
        }
        pages = pages.mid(2);
    }

    int sound = 0, zxing = 0, zbar = 0, either = 0, lost = 0, onFinder = 0, onFinderRead = 0;
    for (const QString &path : pages) {
        const QImage page = QImage(path).convertToFormat(QImage::Format_Grayscale8);
        if (page.isNull())
            fail(QStringLiteral("cannot read the page %1").arg(path));
        // The unworn page tells its code and where its symbol is.
        const ZxingReading unworn = readWithZxing(page);
        const QString code = unworn.text;
        if (code.isEmpty() || unused.value(code) == 0)
            continue; // an unreadable or unexpected page counts as not surviving
        --unused[code];
        ++sound;
        QString error;
        const QImage worn = reference ? referenceWear(page, dpi, wearSeed(code), &error)
                                      : wear(page, dpi, unworn.symbol, wearSeed(code), model);
        if (worn.isNull())
            fail(error);
        const bool byZxing = readWithZxing(worn).text == code;
        const bool byZbar = readWithZbar(worn) == code;
        // The first worn pages, and the first that neither decoder read.
        if (!samples.isEmpty() && (sound <= 2 || (!byZxing && !byZbar && lost++ < 4)))
            worn.save(QDir(samples).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".png")));
        zxing += byZxing;
        zbar += byZbar;
        either += byZxing || byZbar;
        if (!reference && scratchCrossesFinder(dpi, page, unworn.symbol, wearSeed(code), model)) {
            ++onFinder;
            onFinderRead += byZxing || byZbar;
        }
    }
    std::printf("pages=%d sound=%d zxing=%d zbar=%d either=%d scratched-finder=%d scratched-finder-read=%d\n",
                int(pages.size()), sound, zxing, zbar, either, onFinder, onFinderRead);
    return 0;
}

int peerPdf(const QStringList &arguments)
{
    if (arguments.size() < 4 || arguments.size() % 2 != 0)
        fail(QStringLiteral("peer-pdf needs ENCODER LEVEL CODES OUT.pdf [--quiet-zone N] [--dots DPI] [--scale F]"));
    SymbolPageLayout layout;
    for (int i = 4; i < arguments.size(); i += 2) {
        bool ok = false;
        const double value = arguments.at(i + 1).toDouble(&ok);
        if (!ok || value < 0)
            fail(QStringLiteral("bad value %1 for %2").arg(arguments.at(i + 1), arguments.at(i)));
        if (arguments.at(i) == QLatin1String("--quiet-zone"))
            layout.quietZoneModules = int(value);
        else if (arguments.at(i) == QLatin1String("--dots"))
            layout.printerDpi = value;
        else if (arguments.at(i) == QLatin1String("--scale") && value > 0)
            layout.moduleScale = value;
        else
            fail(QStringLiteral("unknown option %1 %2").arg(arguments.at(i), arguments.at(i + 1)));
    }
    const QString encoder = arguments.at(0);
    const QString level = arguments.at(1);
    if (encoder != QLatin1String("qrencode") && encoder != QLatin1String("zint"))
        fail(QStringLiteral("unknown encoder %1").arg(encoder));
    if (level.size() != 1 || !QStringLiteral("LMQH").contains(level))
        fail(QStringLiteral("unknown level %1").arg(level));
    QVector<ModuleMatrix> symbols;
    for (const QString &code : codesOf(arguments.at(2))) {
        QString error;
        const ModuleMatrix symbol = encoder == QLatin1String("zint") ? zintSymbol(code, level.at(0), &error)
                                                                     : qrencodeSymbol(code, level.at(0), &error);
        if (symbol.width == 0)
            fail(error);
        symbols << symbol;
    }
    QString error;
    if (!writeSymbolPages(arguments.at(3), symbols, layout, &error))
        fail(error);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("read"))
        return readPages(arguments.mid(1));
    if (arguments.value(0) == QLatin1String("peer-pdf"))
        return peerPdf(arguments.mid(1));
    fail(QStringLiteral(
        "usage: zentavo_survival read DPI CODES [--samples FOLDER] [--without DAMAGE] [--reference] PAGE... | "
        "peer-pdf ENCODER LEVEL CODES OUT.pdf [--quiet-zone N] [--dots DPI] [--scale F]"));
}
