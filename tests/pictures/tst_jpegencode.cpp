/*
 * Holds encodeJpeg() to the bytes that qtJpeg() gives for the same picture. The data rows vary
 * what can change those bytes: pixel format, width, resolution, text and colour space. A null
 * picture has no such file to compare with, so its refusal is checked separately.
 */
#include "pictures/jpegencode.h"
#include "tests/support/labelpictures.h"

#include <QColorSpace>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Pixels of every value, so that a byte taken from the wrong place shows; noise also compresses
// so badly that its file outgrows the encoder's first buffer.
QImage noise(int width, int height, quint32 seed, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A fixed seed gives the same pixels on each run, so a failing row can be repeated.
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = random.generate();
    }
    // Filled as ARGB32 first, since the loop writes 32-bit pixels: RGB888 has three bytes each,
    // and random words used as premultiplied pixels could hold colours greater than their alpha.
    return format == QImage::Format_ARGB32 ? image : image.convertToFormat(format);
}

// Changes the stored resolution only, not the pixels; the image is taken by value, so the caller's
// keeps its own.
QImage withDensity(QImage image, int xDpm, int yDpm)
{
    image.setDotsPerMeterX(xDpm);
    image.setDotsPerMeterY(yDpm);
    return image;
}

} // namespace

class TestJpegEncode : public QObject
{
    Q_OBJECT

private slots:
    void sameFileAsQtsWriter_data();
    void sameFileAsQtsWriter();
    void nullPictureIsRefused();
};

void TestJpegEncode::sameFileAsQtsWriter_data()
{
    QTest::addColumn<QImage>("image");

    QTest::newRow("borderless label") << borderlessLabel(
        QStringLiteral("https://platform.norvane.example/WKLB/1300000105a"));
    // What a grab of the canvas gives.
    QTest::newRow("premultiplied label")
        << borderlessLabel(QStringLiteral("P7b000011:01")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("framed label") << framedLabel(QStringLiteral("https://portal.voltbay.example/1300000101"));
    QTest::newRow("RGB888 label")
        << borderlessLabel(QStringLiteral("13000001ff")).convertToFormat(QImage::Format_RGB888);

    // The writer ignores alpha, premultiplied or not: the colour bytes go in as they are.
    QTest::newRow("translucent ARGB32 noise") << noise(301, 351, 1);
    QTest::newRow("translucent premultiplied noise") << noise(97, 61, 2, QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("RGB32 noise") << noise(631, 401, 3, QImage::Format_RGB32);
    // A row here has 33 x 3 = 99 bytes of pixels, which QImage pads to 100, so reading rows as if
    // they were packed would show.
    QTest::newRow("RGB888 noise") << noise(33, 17, 4, QImage::Format_RGB888);
    // Widths on both sides of 8 and 16, where JPEG blocks end: 17 pixels fill two blocks and leave
    // one pixel for a third. The height of 3 leaves the blocks incomplete downwards too.
    for (int width : {1, 2, 7, 8, 9, 15, 16, 17})
        QTest::addRow("RGB32 noise %d x 3", width) << noise(width, 3, quint32(width), QImage::Format_RGB32);

    // Resolutions that the writer stores per inch, and ones it stores per centimetre.
    QTest::newRow("72 dpi") << withDensity(noise(40, 30, 5, QImage::Format_RGB32), 2835, 2835);
    // 11811 dots per metre x 0.0254 is 299.9994, rounded to 300 per inch; 5906 gives 150.01,
    // rounded to 150.
    QTest::newRow("300 x 150 dpi") << withDensity(noise(40, 30, 6, QImage::Format_RGB32), 11811, 5906);
    // 5000 per metre is exactly 50 per centimetre and also exactly 127 per inch, so neither unit
    // loses anything by rounding.
    QTest::newRow("50 dots/cm") << withDensity(noise(40, 30, 7, QImage::Format_RGB32), 5000, 5000);
    QTest::newRow("no resolution") << withDensity(noise(40, 30, 8, QImage::Format_RGB32), 0, 0);

    // Pictures the writer itself encodes.
    QImage described = noise(40, 30, 9, QImage::Format_RGB32);
    described.setText(QStringLiteral("Description"), QStringLiteral("批次 13000001"));
    QTest::newRow("text") << described;
    QImage profiled = noise(40, 30, 10, QImage::Format_RGB32);
    profiled.setColorSpace(QColorSpace(QColorSpace::SRgb));
    QTest::newRow("colour space") << profiled;
    QTest::newRow("grey") << noise(40, 30, 11, QImage::Format_Grayscale8);
    QTest::newRow("indexed") << borderlessLabel(QStringLiteral("13000001ff")).convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("RGB16") << noise(40, 30, 12, QImage::Format_RGB16);
}

void TestJpegEncode::sameFileAsQtsWriter()
{
    QFETCH(QImage, image);
    const QByteArray expected = qtJpeg(image);
    // Without this, two failed encodings would pass as equal empty arrays.
    QVERIFY(!expected.isEmpty());
    const JpegEncoding encoding = encodeJpeg(image);
    QVERIFY2(encoding.isEncoded(), qPrintable(encoding.errorString));
    QCOMPARE(encoding.bytes.size(), expected.size());
    // The sizes are compared first so that a difference in length is reported in numbers; this
    // check keeps the binary data out of the log.
    QVERIFY(encoding.bytes == expected);
}

void TestJpegEncode::nullPictureIsRefused()
{
    const JpegEncoding encoding = encodeJpeg(QImage());
    QVERIFY(!encoding.isEncoded());
    // The refusal must carry both the QImageWriter error code and a text to show.
    QCOMPARE(encoding.error, QImageWriter::InvalidImageError);
    QVERIFY(!encoding.errorString.isEmpty());
}

QTEST_MAIN(TestJpegEncode)
#include "tst_jpegencode.moc"
