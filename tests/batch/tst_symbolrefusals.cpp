// The symbol checks at the start of a batch against every code text of the batch encoded one by
// one: the widest symbol and the code text named, the figures of the two refusals, and both
// refusals at each error-correction level, at their boundaries.

#include "generation/batchcomposer.h"
#include "labels/batchrefusals.h"
#include "qr/qrsymbol.h"
#include "tests/support/batchcodes.h"

#include <QTest>

#include <climits>

Q_DECLARE_METATYPE(BatchSettings)
Q_DECLARE_METATYPE(ErrorCorrection)

class TestSymbolRefusals : public QObject
{
    Q_OBJECT

private slots:
    void widestIsThatOfEveryCode_data();
    void widestIsThatOfEveryCode();
    void refusalsNameTheirFigures_data();
    void refusalsNameTheirFigures();
    void listOnlyIsNotChecked();
    void refusalsFollowTheLevel_data();
    void refusalsFollowTheLevel();
    void noLowerLevelNamedWhereNoneFits();
};

namespace {

int rankOf(int width)
{
    return width == 0 ? INT_MAX : width;
}

// The first code text of the batch.
QString firstCode(const BatchSettings &settings)
{
    BatchSettings one = settings;
    one.deviceCount = 1;
    for (const BatchStep &step : composeBatch(one)) {
        if (step.type == BatchStep::Label)
            return step.call.code;
    }
    return QString();
}

BatchSettings hexBatch(int start, int devices, int ports, const QString &separator, int idByte = 5)
{
    BatchSettings s;
    s.startNumber = start;
    s.deviceCount = devices;
    s.portCount = ports;
    s.separator = separator;
    s.idByte = idByte;
    return s;
}

BatchSettings towerBatch(int start, int devices, int ports)
{
    BatchSettings s = hexBatch(start, devices, ports, QString());
    s.tower = true;
    return s;
}

} // namespace

void TestSymbolRefusals::widestIsThatOfEveryCode_data()
{
    QTest::addColumn<BatchSettings>("settings");
    QTest::addColumn<QString>("stem"); // the prefix: this, then the fill character
    QTest::addColumn<QChar>("fill");
    QTest::addColumn<int>("version"); // the version whose edge the prefix lengths straddle

    const QString lower = QStringLiteral("http://x.example/");
    const QString upper = QStringLiteral("HTTP://X.EXAMPLE/");
    // Ids whose digits run through digits and letters in every place that changes.
    QTest::newRow("hex port codes, 8-bit prefix, version 40")
        << hexBatch(1184016, 17, 1, "/") << lower << QChar('a') << 40;
    QTest::newRow("hex port codes, 8-bit prefix, version 9")
        << hexBatch(0x121190, 300, 3, "/", 0x11) << lower << QChar('a') << 9;
    QTest::newRow("hex port codes, every port kind, version 6")
        << hexBatch(0x19a, 2, 255, ":") << lower << QChar('a') << 6;
    QTest::newRow("hex port codes, alphanumeric prefix, version 7")
        << hexBatch(0x9f9f0, 400, 2, ":", 0x9a) << upper << QChar('A') << 7;
    QTest::newRow("hex port codes, digit prefix, version 5")
        << hexBatch(0x99990, 300, 2, "", 0x99) << upper << QChar('9') << 5;
    BatchSettings device = hexBatch(0x121190, 300, 7, "-", 0x11);
    device.portCodes = false;
    QTest::newRow("hex device codes, version 8") << device << lower << QChar('a') << 8;
    QTest::newRow("tower codes, 6 to 7 digits, version 4") << towerBatch(999990, 20, 110) << upper << QChar('A') << 4;
    QTest::newRow("tower codes, one label per device, 8 to 9 digits, version 10")
        << towerBatch(99999990, 20, 255) << lower << QChar('a') << 10;
}

void TestSymbolRefusals::widestIsThatOfEveryCode()
{
    QFETCH(BatchSettings, settings);
    QFETCH(QString, stem);
    QFETCH(QChar, fill);
    QFETCH(int, version);

    // The prefix length at which the first code needs the next version, by halving.
    const int modules = 17 + 4 * version;
    const auto firstWidth = [&](int fillLength) {
        settings.urlPrefix = stem + QString(fillLength, fill);
        return rankOf(QrSymbol::widthOf(firstCode(settings)));
    };
    int low = 0, high = 3000;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (firstWidth(mid) > modules)
            high = mid;
        else
            low = mid + 1;
    }

    // Around it, some batches need symbols of two sizes: each must be found, on the right code.
    bool mixed = false;
    for (int fillLength = qMax(0, low - 10); fillLength <= low + 2; ++fillLength) {
        settings.urlPrefix = stem + QString(fillLength, fill);
        const WidestCode expected = widestOfEveryCode(settings);
        QString named;
        QCOMPARE(widestSymbolOf(settings, &named), expected.width);
        QCOMPARE(named, expected.code);
        mixed = mixed || expected.narrowest != expected.width;
    }
    QVERIFY2(mixed, "no prefix length where the batch needs symbols of two sizes");
}

void TestSymbolRefusals::refusalsNameTheirFigures_data()
{
    QTest::addColumn<BatchSettings>("settings");
    QTest::addColumn<bool>("capacity"); // the capacity refusal, or the module size refusal
    QTest::addColumn<QString>("code");  // the code text it must name

    // The operator's batch that used to stop at device 1184026: the first and last fit.
    BatchSettings reproduction = hexBatch(1184016, 17, 1, "/");
    reproduction.urlPrefix = QStringLiteral("http://x.example/") + QString(2941 - 18, 'a') + "?";
    QTest::newRow("reproduction") << reproduction << true << reproduction.urlPrefix + "1a111205/ff";

    // The shortest prefixes whose widest symbol is version 31.
    BatchSettings hex31 = hexBatch(0x1a, 1, 1, ":");
    hex31.urlPrefix = QString(3000, 'a');
    hex31.urlPrefix.truncate(longestPrefixWithin(hex31, 137) + 1);
    QTest::newRow("hex, version 31") << hex31 << false << hex31.urlPrefix + "1a000005:ff";
    BatchSettings tower31 = towerBatch(123, 1, 2);
    tower31.urlPrefix = QString(3000, 'a');
    tower31.urlPrefix.truncate(longestPrefixWithin(tower31, 137) + 1);
    QTest::newRow("tower, version 31") << tower31 << false << tower31.urlPrefix + "00012300";
}

void TestSymbolRefusals::refusalsNameTheirFigures()
{
    QFETCH(BatchSettings, settings);
    QFETCH(bool, capacity);
    QFETCH(QString, code);

    const int limit = capacity ? 177 : 137;
    const WidestCode widest = widestOfEveryCode(settings);
    QCOMPARE(widest.code, code);
    const int longest = longestPrefixWithin(settings, limit);
    QVERIFY(longest > 0 && longest < settings.urlPrefix.size());

    const QString refusal = capacity ? symbolCapacityRefusal(settings) : moduleSizeRefusal(settings);
    const QString other = capacity ? moduleSizeRefusal(settings) : symbolCapacityRefusal(settings);
    QVERIFY2(other.isEmpty(), qPrintable(other.right(300)));
    QVERIFY2(refusal.contains(code), qPrintable(refusal.right(300)));
    if (capacity) {
        BatchSettings shortened = settings;
        shortened.urlPrefix = settings.urlPrefix.left(longest);
        const QString fitting = shortened.urlPrefix + code.mid(settings.urlPrefix.size());
        const QString figures =
            QStringLiteral("这段代码文本有 %1 字节，这批标签的这种代码文本最多 %2 字节才能放进二维码。"
                           "请把 URL 前缀缩短至少 %3 个字符（现在是 %4 个字符，最多 %5 个字符）。")
                .arg(code.toUtf8().size())
                .arg(fitting.toUtf8().size())
                .arg(settings.urlPrefix.size() - longest)
                .arg(settings.urlPrefix.size())
                .arg(longest);
        QVERIFY2(refusal.endsWith(figures), qPrintable(refusal.right(300)));
    } else {
        const int modules = widest.width;
        QCOMPARE(modules, 141);
        QVERIFY2(refusal.contains(QStringLiteral("版本 31 的二维码（141 × 141 个模块）")),
                 qPrintable(refusal.left(300)));
        QVERIFY2(refusal.contains(QStringLiteral("每个模块只有 1 × 1 像素，至少要 2 × 2 像素")),
                 qPrintable(refusal.left(300)));
        const QString figures =
            QStringLiteral("要让模块至少有 2 × 2 像素，这批标签的 URL 前缀最长 %1 个字符（现在是 %2 个字符）。")
                .arg(longest)
                .arg(settings.urlPrefix.size());
        QVERIFY2(refusal.endsWith(figures), qPrintable(refusal.right(300)));
    }
    // With the longest prefix named, the refusal goes.
    settings.urlPrefix = settings.urlPrefix.left(longest);
    QCOMPARE(capacity ? symbolCapacityRefusal(settings) : labelBatchRefusal(settings, LabelOptions()), QString());
}

void TestSymbolRefusals::listOnlyIsNotChecked()
{
    BatchSettings settings = hexBatch(123, 2, 2, ":");
    LabelOptions options;
    options.savePictures = false;
    for (const int length : {1800, 3000}) {
        settings.urlPrefix = QString(length, 'a');
        QVERIFY(!labelBatchRefusal(settings, LabelOptions()).isEmpty());
        QCOMPARE(labelBatchRefusal(settings, options), QString());
    }
}

void TestSymbolRefusals::refusalsFollowTheLevel_data()
{
    QTest::addColumn<BatchSettings>("settings");
    QTest::addColumn<bool>("capacity"); // the capacity refusal, or the module size refusal

    for (const ErrorCorrection level : errorCorrectionLevels()) {
        const QString letter = errorCorrectionLetter(level);
        BatchSettings hex = hexBatch(0x19a, 2, 2, ":");
        hex.errorCorrection = level;
        BatchSettings tower = towerBatch(999999, 2, 3);
        tower.errorCorrection = level;
        QTest::addRow("%s, capacity, hex", qPrintable(letter)) << hex << true;
        QTest::addRow("%s, capacity, tower", qPrintable(letter)) << tower << true;
        QTest::addRow("%s, modules, hex", qPrintable(letter)) << hex << false;
        QTest::addRow("%s, modules, tower", qPrintable(letter)) << tower << false;
    }
}

// At each level the longest prefix that keeps the batch within the symbol's limit passes, and one
// character more is refused: naming the level, the prefix's longest length at that level, and the
// highest lower level with which the batch would pass as it is, found by encoding every code text.
void TestSymbolRefusals::refusalsFollowTheLevel()
{
    QFETCH(BatchSettings, settings);
    QFETCH(bool, capacity);

    const int limit = capacity ? 177 : 137;
    settings.urlPrefix = QString(3000, 'a');
    const int longest = longestPrefixWithin(settings, limit);
    QVERIFY(longest > 0);
    const auto refusalOf = [capacity](const BatchSettings &batch) {
        return capacity ? symbolCapacityRefusal(batch) : moduleSizeRefusal(batch);
    };

    settings.urlPrefix.truncate(longest);
    QCOMPARE(refusalOf(settings), QString());
    // Within the capacity, the modules may still be too small.
    if (!capacity)
        QCOMPARE(labelBatchRefusal(settings, LabelOptions()), QString());

    settings.urlPrefix = QString(longest + 1, 'a');
    const QString refusal = refusalOf(settings);
    QVERIFY(!refusal.isEmpty());
    QCOMPARE(labelBatchRefusal(settings, LabelOptions()), refusal);
    const QString letter = errorCorrectionLetter(settings.errorCorrection);
    QVERIFY2(refusal.contains(capacity ? QStringLiteral("纠错等级 %1 的二维码无法容纳").arg(letter)
                                       : QStringLiteral("需要纠错等级 %1、版本 31 的二维码").arg(letter)),
             qPrintable(refusal.left(200)));
    QVERIFY2(refusal.contains(widestOfEveryCode(settings).code), qPrintable(refusal.right(300)));
    QVERIFY2(refusal.contains(
                 capacity
                     ? QStringLiteral("最多 %1 个字符）。").arg(longest)
                     : QStringLiteral("URL 前缀最长 %1 个字符（现在是 %2 个字符）。").arg(longest).arg(longest + 1)),
             qPrintable(refusal.right(300)));

    ErrorCorrection expected = settings.errorCorrection;
    for (const ErrorCorrection lower : errorCorrectionLevels()) {
        BatchSettings atLower = settings;
        atLower.errorCorrection = lower;
        const int width = widestOfEveryCode(atLower).width;
        if (errorCorrectionLevels().indexOf(lower) < errorCorrectionLevels().indexOf(settings.errorCorrection)
            && width > 0 && width <= limit)
            expected = lower;
    }
    if (expected == settings.errorCorrection) {
        QCOMPARE(settings.errorCorrection, ErrorCorrection::L);
        QVERIFY2(!refusal.contains(QStringLiteral("降为")), qPrintable(refusal.right(200)));
    } else {
        const QString advice =
            QStringLiteral("或者把纠错等级降为 %1（约 %2% 的二维码损坏仍可读出），URL 前缀就不必缩短。")
                .arg(errorCorrectionLetter(expected))
                .arg(errorCorrectionPercent(expected));
        QVERIFY2(refusal.endsWith(advice), qPrintable(refusal.right(200)));
        BatchSettings atAdvised = settings;
        atAdvised.errorCorrection = expected;
        QCOMPARE(refusalOf(atAdvised), QString());
    }
}

// A code text that no level holds, and one whose modules are too small at every level, name no
// level to go to.
void TestSymbolRefusals::noLowerLevelNamedWhereNoneFits()
{
    BatchSettings settings = hexBatch(0x19a, 1, 1, ":");
    settings.errorCorrection = ErrorCorrection::H;
    settings.urlPrefix = QString(3000, 'a');
    const QString capacity = symbolCapacityRefusal(settings);
    QVERIFY2(capacity.contains(QStringLiteral("纠错等级 H 的二维码无法容纳")), qPrintable(capacity.left(200)));
    QVERIFY2(!capacity.contains(QStringLiteral("降为")), qPrintable(capacity.right(200)));

    // 2011 bytes: version 38 at M, 33 at L.
    settings.errorCorrection = ErrorCorrection::M;
    settings.urlPrefix = QString(2000, 'a');
    BatchSettings atL = settings;
    atL.errorCorrection = ErrorCorrection::L;
    QCOMPARE(widestOfEveryCode(atL).width, 17 + 4 * 33);
    QCOMPARE(symbolCapacityRefusal(settings), QString());
    const QString modules = moduleSizeRefusal(settings);
    QVERIFY2(modules.contains(QStringLiteral("需要纠错等级 M、版本 38 的二维码")), qPrintable(modules.left(200)));
    QVERIFY2(!modules.contains(QStringLiteral("降为")), qPrintable(modules.right(200)));
}

QTEST_MAIN(TestSymbolRefusals)
#include "tst_symbolrefusals.moc"
