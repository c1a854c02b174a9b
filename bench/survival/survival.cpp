// How many printed labels survive wear: pages rendered from a label PDF (pdftoppm -gray, one
// file per page) are worn with a fixed, seeded model and read by ZXing and zbar, as a phone app
// or a handheld scanner would read them. Also draws other encoders' symbols of the same code
// texts onto pages of the labels' module size, for the same rendering and the same wear.
//
//   zentavo_survival read DPI CODES [--samples FOLDER] [--without DAMAGE] PAGE...
//       --samples: the first two worn pages and the first four that neither decoder read, as PNG;
//       --without: the model less its dropouts, scratch, fading or blur.
//       Each page is first read unworn by ZXing, which tells its code text (it must be one of
//       CODES, each used once), so its seed, and where its symbol lies; then worn and read again.
//       Prints one line:
//       pages=N sound=N zxing=N zbar=N either=N
//   zentavo_survival peer-pdf qrencode|zint LEVEL CODES OUT.pdf
//
// CODES is a batch's list file: one line per code, the code text before the line's last comma.

#include "bench/survival/peersymbols.h"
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
    while (pages.size() >= 2 && pages.at(0).startsWith(QLatin1String("--"))) {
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

    int sound = 0, zxing = 0, zbar = 0, either = 0, lost = 0;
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
        const QImage worn = wear(page, dpi, unworn.symbol, wearSeed(code), model);
        const bool byZxing = readWithZxing(worn).text == code;
        const bool byZbar = readWithZbar(worn) == code;
        // The first worn pages, and the first that neither decoder read.
        if (!samples.isEmpty() && (sound <= 2 || (!byZxing && !byZbar && lost++ < 4)))
            worn.save(QDir(samples).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".png")));
        zxing += byZxing;
        zbar += byZbar;
        either += byZxing || byZbar;
    }
    std::printf("pages=%d sound=%d zxing=%d zbar=%d either=%d\n", int(pages.size()), sound, zxing, zbar, either);
    return 0;
}

int peerPdf(const QStringList &arguments)
{
    if (arguments.size() != 4)
        fail(QStringLiteral("peer-pdf needs ENCODER LEVEL CODES OUT.pdf"));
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
    if (!writeSymbolPages(arguments.at(3), symbols, &error))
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
    fail(QStringLiteral("usage: zentavo_survival read DPI CODES [--samples FOLDER] [--without DAMAGE] PAGE... | "
                        "peer-pdf ENCODER LEVEL CODES OUT.pdf"));
}
