// The QR widget: what it encodes (read back with a real decoder), where it paints its modules,
// how it behaves without symbol, and its one-bit image export.

#include "pictures/qrdecode.h"
#include "tests/support/qrtestsupport.h"
#include "labels/qrwidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the widget paints at the given size, as a widget grab shows it.
QImage paintedAt(QRWidget &widget, int width, int height)
{
    // The widget is never shown: grab() renders it off screen at its current size, so the resize
    // has to come first.
    widget.resize(width, height);
    // One common pixel format lets callers compare with qRgb() values or with another image
    // converted the same way.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Decodes the widget's painting at four pixels per module, in a quiet zone of four modules.
QrReading readBack(QRWidget &widget)
{
    // A side of four times the module count leaves no spare pixels: 21 modules give 84 pixels and
    // blocks of 4 x 4. The 16 pixels of margin are then four modules of 4 pixels. Without a symbol
    // the side would be 0, so callers check the module count first.
    const int side = 4 * widget.moduleCount();
    return decodeQr(withQuietZone(paintedAt(widget, side, side), 16));
}

} // namespace

// Each slot with a _data partner runs once per row of it. The class has no fields, and each test
// builds its own widget, so the tests do not depend on their order.
class TestQrWidget : public QObject
{
    Q_OBJECT

private slots:
    void newWidgetShowsHelloQrCode();
    void encodesTheUtf8OfTheText_data();
    void encodesTheUtf8OfTheText();
    void modulesFillTheArea_data();
    void modulesFillTheArea();
    void textWithoutSymbolPaintsWhite_data();
    void textWithoutSymbolPaintsWhite();
    void sameTextGivesSameSymbol();
    void saveImageRefusesSizeOrPath_data();
    void saveImageRefusesSizeOrPath();
    void saveImageFailsWhereNothingCanBeWritten_data();
    void saveImageFailsWhereNothingCanBeWritten();
    void saveImageWritesThePainting_data();
    void saveImageWritesThePainting();
};

void TestQrWidget::newWidgetShowsHelloQrCode()
{
    QRWidget widget;
    QCOMPARE(widget.string(), QStringLiteral("Hello QR Code"));
    // 21 is the module count of version 1, the smallest QR symbol.
    QCOMPARE(widget.moduleCount(), 21);
    // The hint is four pixels per module, 4 * 21 = 84, and the minimum is one pixel per module.
    QCOMPARE(widget.sizeHint(), QSize(84, 84));
    QCOMPARE(widget.minimumSizeHint(), QSize(21, 21));

    const QrReading reading = readBack(widget);
    QVERIFY(reading.found);
    QCOMPARE(reading.bytes, QByteArray("Hello QR Code"));
}

void TestQrWidget::encodesTheUtf8OfTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    const QString url = QStringLiteral("https://iot.example.com/qr/?id=1a2b3c4d-03");
    QTest::newRow("url") << url << url.toUtf8();
    // Upper-casing them would let the encoder pack them into alphanumeric segments.
    QTest::newRow("lower-case letters") << QStringLiteral("abcxyz") << QByteArray("abcxyz");
    const QString chinese = QString::fromUtf8("充电桩 第12号 端口03");
    QTest::newRow("multi-byte utf-8") << chinese << chinese.toUtf8();
    // 2953 bytes is what a version 40 symbol holds in byte mode at level L, so this row fails if
    // the widget encodes at a higher level.
    const QString largest = lowerCaseText(2953);
    QTest::newRow("largest a symbol holds") << largest << largest.toUtf8();
    // The encoder is handed a NUL-terminated string: it sees the text up to the NUL.
    QTest::newRow("nul inside") << QString::fromUtf8("ab\0cd", 5) << QByteArray("ab");
}

void TestQrWidget::encodesTheUtf8OfTheText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    QRWidget widget;
    widget.setString(text);
    // The widget gives back the whole text, even where the symbol holds less of it, as in the row
    // with a NUL inside.
    QCOMPARE(widget.string(), text);
    // Guards readBack(), which would otherwise work on an image of side 0.
    QVERIFY(widget.moduleCount() >= 21);

    const QrReading reading = readBack(widget);
    QVERIFY(reading.found);
    QCOMPARE(reading.bytes, expected);
}

void TestQrWidget::modulesFillTheArea_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("modules");
    QTest::addColumn<QRect>("firstModule"); // offsets and module size; empty when nothing shows

    // 280 / 33 is 8 pixels per module, 33 * 8 = 264, and half of the 16 left over gives the offset
    // 8.
    QTest::newRow("280x280, 33 modules") << lowerCaseText(60) << QSize(280, 280) << 33 << QRect(8, 8, 8, 8);
    QTest::newRow("300x150 stretched") << lowerCaseText(30) << QSize(300, 150) << 25 << QRect(0, 0, 12, 6);
    // 101 - 25 * 4 leaves one pixel. Its half is cut down to 0, so the modules start at the
    // corner.
    QTest::newRow("101x101, spare pixel right and bottom")
        << lowerCaseText(30) << QSize(101, 101) << 25 << QRect(0, 0, 4, 4);
    // Half of 3 is cut down to 1 and half of 2 is 1, so both offsets are 1 although the leftovers
    // differ.
    QTest::newRow("87x86, leftovers 3 and 2")
        << QStringLiteral("Hello QR Code") << QSize(87, 86) << 21 << QRect(1, 1, 4, 4);
    // 24 / 25 is 0 in whole pixels, so a module has no width and the area stays white.
    QTest::newRow("narrower than the modules") << lowerCaseText(30) << QSize(24, 200) << 25 << QRect();
    QTest::newRow("lower than the modules") << lowerCaseText(30) << QSize(200, 24) << 25 << QRect();
}

// Every pixel of the widget is checked: black exactly where a dark module's block lies.
void TestQrWidget::modulesFillTheArea()
{
    QFETCH(QString, text);
    QFETCH(QSize, area);
    QFETCH(int, modules);
    QFETCH(QRect, firstModule);

    QRWidget widget;
    widget.setString(text);
    QCOMPARE(widget.moduleCount(), modules);
    const QrSymbol &symbol = widget.qrSymbol();
    const QImage image = paintedAt(widget, area.width(), area.height());
    QCOMPARE(image.size(), area);

    // A default QRect has no width or height and stands for the rows in which no module fits.
    if (firstModule.isEmpty()) {
        QVERIFY(isAllWhite(image));
        return;
    }
    // The block of the whole symbol: an 8 x 8 module times 33 gives 264 x 264 pixels from (8, 8).
    const QRect covered(firstModule.topLeft(), firstModule.size() * modules);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            // The contains() test must come first. With an offset of 8, pixel 7 gives -1 / 8,
            // which whole-number division turns into 0, so the margin would be read as module 0.
            const bool dark = covered.contains(x, y)
                && symbol.isDark((y - covered.top()) / firstModule.height(),
                                 (x - covered.left()) / firstModule.width());
            const QRgb expected = dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(
                    QStringLiteral("pixel (%1, %2) should be %3").arg(x).arg(y).arg(dark ? "black" : "white")));
        }
    }
}

void TestQrWidget::textWithoutSymbolPaintsWhite_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    // One byte past the 2953 that the largest symbol takes.
    QTest::newRow("one byte more than a symbol holds") << lowerCaseText(2954);
    // 985 characters, but 2955 bytes once in UTF-8.
    QTest::newRow("multi-byte text too long in bytes") << QString(985, QChar(0x7801));
    // Cut at its NUL the text is empty, so there is nothing to encode.
    QTest::newRow("nul first") << QString::fromUtf8("\0abc", 4);
}

void TestQrWidget::textWithoutSymbolPaintsWhite()
{
    QFETCH(QString, text);

    QRWidget widget;
    widget.setString(text);
    QCOMPARE(widget.string(), text);
    QVERIFY(widget.qrSymbol().isNull());
    QCOMPARE(widget.moduleCount(), 0);
    // Without modules to count, both hints are a fixed 50 x 50 instead of 0 x 0.
    QCOMPARE(widget.sizeHint(), QSize(50, 50));
    QCOMPARE(widget.minimumSizeHint(), QSize(50, 50));
    QVERIFY(isAllWhite(paintedAt(widget, 120, 120)));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("white.png"));
    // Having no symbol is no failure of the export: it succeeds and writes a white image of the
    // size asked for.
    QVERIFY(widget.saveImage(path, 64));
    const QImage saved(path);
    QCOMPARE(saved.size(), QSize(64, 64));
    QVERIFY(isAllWhite(saved));

    // The failure does not stick: the next good text is shown again.
    widget.setString(QStringLiteral("Hello QR Code"));
    QCOMPARE(widget.moduleCount(), 21);
    QCOMPARE(widget.sizeHint(), QSize(84, 84));
    const QrReading reading = readBack(widget);
    QVERIFY(reading.found);
    QCOMPARE(reading.bytes, QByteArray("Hello QR Code"));
}

void TestQrWidget::sameTextGivesSameSymbol()
{
    const QString text = QStringLiteral("https://iot.example.com/qr/?id=1a2b3c4d-ff");
    QRWidget widget;
    widget.setString(text);
    // A copy keeps the first encoding alive while the widget encodes again.
    const QrSymbol first = widget.qrSymbol();
    widget.setString(text);
    const QrSymbol &second = widget.qrSymbol();

    // Two null symbols would have equal widths of 0 and pass the loops below without comparing a
    // module.
    QVERIFY(!first.isNull());
    QCOMPARE(second.width(), first.width());
    for (int r = 0; r < first.width(); ++r)
        for (int c = 0; c < first.width(); ++c)
            QCOMPARE(second.isDark(r, c), first.isDark(r, c));
}

void TestQrWidget::saveImageRefusesSizeOrPath_data()
{
    QTest::addColumn<QString>("fileName"); // inside a fresh folder; empty for an empty path
    QTest::addColumn<int>("size");

    QTest::newRow("size 0") << QStringLiteral("qr.png") << 0;
    QTest::newRow("negative size") << QStringLiteral("qr.png") << -40;
    QTest::newRow("empty path") << QString() << 100;
}

void TestQrWidget::saveImageRefusesSizeOrPath()
{
    QFETCH(QString, fileName);
    QFETCH(int, size);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRWidget widget;
    // An empty path could only land in the current folder, so run from the fresh one.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const bool saved = widget.saveImage(fileName.isEmpty() ? QString() : dir.filePath(fileName), size);
    // The old folder comes back before the checks, because a failing QVERIFY returns at once and
    // would leave the process in a folder about to be deleted.
    QDir::setCurrent(previous);

    QVERIFY(!saved);
    // Hidden and system entries count too, so a leftover temporary file would also be noticed.
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

void TestQrWidget::saveImageFailsWhereNothingCanBeWritten_data()
{
    QTest::addColumn<QString>("fileName"); // inside a fresh folder holding the regular file "file"

    QTest::newRow("missing folder") << QStringLiteral("missing/qr.png");
    QTest::newRow("regular file as folder") << QStringLiteral("file/qr.png");
    // The folder can be written here, so the suffix alone has to make the save fail.
    QTest::newRow("suffix of no image format") << QStringLiteral("qr.notanimage");
}

void TestQrWidget::saveImageFailsWhereNothingCanBeWritten()
{
    QFETCH(QString, fileName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A regular file where the path needs a folder stops even a user who may write anywhere.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QRWidget widget;
    QVERIFY(!widget.saveImage(dir.filePath(fileName), 100));
    QVERIFY(!QFileInfo::exists(dir.filePath(fileName)));
}

void TestQrWidget::saveImageWritesThePainting_data()
{
    QTest::addColumn<int>("size");

    QTest::newRow("4 px per module") << 84;
    // 101 / 21 is 4, which leaves 17 pixels: 8 before the modules and 9 after them.
    QTest::newRow("odd leftover") << 101;
    QTest::newRow("large") << 500;
    // 20 / 21 is 0, so both the file and the widget's painting are plain white.
    QTest::newRow("smaller than the modules") << 20;
}

void TestQrWidget::saveImageWritesThePainting()
{
    QFETCH(int, size);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("qr.png"));
    QRWidget widget;

    QVERIFY(widget.saveImage(path, size));
    const QImage saved(path);
    QCOMPARE(saved.size(), QSize(size, size));
    // The file itself has to be one bit per pixel, which the conversion on the next line would
    // hide.
    QCOMPARE(saved.depth(), 1);
    QVERIFY(saved.convertToFormat(QImage::Format_RGB32) == paintedAt(widget, size, size));
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestQrWidget)
#include "tst_qrwidget.moc"
