#include "tests/support/labelpictures.h"
#include "pictures/qrdecode.h"

#include <QtTest>

#include <cstdlib>

namespace {

QString codeText()
{
    return QStringLiteral("http://wx.example.cn/d?id=c5001a05_01");
}

// The largest difference between the grey picture and the luminance of Qt's own colour decode
// of the same bytes.
int largestDifferenceFromQt(const QImage &grey, const QByteArray &jpeg)
{
    const QImage colour = QImage::fromData(jpeg, "JPG").convertToFormat(QImage::Format_RGB32);
    if (colour.size() != grey.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *g = grey.constScanLine(y);
        const QRgb *c = reinterpret_cast<const QRgb *>(colour.constScanLine(y));
        for (int x = 0; x < grey.width(); ++x)
            largest = qMax(largest, std::abs(int(g[x]) - qGray(c[x])));
    }
    return largest;
}

} // namespace

class TestJpegLuminance : public QObject
{
    Q_OBJECT

private slots:
    void readsQtPictures_data();
    void readsQtPictures();
    void refusesDamagedBytes_data();
    void refusesDamagedBytes();
    void topRowsAreTheWholePicturesRows_data();
    void topRowsAreTheWholePicturesRows();
    void topRowsRefuseDamageInThem();
};

void TestJpegLuminance::readsQtPictures_data()
{
    QTest::addColumn<QImage>("label");
    QTest::addColumn<int>("reduction");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("symbolArea"); // the symbol's rect, scaled down and rounded inwards

    const QImage borderless = borderlessLabel(codeText());
    const QImage framed = framedLabel(codeText());
    QTest::newRow("borderless, full size") << borderless << 1 << QSize(301, 351) << QRect(10, 10, 280, 280);
    QTest::newRow("borderless, half size") << borderless << 2 << QSize(151, 176) << QRect(5, 5, 140, 140);
    QTest::newRow("borderless, quarter size") << borderless << 4 << QSize(76, 88) << QRect(3, 3, 69, 69);
    QTest::newRow("framed, full size") << framed << 1 << QSize(631, 401) << QRect(30, 60, 280, 280);
    QTest::newRow("framed, half size") << framed << 2 << QSize(316, 201) << QRect(15, 30, 140, 140);
    QTest::newRow("framed, quarter size") << framed << 4 << QSize(158, 101) << QRect(8, 15, 69, 70);
    // Qt writes a grey picture as a one-component JPEG.
    QTest::newRow("grey borderless, full size")
        << borderless.convertToFormat(QImage::Format_Grayscale8) << 1 << QSize(301, 351) << QRect(10, 10, 280, 280);
}

void TestJpegLuminance::readsQtPictures()
{
    QFETCH(QImage, label);
    QFETCH(int, reduction);
    QFETCH(QSize, size);
    QFETCH(QRect, symbolArea);
    const QByteArray jpeg = qtJpeg(label);
    QVERIFY(!jpeg.isEmpty());

    const QImage grey = readJpegLuminance(jpeg, reduction);

    QCOMPARE(grey.size(), size);
    QCOMPARE(grey.format(), QImage::Format_Grayscale8);
    // The quick pass alone reads it: the export's read-back relies on that for short codes.
    const QrReading reading = decodeQr(grey, QrSearch::Quick);
    QVERIFY(reading.found);
    QCOMPARE(reading.bytes, codeText().toUtf8());
    // So does the pure read of the symbol's area, which the read-back tries first.
    const QrReading alone = decodeQrAlone(grey, symbolArea);
    QVERIFY(alone.found);
    QCOMPARE(alone.bytes, codeText().toUtf8());
    if (reduction == 1) {
        const int difference = largestDifferenceFromQt(grey, jpeg);
        QVERIFY2(difference <= 4, qPrintable(QString::number(difference)));
    }
}

void TestJpegLuminance::refusesDamagedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("reduction");

    const QByteArray sound = qtJpeg(borderlessLabel(codeText()));
    QVERIFY(sound.endsWith("\xff\xd9"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(borderlessLabel(codeText()).save(&buffer, "PNG"));

    QTest::newRow("no bytes") << QByteArray() << 1;
    QTest::newRow("a PNG picture") << png << 1;
    QTest::newRow("header only") << sound.left(600) << 1;
    // Cut short by a few bytes: Qt's reader still gives the picture, with the symbol intact.
    QTest::newRow("end missing") << sound.chopped(40) << 1;
    QTest::newRow("end missing, half size") << sound.chopped(40) << 2;
    QTest::newRow("end marker missing") << sound.chopped(2) << 1;
    QByteArray marker = sound;
    marker.replace(marker.size() / 2, 2, QByteArray("\xff\xd0", 2)); // a stray restart marker
    QTest::newRow("marker inside the data") << marker << 1;
    QTest::newRow("no such reduction") << sound << 3;
}

void TestJpegLuminance::refusesDamagedBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, reduction);
    QVERIFY(readJpegLuminance(bytes, reduction).isNull());
}

void TestJpegLuminance::topRowsAreTheWholePicturesRows_data()
{
    QTest::addColumn<int>("reduction");
    QTest::addColumn<int>("fullRows");
    QTest::addColumn<int>("height"); // of the top picture

    // 351 rows: 351, 176, 88 and 44 at the four reductions.
    QTest::newRow("symbol rows, full size") << 1 << 290 << 290;
    QTest::newRow("symbol rows, half size") << 2 << 290 << 145;
    QTest::newRow("symbol rows, quarter size") << 4 << 290 << 73; // 72.5 rounded up
    QTest::newRow("symbol rows, eighth size") << 8 << 290 << 37;
    QTest::newRow("one row") << 4 << 1 << 1;
    QTest::newRow("no row") << 1 << 0 << 0;
    QTest::newRow("every row") << 2 << 351 << 176;
    QTest::newRow("more rows than there are") << 1 << 5000 << 351;
}

void TestJpegLuminance::topRowsAreTheWholePicturesRows()
{
    QFETCH(int, reduction);
    QFETCH(int, fullRows);
    QFETCH(int, height);
    const QByteArray jpeg = qtJpeg(borderlessLabel(codeText()));
    const QImage whole = readJpegLuminance(jpeg, reduction);
    QVERIFY(!whole.isNull());

    const QImage top = readJpegLuminanceTop(jpeg, reduction, fullRows);

    if (height == 0) {
        QVERIFY(top.isNull() || top.height() == 0);
        return;
    }
    QCOMPARE(top.format(), QImage::Format_Grayscale8);
    QCOMPARE(top.size(), QSize(whole.width(), height));
    QCOMPARE(top, whole.copy(0, 0, whole.width(), height));
}

// Only what lies below the rows asked for goes unseen.
void TestJpegLuminance::topRowsRefuseDamageInThem()
{
    const QByteArray sound = qtJpeg(borderlessLabel(codeText()));
    QByteArray marker = sound;
    marker.replace(marker.size() / 2, 2, QByteArray("\xff\xd0", 2)); // a stray restart marker
    QVERIFY(readJpegLuminanceTop(marker, 4, 290).isNull());
    QVERIFY(readJpegLuminanceTop(sound.left(600), 4, 290).isNull()); // the header only
    QVERIFY(readJpegLuminanceTop(QByteArray(), 1, 290).isNull());
    QVERIFY(readJpegLuminanceTop(sound, 3, 290).isNull());
    QVERIFY(readJpegLuminanceTop(sound, 4, -1).isNull());

    // What the reading leaves out: a file cut short after the symbol's rows.
    QVERIFY(readJpegLuminance(sound.chopped(40), 4).isNull());
    QVERIFY(!readJpegLuminanceTop(sound.chopped(40), 4, 290).isNull());
}

QTEST_MAIN(TestJpegLuminance)
#include "tst_jpegluminance.moc"
