#include "labelpictures.h"
#include "rgbpacking.h"

#include <QColorSpace>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Pixels of every value, so that a byte taken from the wrong place shows.
QImage noise(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

} // namespace

class TestRgbPacking : public QObject
{
    Q_OBJECT

private slots:
    void rowsMatchQtsConversion_data();
    void rowsMatchQtsConversion();
    void bytesBesideTheRowStayUntouched();
    void jpegFileIsTheSame_data();
    void jpegFileIsTheSame();
    void otherFormatsPassUnchanged();
};

void TestRgbPacking::rowsMatchQtsConversion_data()
{
    QTest::addColumn<int>("width");
    // The fast loop takes four pixels a step and stops short of the row's end: widths around
    // those steps test the hand-over to the tail.
    for (int width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 301, 631})
        QTest::addRow("width %d", width) << width;
}

void TestRgbPacking::rowsMatchQtsConversion()
{
    QFETCH(int, width);
    const QImage image = noise(width, 3, quint32(width));
    const QImage reference = image.convertToFormat(QImage::Format_RGB888);

    for (const QImage &opaque : {image, image.convertToFormat(QImage::Format_ARGB32_Premultiplied)}) {
        const QImage packed = packedForJpeg(opaque);
        if (packed.format() == QImage::Format_RGB888)
            QCOMPARE(packed, reference);
        else
            QCOMPARE(packed, opaque); // a processor without the fast packing: the image as it is
    }

    for (int y = 0; y < image.height(); ++y) {
        QByteArray row(3 * width, '\0');
        packRgb888Row(reinterpret_cast<const quint32 *>(image.constScanLine(y)),
                      reinterpret_cast<uchar *>(row.data()), width);
        QCOMPARE(row, QByteArray(reinterpret_cast<const char *>(reference.constScanLine(y)), 3 * width));
    }
}

// The fast loop stores 16 bytes at a time: none of them may land past the row's last pixel.
void TestRgbPacking::bytesBesideTheRowStayUntouched()
{
    for (int width = 1; width <= 40; ++width) {
        const QImage image = noise(width, 1, 7);
        QByteArray target(3 * width + 32, '\x5a');
        packRgb888Row(reinterpret_cast<const quint32 *>(image.constScanLine(0)),
                      reinterpret_cast<uchar *>(target.data()), width);
        QVERIFY2(target.mid(3 * width) == QByteArray(32, '\x5a'), qPrintable(QString::number(width)));
    }
}

void TestRgbPacking::jpegFileIsTheSame_data()
{
    QTest::addColumn<QImage>("image");
    QImage label(301, 351, QImage::Format_RGB32);
    label.fill(Qt::white);
    label.setDotsPerMeterX(3780);
    label.setDotsPerMeterY(3780);
    QTest::newRow("white label at 96 dpi") << label;
    QImage marked = noise(97, 61, 3);
    marked.setDotsPerMeterX(11811);
    marked.setDotsPerMeterY(5906);
    marked.setText(QStringLiteral("Description"), QStringLiteral("批次 13000001"));
    marked.setColorSpace(QColorSpace(QColorSpace::SRgb));
    QTest::newRow("noise with density, text and colour space") << marked;
    // What a grab of the canvas gives.
    QTest::newRow("premultiplied label")
        << borderlessLabel(QStringLiteral("P7b000011:01")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("premultiplied noise") << noise(33, 17, 5).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What matters: the writer makes the same file from the packed rows as from the image itself.
void TestRgbPacking::jpegFileIsTheSame()
{
    QFETCH(QImage, image);
    const QByteArray direct = qtJpeg(image);
    QVERIFY(!direct.isEmpty());
    QCOMPARE(qtJpeg(packedForJpeg(image)), direct);
}

void TestRgbPacking::otherFormatsPassUnchanged()
{
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_Grayscale8, QImage::Format_RGB888}) {
        const QImage image = noise(13, 5, 11).convertToFormat(format);
        const QImage packed = packedForJpeg(image);
        QCOMPARE(packed.format(), format);
        QCOMPARE(packed, image);
    }
    QVERIFY(packedForJpeg(QImage()).isNull());

    // One translucent pixel, in the fast loop's part of a row or in its tail, and the writer
    // gets the premultiplied picture as it is.
    for (int x : {0, 150, 300}) {
        QImage image = noise(301, 4, 13).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        reinterpret_cast<quint32 *>(image.scanLine(3))[x] = 0x80402010u;
        const QImage packed = packedForJpeg(image);
        QCOMPARE(packed.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(packed, image);
    }
}

QTEST_MAIN(TestRgbPacking)
#include "tst_rgbpacking.moc"
