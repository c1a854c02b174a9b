// The label JPEG encoder's check against libjpeg: an encoder whose coding differs from libjpeg's
// (here, one handed a header with other tables, as a different libjpeg might write) turns its fast
// path off for the whole process, and every file is libjpeg's, the same as Qt's writer gives.
// An executable of its own, as what it tests lasts for the process.

#include "pictures/labelexport.h"
#include "pictures/labeljpegencoder.h"
#include "tests/support/labelpictures.h"
#include "tests/support/testbatches.h"
#include "tests/support/testfiles.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The file Qt's writer makes of the picture at another quality: a real libjpeg header, with
// other quantisation tables than the ones the picture is written with.
QByteArray otherQualityFile(const QImage &picture, const QByteArray &)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setQuality(80);
    writer.write(picture);
    return bytes;
}

} // namespace

class TestLabelJpegGuard : public QObject
{
    Q_OBJECT

private slots:
    void batchGoesOnWithLibjpeg();
    void laterEncodersUseLibjpeg();
};

// A batch whose workers' encoders code differently from libjpeg: no failure, and every file is
// the one Qt's writer makes.
void TestLabelJpegGuard::batchGoesOnWithLibjpeg()
{
    QVERIFY(LabelJpegEncoder::fastPathOn());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList codes = codesOf(formBatch(3, 4));
    QList<QImage> pictures;
    {
        LabelExportPool pool(2);
        pool.setEncoderHeaderSource(otherQualityFile);
        for (int i = 0; i < codes.size(); ++i) {
            pictures << borderlessLabel(codes[i], QString::number(13001465 + i));
            QVERIFY(
                pool.submit(pictures.last(), folder.filePath(QStringLiteral("%1.jpg").arg(i)), codes[i].toUtf8(), i));
        }
        const LabelExportFailure failure = pool.finish();
        QVERIFY2(!failure.isFailure(), qPrintable(failure.debugLine()));
        QCOMPARE(pool.encoderStatistics().pictures, qint64(codes.size()));
        QCOMPARE(pool.encoderStatistics().fastPictures, 0);
    }
    for (int i = 0; i < codes.size(); ++i)
        QVERIFY2(fileBytes(folder.filePath(QStringLiteral("%1.jpg").arg(i))) == qtJpeg(pictures[i]),
                 qPrintable(codes[i]));
    QVERIFY(!LabelJpegEncoder::fastPathOn());
}

// Once off, a new encoder with libjpeg's own header does not code either.
void TestLabelJpegGuard::laterEncodersUseLibjpeg()
{
    QVERIFY(!LabelJpegEncoder::fastPathOn());
    LabelJpegEncoder encoder;
    for (const QString &code : codesOf(formBatch(1, 3))) {
        const QImage picture = framedLabel(code);
        QVERIFY(encoder.encode(picture).bytes == qtJpeg(picture));
    }
    QCOMPARE(encoder.statistics().pictures, 4);
    QCOMPARE(encoder.statistics().fastPictures, 0);
}

QTEST_MAIN(TestLabelJpegGuard)
#include "tst_labeljpegguard.moc"
