// The read-back's label JPEG decoder gives libjpeg's quarter-scale grey pixels for the files it
// takes, and hands every file it is not sure of (damage, data past the end, other layouts) to
// libjpeg, which decides. CTest runs this executable again on libjpeg-turbo's plain C and SSE2
// code.

#include "pictures/labeljpegdecoder.h"
#include "pictures/qrdecode.h"
#include "tests/support/labelpictures.h"
#include "tests/support/testbatches.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTest>

namespace {

QImage noise(int width, int height, quint32 seed, bool grey)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = grey ? qRgb(0, 0, 0) + 0x010101u * random.bounded(256u) : 0xFF000000u | random.bounded(0x1000000u);
    }
    return image;
}

QByteArray jpegAt(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QImage libjpeg(const QByteArray &jpeg, int fullRows)
{
    return fullRows < 0 ? readJpegLuminance(jpeg, 4) : readJpegLuminanceTop(jpeg, 4, fullRows);
}

// Where the entropy-coded data starts: after the SOS segment.
int scanStart(const QByteArray &jpeg)
{
    const int sos = jpeg.indexOf("\xFF\xDA");
    return sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
}

} // namespace

class TestLabelJpegDecoder : public QObject
{
    Q_OBJECT

private slots:
    void samePixelsAsLibjpeg_data();
    void samePixelsAsLibjpeg();
    void batchFilesAsLibjpeg_data();
    void batchFilesAsLibjpeg();
    void damagedFilesAreLibjpegs_data();
    void damagedFilesAreLibjpegs();
    void everyByteFlipped();
};

void TestLabelJpegDecoder::samePixelsAsLibjpeg_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<int>("fullRows"); // -1: the whole picture

    const QByteArray label =
        qtJpeg(borderlessLabel(QStringLiteral("https://platform.norvane.example/WKLB/1300000105a")));
    QTest::newRow("borderless label") << label << -1;
    for (int rows : {1, 3, 4, 5, 16, 17, 290, 350, 351, 352, 5000})
        QTest::addRow("borderless label, %d rows", rows) << label << rows;
    QTest::newRow("framed label") << qtJpeg(framedLabel(QStringLiteral("https://portal.voltbay.example/1300000101")))
                                  << -1;
    QTest::newRow("framed label, 340 rows") << qtJpeg(framedLabel(QStringLiteral("13000001ff"))) << 340;
    // Coefficients of every size, in every position; chroma blocks with content.
    for (const QSize size : {QSize(1, 1), QSize(3, 5), QSize(8, 8), QSize(9, 17), QSize(16, 16), QSize(17, 15),
                             QSize(33, 31), QSize(1000, 17), QSize(17, 301)}) {
        QTest::addRow("grey noise %d x %d", size.width(), size.height())
            << qtJpeg(noise(size.width(), size.height(), quint32(size.width() + size.height()), true)) << -1;
        QTest::addRow("colour noise %d x %d", size.width(), size.height())
            << qtJpeg(noise(size.width(), size.height(), quint32(size.width() * size.height()), false)) << -1;
    }
    // Other tables: the coarsest and the finest quantisation.
    QTest::newRow("quality 1") << jpegAt(noise(64, 48, 5, true), 1) << -1;
    QTest::newRow("quality 100") << jpegAt(noise(64, 48, 6, true), 100) << -1;
    QTest::newRow("quality 100 label") << jpegAt(framedLabel(QStringLiteral("13000001ff")), 100) << 200;
}

// decodeHere takes the file and gives libjpeg's pixels; through readQuarter, the first file is
// compared with libjpeg's decode and the second decoded here only.
void TestLabelJpegDecoder::samePixelsAsLibjpeg()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(int, fullRows);
    const QImage expected = libjpeg(jpeg, fullRows);
    QVERIFY(!expected.isNull());
    LabelJpegDecoder decoder;
    const QImage here = decoder.decodeHere(jpeg, fullRows);
    QVERIFY(!here.isNull());
    QCOMPARE(here.size(), expected.size());
    QVERIFY(here == expected);
    for (int time = 1; time <= 2; ++time)
        QVERIFY(decoder.readQuarter(jpeg, fullRows) == expected);
    QCOMPARE(decoder.statistics().files, 2);
    QCOMPARE(decoder.statistics().fastFiles, 1);
    QVERIFY(LabelJpegDecoder::fastPathOn());
}

void TestLabelJpegDecoder::batchFilesAsLibjpeg_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<bool>("tower");
    QTest::newRow("borderless, hexadecimal") << true << false;
    QTest::newRow("borderless, tower") << true << true;
    QTest::newRow("framed, hexadecimal") << false << false;
    QTest::newRow("framed, tower") << false << true;
}

// The files of a batch, one decoder for all as a worker reads them back, top rows and whole:
// libjpeg's pixels, most AC strings found in the cache.
void TestLabelJpegDecoder::batchFilesAsLibjpeg()
{
    QFETCH(bool, borderless);
    QFETCH(bool, tower);
    BatchSettings settings = formBatch(6, 4);
    settings.tower = tower;
    LabelJpegDecoder decoder;
    const int symbolRows = borderless ? 290 : 340;
    for (const QString &code : codesOf(settings)) {
        const QByteArray jpeg = qtJpeg(borderless ? borderlessLabel(code) : framedLabel(code));
        QVERIFY2(decoder.readQuarter(jpeg, symbolRows) == libjpeg(jpeg, symbolRows), qPrintable(code));
        QVERIFY2(decoder.readQuarter(jpeg) == libjpeg(jpeg, -1), qPrintable(code));
    }
    const LabelJpegDecoder::Statistics &statistics = decoder.statistics();
    QCOMPARE(statistics.fastFiles, statistics.files - 1);
    QVERIFY2(statistics.cachedStrings * 10 > statistics.blocks * 9,
             qPrintable(QStringLiteral("%1 of %2").arg(statistics.cachedStrings).arg(statistics.blocks)));
}

void TestLabelJpegDecoder::damagedFilesAreLibjpegs_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<bool>("refused"); // the decoder must hand it to libjpeg

    const QByteArray whole = qtJpeg(borderlessLabel(QStringLiteral("13000001ff")));
    const int scan = scanStart(whole);
    QTest::newRow("cut in the scan") << whole.left(scan + 3000) << true;
    QTest::newRow("cut before the end marker") << whole.left(whole.size() - 2) << true;
    QTest::newRow("cut in the end marker") << whole.left(whole.size() - 1) << true;
    QTest::newRow("data past the end") << whole + QByteArray("\x00\x01garbage", 9) << true;
    QTest::newRow("a second picture after it") << whole + whole << true;
    QTest::newRow("a byte more before the end") << whole.left(whole.size() - 2) + QByteArray("\x55\xFF\xD9", 3) << true;
    QTest::newRow("a restart marker") << QByteArray(whole).insert(scan + 500, QByteArray("\xFF\xD0", 2)) << true;
    QTest::newRow("fill bytes before the end")
        << whole.left(whole.size() - 2) + QByteArray("\xFF\xFF\xFF\xD9", 4) << true;
    QTest::newRow("an unknown marker in the scan")
        << QByteArray(whole).insert(scan + 500, QByteArray("\xFF\x01", 2)) << true;
    QTest::newRow("scan cut to its header") << whole.left(scan) << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("header only, end marker") << whole.left(scan) + QByteArray("\xFF\xD9", 2) << true;
    QByteArray ones = whole;
    for (int i = scan + 1000; i < scan + 1010; ++i)
        ones[i] = char(0xFE); // codes that no table has
    QTest::newRow("invalid codes") << ones << true;
    QByteArray zeros = whole;
    for (int i = scan + 100; i < scan + 140; ++i)
        zeros[i] = 0;
    QTest::newRow("zeroed bytes") << zeros << false; // may still parse; then it must be libjpeg's
    QByteArray frame = whole;
    frame[frame.indexOf("\xFF\xC0") + 1] = char(0xC2); // progressive
    QTest::newRow("progressive frame marker") << frame << true;
    QTest::newRow("grey file") << qtJpeg(QImage(noise(40, 30, 1, true)).convertToFormat(QImage::Format_Grayscale8))
                               << true;
}

// What the decoder takes, it decodes as libjpeg does; what it refuses, readQuarter gives as
// libjpeg decides (a picture or none).
void TestLabelJpegDecoder::damagedFilesAreLibjpegs()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(bool, refused);
    LabelJpegDecoder decoder;
    const QImage here = decoder.decodeHere(jpeg);
    if (refused)
        QVERIFY(here.isNull());
    const QImage expected = libjpeg(jpeg, -1);
    if (!here.isNull())
        QVERIFY(here == expected);
    QVERIFY(decoder.readQuarter(jpeg).isNull() == expected.isNull());
    QVERIFY(decoder.readQuarter(jpeg) == expected);
    QVERIFY(LabelJpegDecoder::fastPathOn());
}

// One byte of the scan changed at a time, all through it: wherever the decoder takes the file,
// its pixels are libjpeg's, and libjpeg refuses nothing it takes.
void TestLabelJpegDecoder::everyByteFlipped()
{
    const QByteArray whole = qtJpeg(framedLabel(QStringLiteral("https://portal.voltbay.example/1300000101")));
    LabelJpegDecoder decoder;
    int taken = 0;
    int tried = 0;
    for (int at = scanStart(whole); at < whole.size() - 2; at += 37) {
        QByteArray damaged = whole;
        damaged[at] = char(uchar(damaged[at]) ^ (1 << (at % 8)));
        const QImage here = decoder.decodeHere(damaged);
        ++tried;
        if (here.isNull())
            continue;
        ++taken;
        const QImage expected = libjpeg(damaged, -1);
        QVERIFY2(!expected.isNull(), qPrintable(QStringLiteral("byte %1").arg(at)));
        QVERIFY2(here == expected, qPrintable(QStringLiteral("byte %1").arg(at)));
    }
    qInfo("%d of %d damaged files taken by the decoder", taken, tried);
    QVERIFY(tried > 100);
}

QTEST_MAIN(TestLabelJpegDecoder)
#include "tst_labeljpegdecoder.moc"
