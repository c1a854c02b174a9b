// The symbol's error-correction levels: each painted symbol read back by ZXing, which names the
// level its format bits carry, and by zbar; the version each level takes for a label's code;
// what each level holds at most; the widget following a change of level.

#include "pictures/qrdecode.h"
#include "qr/qrsymbol.h"
#include "labels/qrwidget.h"
#include "tests/support/qrtestsupport.h"
#include "tests/support/zbardecode.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

Q_DECLARE_METATYPE(QrLevel)

namespace {

// A label's code of the default preset: 50 bytes.
const QString labelCode = QStringLiteral("http://platform.norvane.example/rx5200/0501d6c6/03");

// The symbol at four pixels per module in a quiet zone of four modules.
QImage pictureOf(const QrSymbol &symbol)
{
    const int side = 4 * symbol.width();
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        paintQrSymbol(&painter, symbol, side, side);
    }
    return withQuietZone(image, 16);
}

} // namespace

class TestQrLevels : public QObject
{
    Q_OBJECT

private slots:
    void everyLevelReadsBack_data();
    void everyLevelReadsBack();
    void mostBytesPerLevel_data();
    void mostBytesPerLevel();
    void levelLIsTheDefault();
    void widgetFollowsTheLevel();
};

void TestQrLevels::everyLevelReadsBack_data()
{
    QTest::addColumn<QrLevel>("level");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("version");

    // The label's code takes a larger version at each level up.
    QTest::newRow("L, label code") << QrLevel::L << "L" << labelCode << 3;
    QTest::newRow("M, label code") << QrLevel::M << "M" << labelCode << 4;
    QTest::newRow("Q, label code") << QrLevel::Q << "Q" << labelCode << 5;
    QTest::newRow("H, label code") << QrLevel::H << "H" << labelCode << 6;
    const QString chinese = QString::fromUtf8("充电桩 第12号 端口03");
    QTest::newRow("Q, multi-byte") << QrLevel::Q << "Q" << chinese << 3;
    QTest::newRow("H, the most H holds") << QrLevel::H << "H" << lowerCaseText(1273) << 40;
    QTest::newRow("M, version 1") << QrLevel::M << "M" << QStringLiteral("Hello QR Code") << 1;
}

void TestQrLevels::everyLevelReadsBack()
{
    QFETCH(QrLevel, level);
    QFETCH(QString, letter);
    QFETCH(QString, text);
    QFETCH(int, version);

    const QrSymbol symbol = QrSymbol::encode(text, level);
    QVERIFY(!symbol.isNull());
    QCOMPARE(symbol.level(), level);
    QCOMPARE(symbol.version(), version);
    QCOMPARE(symbol.width(), 17 + 4 * version);
    QCOMPARE(QrSymbol::widthOf(text, level), symbol.width());

    const QImage picture = pictureOf(symbol);
    const QrReading zxing = decodeQr(picture);
    QVERIFY(zxing.found);
    QCOMPARE(QString::fromUtf8(zxing.bytes), text);
    QCOMPARE(zxing.level, letter);
    const ZbarReading zbar = decodeWithZbar(picture);
    QVERIFY(zbar.found);
    QCOMPARE(QString::fromUtf8(zbar.bytes), text);
}

void TestQrLevels::mostBytesPerLevel_data()
{
    QTest::addColumn<QrLevel>("level");
    QTest::addColumn<int>("bytes"); // 8-bit bytes in version 40

    QTest::newRow("L") << QrLevel::L << 2953;
    QTest::newRow("M") << QrLevel::M << 2331;
    QTest::newRow("Q") << QrLevel::Q << 1663;
    QTest::newRow("H") << QrLevel::H << 1273;
}

void TestQrLevels::mostBytesPerLevel()
{
    QFETCH(QrLevel, level);
    QFETCH(int, bytes);

    QCOMPARE(QrSymbol::widthOf(lowerCaseText(bytes), level), 177);
    QCOMPARE(QrSymbol::widthOf(lowerCaseText(bytes + 1), level), 0);
    QVERIFY(QrSymbol::encode(lowerCaseText(bytes + 1), level).isNull());
    const QrReading reading = decodeQr(pictureOf(QrSymbol::encode(lowerCaseText(bytes), level)));
    QVERIFY(reading.found);
    QCOMPARE(reading.bytes.size(), bytes);
}

// Without a level, symbols are what they always were: level L, module for module.
void TestQrLevels::levelLIsTheDefault()
{
    for (const QString &text : {labelCode, lowerCaseText(2953), QStringLiteral("Hello QR Code")}) {
        const QrSymbol plain = QrSymbol::encode(text);
        const QrSymbol atL = QrSymbol::encode(text, QrLevel::L);
        QCOMPARE(plain.level(), QrLevel::L);
        QCOMPARE(plain.width(), atL.width());
        QCOMPARE(QrSymbol::widthOf(text), atL.width());
        QCOMPARE(pictureOf(plain), pictureOf(atL));
        QCOMPARE(decodeQr(pictureOf(plain)).level, QStringLiteral("L"));
    }
    QRWidget widget;
    QCOMPARE(widget.errorCorrection(), QrLevel::L);
}

void TestQrLevels::widgetFollowsTheLevel()
{
    QRWidget widget;
    widget.setString(labelCode);
    QCOMPARE(widget.moduleCount(), 29);

    // A new level encodes the text in hand anew, and the next texts at it.
    widget.setErrorCorrection(QrLevel::H);
    QCOMPARE(widget.errorCorrection(), QrLevel::H);
    QCOMPARE(widget.string(), labelCode);
    QCOMPARE(widget.qrSymbol().level(), QrLevel::H);
    QCOMPARE(widget.moduleCount(), 41);
    widget.setString(QStringLiteral("Hello QR Code"));
    QCOMPARE(widget.qrSymbol().level(), QrLevel::H);
    QCOMPARE(widget.moduleCount(), 25);

    widget.resize(4 * 25, 4 * 25);
    const QrReading reading =
        decodeQr(withQuietZone(widget.grab().toImage().convertToFormat(QImage::Format_RGB32), 16));
    QVERIFY(reading.found);
    QCOMPARE(reading.bytes, QByteArray("Hello QR Code"));
    QCOMPARE(reading.level, QStringLiteral("H"));

    widget.setErrorCorrection(QrLevel::L);
    QCOMPARE(widget.moduleCount(), 21);
}

QTEST_MAIN(TestQrLevels)
#include "tst_qrlevels.moc"
