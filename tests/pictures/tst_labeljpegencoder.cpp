// The label JPEG encoder gives Qt's writer's bytes for every picture: grey ones through its own
// coding once the first of their size has matched libjpeg's, others through libjpeg. CTest runs
// this executable again on libjpeg-turbo's plain C and its SSE2 code (JSIMD_FORCENONE,
// JSIMD_FORCESSE2), whose arithmetic the encoder must match as well.

#include "pictures/labeljpegencoder.h"
#include "tests/support/labelpictures.h"
#include "tests/support/testbatches.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

using Shade = std::function<int(int x, int y)>; // a grey value per pixel

QImage greyPicture(int width, int height, const Shade &shade, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grey = shade(x, y);
            row[x] = qRgb(grey, grey, grey);
        }
    }
    return image.convertToFormat(format);
}

Shade noise(quint32 seed)
{
    auto random = std::make_shared<QRandomGenerator>(seed);
    return [random](int, int) { return int(random->bounded(256)); };
}

QImage colourNoise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(8);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | random.bounded(0x1000000u);
    }
    return image;
}

// Every grey byte also in the alpha channel, which the writer ignores.
QImage translucentGrey(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 grey = random.bounded(256u);
            row[x] = (random.bounded(256u) << 24) | (grey << 16) | (grey << 8) | grey;
        }
    }
    return image;
}

QImage withDensity(QImage image, int xDpm, int yDpm)
{
    image.setDotsPerMeterX(xDpm);
    image.setDotsPerMeterY(yDpm);
    return image;
}

QStringList batchCodes(bool tower, int devices, int ports)
{
    BatchSettings settings = formBatch(devices, ports);
    settings.tower = tower;
    return codesOf(settings);
}

} // namespace

class TestLabelJpegEncoder : public QObject
{
    Q_OBJECT

private slots:
    void sameFileAsQtsWriter_data();
    void sameFileAsQtsWriter();
    void batchPicturesAsQtsWriter_data();
    void batchPicturesAsQtsWriter();
    void lastPictureBlocksBesideAFullCache();
    void colouredPixelGoesToLibjpeg();
    void nullPictureIsRefused();
};

void TestLabelJpegEncoder::sameFileAsQtsWriter_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("grey"); // the encoder's own coding takes it

    const Shade black = [](int, int) { return 0; };
    const Shade white = [](int, int) { return 255; };
    const Shade across = [](int x, int) { return x * 255 / 999 % 256; };
    const Shade down = [](int, int y) { return (y * 37) % 256; };
    const Shade diagonal = [](int x, int y) { return (x + y) % 256; };
    // Hard black and white edges at every phase against the 8-pixel blocks.
    const Shade modules = [](int x, int y) { return ((x / 9) + (y / 9)) % 2 ? 0 : 255; };
    const Shade stripes = [](int x, int) { return x % 3 == 0 ? 0 : 255; };

    // Every way a picture's edge can fall in a block and in a 16 x 16 MCU.
    for (const QSize size : {QSize(1, 1), QSize(2, 1), QSize(1, 9), QSize(7, 7), QSize(8, 8), QSize(9, 9),
                             QSize(15, 16), QSize(16, 15), QSize(17, 17), QSize(24, 40), QSize(33, 8)}) {
        QTest::addRow("noise %d x %d", size.width(), size.height())
            << greyPicture(size.width(), size.height(), noise(quint32(size.width() * 100 + size.height()))) << true;
        QTest::addRow("modules %d x %d", size.width(), size.height())
            << greyPicture(size.width(), size.height(), modules) << true;
    }
    QTest::newRow("noise 1000 x 17") << greyPicture(1000, 17, noise(1)) << true;
    QTest::newRow("noise 17 x 300") << greyPicture(17, 300, noise(2)) << true;
    QTest::newRow("gradient across 1000 x 17") << greyPicture(1000, 17, across) << true;
    QTest::newRow("gradient down 40 x 301") << greyPicture(40, 301, down) << true;
    QTest::newRow("diagonal 301 x 351") << greyPicture(301, 351, diagonal) << true;
    QTest::newRow("modules 301 x 351") << greyPicture(301, 351, modules) << true;
    QTest::newRow("stripes 97 x 61") << greyPicture(97, 61, stripes) << true;
    QTest::newRow("all black 301 x 351") << greyPicture(301, 351, black) << true;
    QTest::newRow("all white 631 x 401") << greyPicture(631, 401, white) << true;

    // The formats encoded directly, and the alpha that their writer ignores.
    QTest::newRow("ARGB32 noise") << greyPicture(45, 38, noise(3), QImage::Format_ARGB32) << true;
    QTest::newRow("RGB888 noise") << greyPicture(45, 38, noise(4), QImage::Format_RGB888) << true;
    QTest::newRow("RGB888 modules 1000 x 17") << greyPicture(1000, 17, modules, QImage::Format_RGB888) << true;
    QTest::newRow("translucent premultiplied grey") << translucentGrey(77, 55) << true;

    // The densities the header stores per inch and per centimetre.
    QTest::newRow("72 dpi") << withDensity(greyPicture(40, 30, noise(5)), 2835, 2835) << true;
    QTest::newRow("300 x 150 dpi") << withDensity(greyPicture(40, 30, noise(6)), 11811, 5906) << true;
    QTest::newRow("50 dots/cm") << withDensity(greyPicture(40, 30, noise(7)), 5000, 5000) << true;

    // What only libjpeg or Qt's writer encodes.
    QImage coloured = greyPicture(301, 351, modules);
    coloured.setPixel(150, 340, qRgb(200, 201, 200));
    QTest::newRow("one coloured pixel") << coloured << false;
    // One channel off by one, where a row's pixels are read eight at a time and in its last
    // part-block (301 = 37 x 8 + 5), on the first and the last row.
    const struct
    {
        const char *name;
        int x, y;
        QRgb colour;
    } offByOne[] = {
        {"red off at the first pixel", 0, 0, qRgb(201, 200, 200)},
        {"green off mid-row", 157, 17, qRgb(200, 201, 200)},
        {"blue off in the last column", 300, 200, qRgb(200, 200, 201)},
        {"red off in the last part-block, last row", 297, 350, qRgb(199, 200, 200)},
    };
    for (const auto &pixel : offByOne) {
        QImage picture = greyPicture(301, 351, modules);
        picture.setPixel(pixel.x, pixel.y, pixel.colour);
        QTest::newRow(pixel.name) << picture << false;
    }
    QTest::newRow("colour noise") << colourNoise(64, 48) << false;
    QTest::newRow("grey format") << greyPicture(40, 30, noise(9), QImage::Format_Grayscale8) << false;
    QImage described = greyPicture(40, 30, noise(10));
    described.setText(QStringLiteral("Description"), QStringLiteral("批次 13000001"));
    QTest::newRow("text") << described << false;
}

// Each picture twice through one encoder: the first time it is coded both ways and checked, the
// second time only the encoder's own coding makes it.
void TestLabelJpegEncoder::sameFileAsQtsWriter()
{
    QFETCH(QImage, image);
    QFETCH(bool, grey);
    const QByteArray expected = qtJpeg(image);
    QVERIFY(!expected.isEmpty());
    LabelJpegEncoder encoder;
    for (int time = 1; time <= 2; ++time) {
        const JpegEncoding encoding = encoder.encode(image);
        QVERIFY2(encoding.isEncoded(), qPrintable(encoding.errorString));
        QCOMPARE(encoding.bytes.size(), expected.size());
        QVERIFY2(encoding.bytes == expected, qPrintable(QStringLiteral("time %1").arg(time)));
    }
    QCOMPARE(encoder.statistics().pictures, 2);
    QCOMPARE(encoder.statistics().fastPictures, grey ? 1 : 0);
    QVERIFY(LabelJpegEncoder::fastPathOn());
}

void TestLabelJpegEncoder::batchPicturesAsQtsWriter_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<bool>("tower");
    QTest::newRow("borderless, hexadecimal") << true << false;
    QTest::newRow("borderless, tower") << true << true;
    QTest::newRow("framed, hexadecimal") << false << false;
    QTest::newRow("framed, tower") << false << true;
}

// The pictures of a batch, one encoder for all, as a worker encodes them: the same bytes as Qt's
// writer gives each, most of their blocks found in the cache.
void TestLabelJpegEncoder::batchPicturesAsQtsWriter()
{
    QFETCH(bool, borderless);
    QFETCH(bool, tower);
    const QStringList codes = batchCodes(tower, 6, 4);
    LabelJpegEncoder encoder;
    int number = 0;
    for (const QString &code : codes) {
        const QString printed = QString::number(13001465 + number++);
        const QImage picture = borderless ? borderlessLabel(code, printed) : framedLabel(code, printed);
        const JpegEncoding encoding = encoder.encode(picture);
        QVERIFY2(encoding.bytes == qtJpeg(picture), qPrintable(code));
    }
    const LabelJpegEncoder::Statistics &statistics = encoder.statistics();
    QCOMPARE(statistics.pictures, qint64(codes.size()));
    QCOMPARE(statistics.fastPictures, qint64(codes.size() - 1));
    const qint64 found = statistics.uniformBlocks + statistics.cachedBlocks;
    QVERIFY2(found * 10 > statistics.blocks * 8,
             qPrintable(QStringLiteral("%1 of %2").arg(found).arg(statistics.blocks)));
}

// Pictures of one size whose blocks at the same places change from one to the next, from before
// the cache is full to after it (noise fills it within three pictures; new blocks are then coded
// afresh each time, their bits kept nowhere): each file is Qt's writer's.
void TestLabelJpegEncoder::lastPictureBlocksBesideAFullCache()
{
    const QImage first = greyPicture(512, 512, noise(21));
    const QImage second = greyPicture(512, 512, noise(22));
    const QImage third = greyPicture(512, 512, noise(23));
    QImage mixed = third.copy();
    {
        QPainter painter(&mixed);
        painter.drawImage(QPoint(0, 0), first, QRect(0, 0, 256, 256));
        painter.drawImage(QPoint(260, 300), second, QRect(3, 5, 200, 100));
    }
    LabelJpegEncoder encoder;
    int time = 0;
    for (const QImage &picture : {first, second, third, third, mixed, second, mixed, first}) {
        ++time;
        QVERIFY2(encoder.encode(picture).bytes == qtJpeg(picture), qPrintable(QStringLiteral("picture %1").arg(time)));
    }
    QCOMPARE(encoder.statistics().fastPictures, 7);
}

// One pixel of colour among the grey: libjpeg codes the picture, with real chroma.
void TestLabelJpegEncoder::colouredPixelGoesToLibjpeg()
{
    LabelJpegEncoder encoder;
    const QImage grey = borderlessLabel(QStringLiteral("13000001ff"));
    QVERIFY(encoder.encode(grey).bytes == qtJpeg(grey));
    QImage coloured = grey;
    coloured.setPixel(3, 300, qRgb(255, 0, 0));
    QVERIFY(encoder.encode(coloured).bytes == qtJpeg(coloured));
    QVERIFY(encoder.encode(grey).bytes == qtJpeg(grey));
    QCOMPARE(encoder.statistics().fastPictures, 1);
}

void TestLabelJpegEncoder::nullPictureIsRefused()
{
    LabelJpegEncoder encoder;
    const JpegEncoding encoding = encoder.encode(QImage());
    QVERIFY(!encoding.isEncoded());
    QCOMPARE(encoding.error, QImageWriter::InvalidImageError);
}

QTEST_MAIN(TestLabelJpegEncoder)
#include "tst_labeljpegencoder.moc"
