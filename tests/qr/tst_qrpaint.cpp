// The module painting must give exactly the pixels of one aliased fill per dark module, the
// plain way of drawing a symbol, however it groups its fills.

#include "qr/qrsymbol.h"
#include "tests/support/qrtestsupport.h"
#include "labels/qrwidget.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <QtMath>
#include <QtTest>

#include <functional>

namespace {

// The plain painting: one floating-point rectangle per dark module.
void paintOneFillPerModule(QPainter *painter, const QrSymbol &symbol, int width, int height)
{
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    const int n = symbol.width() > 0 ? symbol.width() : 1;
    const int mw = width / n;
    const int mh = height / n;
    const int ox = int((width - mw * n) * 0.5);
    const int oy = int((height - mh * n) * 0.5);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (symbol.isDark(r, c))
                painter->drawRect(QRectF(ox + c * mw, oy + r * mh, mw, mh));
}

using ModulePainter = std::function<void(QPainter *, int, int)>;

// A white width x height area with the modules painted over it, the way the widget and its
// image export set up their painter. A pixel ratio above 1 paints like a grab on a high-dpi
// screen; the transform moves or scales the area inside the image.
QImage paintOnWhite(QImage::Format format, int width, int height, const ModulePainter &paintModules,
                    qreal pixelRatio = 1, const QTransform &transform = QTransform())
{
    const QRectF extent = transform.mapRect(QRectF(0, 0, width, height));
    QImage image(qCeil(extent.right() * pixelRatio), qCeil(extent.bottom() * pixelRatio), format);
    image.fill(Qt::gray);
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    painter.setTransform(transform);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRect(0, 0, width, height));
    paintModules(&painter, width, height);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestQrPaint : public QObject
{
    Q_OBJECT

private slots:
    void sameAsOneFillPerModule_data();
    void sameAsOneFillPerModule();
    void sameUnderAnyPainterTransform_data();
    void sameUnderAnyPainterTransform();
    void sameWhenGrabbedInsideACanvas();
};

void TestQrPaint::sameAsOneFillPerModule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    const QStringList texts = {
        QStringLiteral("Hello QR Code"),                                           // 21 modules
        lowerCaseText(30),                                                         // 25
        QStringLiteral("https://iot.example.com/qr/?id=1a2b3c4d-03"),              // a real code text
        QString::fromUtf8("充电桩二维码 https://iot.example.com/qr/?id=00000001"), // multi-byte
        lowerCaseText(2953),                                                       // 177, the largest
    };
    for (const QString &text : texts) {
        const int n = QrSymbol::encode(text).width();
        const QList<QSize> sizes = {
            {n, n},                 // one pixel per module
            {4 * n, 4 * n},         // the size hint
            {4 * n + 1, 4 * n + 1}, // odd leftover: the spare pixel at the right and bottom
            {4 * n + 3, 4 * n + 2}, // leftovers of different parity on the two axes
            {300, 150},             // stretched wide
            {150, 301},             // stretched tall
            {n - 1, 200},           // narrower than the module count
            {200, n - 1},           // lower than the module count
            {1, 1},
            {997, 1003}, // large, more than 4 pixels per module for every version
        };
        for (const QSize &size : sizes)
            QTest::addRow("%d modules, %dx%d", n, size.width(), size.height()) << text << size.width() << size.height();
    }
}

void TestQrPaint::sameAsOneFillPerModule()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, height);

    const QrSymbol symbol = QrSymbol::encode(text);
    QVERIFY(!symbol.isNull());
    const ModulePainter reference = [&](QPainter *p, int w, int h) { paintOneFillPerModule(p, symbol, w, h); };
    const ModulePainter underTest = [&](QPainter *p, int w, int h) { paintQrSymbol(p, symbol, w, h); };

    // The 32-bit format is what a widget grab paints into; the one-bit format is the image export.
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_Mono}) {
        const QImage expected = paintOnWhite(format, width, height, reference);
        const QImage actual = paintOnWhite(format, width, height, underTest);
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("format %1").arg(int(format))));
    }
}

void TestQrPaint::sameUnderAnyPainterTransform_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<qreal>("pixelRatio");
    QTest::addColumn<QTransform>("transform");

    const struct
    {
        const char *name;
        qreal pixelRatio;
        QTransform transform;
    } setups[] = {
        {"moved by whole pixels", 1, QTransform::fromTranslate(13, 7)},
        {"moved by half a pixel", 1, QTransform::fromTranslate(0.5, 2.5)},
        {"high-dpi 2", 2, QTransform()},
        {"high-dpi 1.5", 1.5, QTransform()},
        {"scaled 1.25 and moved", 1, QTransform(1.25, 0, 0, 1.25, 3, 4)},
    };
    for (const QString &text :
         {QStringLiteral("Hello QR Code"), QStringLiteral("https://iot.example.com/qr/?id=1a2b3c4d-03")}) {
        const int n = QrSymbol::encode(text).width();
        for (const QSize &area : {QSize(4 * n + 1, 4 * n + 1), QSize(300, 150)})
            for (const auto &setup : setups)
                QTest::addRow("%d modules, %dx%d, %s", n, area.width(), area.height(), setup.name)
                    << text << area << setup.pixelRatio << setup.transform;
    }
}

// Faster ways of filling hold only for some painters; every other painter must still get the
// pixels of the plain painting.
void TestQrPaint::sameUnderAnyPainterTransform()
{
    QFETCH(QString, text);
    QFETCH(QSize, area);
    QFETCH(qreal, pixelRatio);
    QFETCH(QTransform, transform);

    const QrSymbol symbol = QrSymbol::encode(text);
    const QImage expected = paintOnWhite(
        QImage::Format_ARGB32_Premultiplied, area.width(), area.height(),
        [&](QPainter *p, int w, int h) { paintOneFillPerModule(p, symbol, w, h); }, pixelRatio, transform);
    const QImage actual = paintOnWhite(
        QImage::Format_ARGB32_Premultiplied, area.width(), area.height(),
        [&](QPainter *p, int w, int h) { paintQrSymbol(p, symbol, w, h); }, pixelRatio, transform);
    QVERIFY(actual == expected);
}

// The label export grabs the whole canvas, so the widget is painted through a painter that is
// already moved to the widget's place inside the canvas.
void TestQrPaint::sameWhenGrabbedInsideACanvas()
{
    QWidget canvas;
    canvas.resize(420, 300);
    QRWidget *qr = new QRWidget(&canvas);
    qr->setString(QStringLiteral("https://iot.example.com/qr/?id=1a2b3c4d-03"));
    const QRect place(13, 7, 301, 283);
    qr->setGeometry(place);

    const QImage grabbed = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(place);
    const QrSymbol &symbol = qr->qrSymbol();
    const QImage expected = paintOnWhite(QImage::Format_ARGB32_Premultiplied, place.width(), place.height(),
                                         [&](QPainter *p, int w, int h) { paintOneFillPerModule(p, symbol, w, h); });
    QVERIFY(grabbed == expected);
}

QTEST_MAIN(TestQrPaint)
#include "tst_qrpaint.moc"
