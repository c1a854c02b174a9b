// The code texts of a batch as blocks: every verdict checked against the texts the real composer
// makes, listed one by one.
#include "generation/batchcheck.h"
#include "generation/batchcodes.h"
#include "generation/batchcomposer.h"
#include "generation/codeblock.h"
#include "tests/support/randombatches.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

// Checks the block form of a batch against the plain list of its texts from composedCodes, so that
// block arithmetic never has to vouch for itself. The helpers build settings and spell out each
// point of a block; the tests then compare contents, meetings between two batches, codes shared
// inside one batch, device limits and frame keys. Small and random batches are listed in full,
// while the largest are checked only by block count, point count and the search for shared codes.
// The metatype declaration lets BatchSettings travel as a test data column, and it has to stand at
// global scope.
Q_DECLARE_METATYPE(BatchSettings)

namespace {

// Fills only what a tower batch needs here; portCodes, separator and idByte keep the defaults of
// BatchSettings. The last number used is start + devices - 1, so a start of 130000 with one device
// means just 130000.
BatchSettings tower(const QString &prefix, int ports, int start, int devices)
{
    BatchSettings s;
    s.tower = true;
    s.urlPrefix = prefix;
    s.vendorCode = QStringLiteral("WKLB");
    s.portCount = ports;
    s.startNumber = start;
    s.deviceCount = devices;
    return s;
}

// The rows below show the layout: the device number as three bytes, lowest first, then the id
// byte, the separator and the port. Device 13000001 is 0xC65D41, so with id 5 and separator "/"
// its port 10 reads 415dc605/0a.
BatchSettings hex(const QString &prefix, const QString &separator, int idByte, bool portCodes, int ports, int start,
                  int devices)
{
    BatchSettings s;
    s.tower = false;
    s.portCodes = portCodes;
    s.urlPrefix = prefix;
    s.separator = separator;
    s.idByte = idByte;
    s.portCount = ports;
    s.startNumber = start;
    s.deviceCount = devices;
    return s;
}

// Every text of the blocks, point by point, with the device the block says it belongs to.
QMultiHash<QString, qint64> blockCodes(const QVector<BatchBlock> &blocks)
{
    // A multi hash, because one text may come from two devices; a plain hash would drop the second
    // and hide exactly the case under test.
    QMultiHash<QString, qint64> codes;
    for (const BatchBlock &b : blocks) {
        const CodeBox &x = b.block.box;
        // Box bounds are inclusive at both ends, hence <= in all three loops. h is 64 bits wide, k
        // and p are plain ints.
        for (qint64 h = x.h0; h <= x.h1; ++h)
            for (int k = x.k0; k <= x.k1; ++k)
                for (int p = x.p0; p <= x.p1; ++p)
                    codes.insert(b.block.text(h, k, p), b.deviceAt(h, k, p));
    }
    return codes;
}

// Visits the same points as blockCodes but drops the devices: the caller only asks whether a text
// is in the block, and repeated texts collapse.
QSet<QString> textsOf(const CodeBlock &block)
{
    QSet<QString> texts;
    const CodeBox &x = block.box;
    for (qint64 h = x.h0; h <= x.h1; ++h)
        for (int k = x.k0; k <= x.k1; ++k)
            for (int p = x.p0; p <= x.p1; ++p)
                texts.insert(block.text(h, k, p));
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// table for the slot it is named after, which then runs once per row.
class TestCodeBlocks : public QObject
{
    Q_OBJECT

private slots:
    void blocksHoldExactlyTheComposedCodes();
    void randomPairsAgreeWithTheirCodes();
    void knownMeetings_data();
    void knownMeetings();
    void sharedCodeWithinABatch_data();
    void sharedCodeWithinABatch();
    void deviceNumbersStayInRange_data();
    void deviceNumbersStayInRange();
    void largestBatchesAreAFewBlocks_data();
    void largestBatchesAreAFewBlocks();
    void frameKeysReadBack_data();
    void frameKeysReadBack();
    void boxMinusLeavesTheRest();
};

// Each code text of a batch is one point of one block, and names the device that carries it.
void TestCodeBlocks::blocksHoldExactlyTheComposedCodes()
{
    // A fixed seed, so every run sees the same 1500 batches and a failure comes back.
    RandomBatches random(20260101);
    for (int i = 0; i < 1500; ++i) {
        const BatchSettings s = random.next();
        const QMultiHash<QString, qint64> composed = composedCodes(s);
        const QMultiHash<QString, qint64> blocks = blockCodes(batchBlocks(s));
        // The loop below looks only from the composed codes towards the blocks. The equal sizes
        // cover the other direction: a block with a surplus point would otherwise go unnoticed.
        QCOMPARE(blocks.size(), composed.size());
        for (auto it = composed.cbegin(); it != composed.cend(); ++it) {
            if (!blocks.contains(it.key(), it.value()))
                QFAIL(qPrintable(QStringLiteral("%1: code %2 of device %3 is in no block")
                                     .arg(describeBatch(s), it.key())
                                     .arg(it.value())));
        }
    }
}

// The property the record rests on: two batches are told apart exactly when no code text of one
// is a code text of the other, whatever their schemes, prefixes, separators and digit lengths.
void TestCodeBlocks::randomPairsAgreeWithTheirCodes()
{
    // The environment variable replays or varies a run; a value that is not a number reads as 0.
    // The seed is printed on failure and at the end, so any run can be repeated.
    const quint32 seed = qEnvironmentVariableIsSet("ZENTAVO_PROPERTY_SEED")
        ? quint32(qEnvironmentVariableIntValue("ZENTAVO_PROPERTY_SEED"))
        : 7262026u;
    RandomBatches random(seed);
    constexpr int kPairs = 6000;
    // Counters of how often the interesting cases came up, checked after the loop. The first two
    // count pairs of batches, crossFrame counts pairs of blocks, so one pair of batches can add
    // several to it.
    int meeting = 0, crossScheme = 0, crossFrame = 0;
    for (int i = 0; i < kPairs; ++i) {
        BatchSettings a, b;
        random.nextPair(i, &a, &b);
        const QMultiHash<QString, qint64> codesA = composedCodes(a);

        const QMultiHash<QString, qint64> codesB = composedCodes(b);
        // Only membership matters on this side, so the keys go into a set where repeated texts
        // collapse.
        const QSet<QString> textsB(codesB.keyBegin(), codesB.keyEnd());
        const QVector<BatchBlock> blocksA = batchBlocks(a);
        const QVector<BatchBlock> blocksB = batchBlocks(b);

        // The expected answer, from the texts alone. The loop stops at the first common text,
        // since one is enough.
        bool shared = false;
        for (auto it = codesA.keyBegin(); it != codesA.keyEnd() && !shared; ++it)
            shared = textsB.contains(*it);
        bool verdict = false;
        QString witness;
        // No early exit: every pair of blocks is looked at so that crossFrame is complete. The
        // witness is therefore the one from the last pair that meets.
        for (const BatchBlock &x : blocksA) {
            for (const BatchBlock &y : blocksB) {
                if (codesMeet(x.block, y.block)) {
                    verdict = true;
                    witness = sharedCode(x.block, y.block);
                    if (x.block.frame != y.block.frame)
                        ++crossFrame;
                }
            }
        }
        if (verdict != shared)
            QFAIL(qPrintable(QStringLiteral("pair %1 (seed %2): %3 and %4 share a code: %5, the blocks say %6")
                                 .arg(i)
                                 .arg(seed)
                                 .arg(describeBatch(a), describeBatch(b))
                                 .arg(shared)
                                 .arg(verdict)));
        if (verdict) {
            // A right verdict with a wrong example would still mislead, so the witness itself has
            // to be a text of both batches.
            QVERIFY2(codesA.contains(witness) && textsB.contains(witness), qPrintable(witness));
            ++meeting;
            if (a.tower != b.tower)
                ++crossScheme;
        }

        // The greatest device of a that meets each block of b.
        for (const BatchBlock &y : blocksB) {
            // Slow but independent answer: list the block's texts, then take the smallest and
            // greatest device of a that carries one of them. Both stay -1 when nothing meets, and
            // the two functions have to return -1 then too.
            const QSet<QString> texts = textsOf(y.block);
            qint64 expected = -1, expectedFirst = -1;
            for (auto it = codesA.cbegin(); it != codesA.cend(); ++it) {
                if (texts.contains(it.key())) {
                    expected = qMax(expected, it.value());
                    expectedFirst = expectedFirst < 0 ? it.value() : qMin(expectedFirst, it.value());
                }
            }
            // Widened before adding, so the sum is not computed in int. The range handed over
            // includes both ends.
            const qint64 lastA = qint64(a.startNumber) + a.deviceCount - 1;
            const qint64 got = lastDeviceMeeting(CodeTemplate::of(a), a.startNumber, lastA, y.block);
            const qint64 gotFirst = firstDeviceMeeting(CodeTemplate::of(a), a.startNumber, lastA, y.block);
            if (got != expected || gotFirst != expectedFirst)
                QFAIL(qPrintable(QStringLiteral("%1 against a block of %2: devices meeting %3-%4, expected %5-%6")
                                     .arg(describeBatch(a), describeBatch(b))
                                     .arg(gotFirst)
                                     .arg(got)
                                     .arg(expectedFirst)
                                     .arg(expected)));
        }
    }
    // Printed on success as well, so a drift in what the generator reaches shows before the limits
    // below are hit.
    qInfo("%d random pairs (seed %u): %d share a code, %d of them across schemes, %d block pairs across frames", kPairs,
          seed, meeting, crossScheme, crossFrame);
    // The generator must reach the cases that matter, or the property says little.
    QVERIFY(meeting > kPairs / 5);
    // With 6000 pairs the limits are more than 1200 meeting pairs, 150 across schemes and 300
    // block pairs across frames.
    QVERIFY(crossScheme > kPairs / 40);
    QVERIFY(crossFrame > kPairs / 20);
}

void TestCodeBlocks::knownMeetings_data()
{
    QTest::addColumn<BatchSettings>("first");
    QTest::addColumn<BatchSettings>("second");
    QTest::addColumn<QString>("shared"); // empty: none

    const QString u = QStringLiteral("http://t.example/rx5200/");
    // A tower with 255 ports has one code per device, the number alone. Device 130000 with port 01
    // gives 13000001, the same text as whole device 13000001.
    QTest::newRow("whole tower device = port 01 of a 6-digit device")
        << tower(u, 10, 130000, 1) << tower(u, 255, 13000001, 1) << u + QStringLiteral("13000001");
    // Port indexes have at least two digits and grow to three at 100: 123456 + 100 and 1234561 +
    // 00 both read 123456100. It takes 101 ports to reach index 100.
    QTest::newRow("port index 100 of 123456 = port 00 of 1234561")
        << tower(u, 101, 123456, 1) << tower(u, 1, 1234561, 1) << u + QStringLiteral("123456100");
    QTest::newRow("across 9999999 and 10000000")
        << tower(u, 200, 9999999, 1) << tower(u, 2, 99999991, 1) << u + QStringLiteral("9999999100");
    // Device 19 is 0x13, giving the bytes 13 00 00, then id 01 and port 00: 1300000100. The tower
    // makes the same text from 13000001 and port 00.
    QTest::newRow("tower port 00 = hex with no separator, id 1, device 19")
        << tower(u, 10, 13000001, 1) << hex(u, QString(), 1, true, 10, 19, 1) << u + QStringLiteral("1300000100");
    // The first prefix ends in 1 and its device is 300000; the second leaves that 1 to device
    // 1300000. With port 00 both continue u with 130000000, so prefixes that differ do not prove
    // batches apart.
    QTest::newRow("the prefix's last digit is the device's first")
        << tower(u + QStringLiteral("1"), 10, 300000, 1) << tower(u, 10, 1300000, 1) << u + QStringLiteral("130000000");
    // Without port codes the device's text ends in the port count, 10 as 0a. The other batch has a
    // port of index 10, which ends in 0a too.
    QTest::newRow("hex device code = port code of the count")
        << hex(u, QStringLiteral("/"), 5, false, 10, 13000001, 1)
        << hex(u, QStringLiteral("/"), 5, true, 11, 13000001, 1) << u + QStringLiteral("415dc605/0a");
    // The same five devices, but the counts 10 and 20 end the texts in 0a and 14.
    QTest::newRow("device codes of other counts differ")
        << hex(u, QStringLiteral("/"), 5, false, 10, 13000001, 5)
        << hex(u, QStringLiteral("/"), 5, false, 20, 13000001, 5) << QString();
    QTest::newRow("other id bytes differ") << hex(u, QStringLiteral("/"), 5, true, 10, 100, 50)
                                           << hex(u, QStringLiteral("/"), 6, true, 10, 100, 50) << QString();
    // First: bytes 43 42 41, id 05, separator 0102, port 00. Second: prefix tail 4342, bytes 41 05
    // 01, id 02, port 00. Both spell 43424105010200, although the device bytes start two places
    // later in the second.
    QTest::newRow("a separator that moves the device id by a byte")
        << hex(u, QStringLiteral("0102"), 5, true, 10, 0x414243, 1)
        << hex(u + QStringLiteral("4342"), QString(), 2, true, 10, 0x010541, 1) << u + QStringLiteral("43424105010200");
    QTest::newRow("tower ports 1 and 2 digits apart")
        << tower(u, 10, 130000, 1) << tower(u, 10, 130001, 1) << QString();
}

void TestCodeBlocks::knownMeetings()
{
    QFETCH(BatchSettings, first);
    QFETCH(BatchSettings, second);
    QFETCH(QString, shared);

    const QMultiHash<QString, qint64> a = composedCodes(first);
    const QMultiHash<QString, qint64> b = composedCodes(second);
    // The rows are facts about the codes before they are facts about the blocks.
    if (!shared.isEmpty())
        QVERIFY2(a.contains(shared) && b.contains(shared), qPrintable(shared));
    // Keeps the first shared code any two blocks report. It may differ from the one in the row, so
    // below it is checked against both lists of texts and not against the row.
    QString found;
    for (const BatchBlock &x : batchBlocks(first))
        for (const BatchBlock &y : batchBlocks(second))
            if (found.isEmpty())
                found = sharedCode(x.block, y.block);
    if (shared.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(a.contains(found) && b.contains(found), qPrintable(found));
}

void TestCodeBlocks::sharedCodeWithinABatch_data()
{
    QTest::addColumn<BatchSettings>("settings");
    QTest::addColumn<QString>("code"); // empty: the batch's codes all differ

    const QString u = QStringLiteral("http://t.example/rx5200/");
    // 100000 + "100" is 1000001 + "00": a batch holding both devices makes the code twice.
    QTest::newRow("100000 to 1000001, 101 ports") << tower(u, 101, 100000, 900002) << u + QStringLiteral("100000100");
    // One device fewer than the row above: the batch ends at 1000000, and 1000001, the partner of
    // 100000, is left out.
    QTest::newRow("100000 to 1000000, 101 ports") << tower(u, 101, 100000, 900001) << QString();
    // The same step one digit further on: 1000000 + 200 and 10000002 + 00 both read 1000000200.
    QTest::newRow("1000000 to 10000002, 254 ports")
        << tower(u, 254, 1000000, 9000003) << u + QStringLiteral("1000000200");
    // With 100 ports the index stops at 99, so the last two digits are always the port and the
    // rest is the device. No two devices can make the same text, whatever their lengths.
    QTest::newRow("the whole form range, 100 ports") << tower(u, 100, 0, 100000000) << QString();
    QTest::newRow("the whole form range, whole devices") << tower(u, 255, 0, 100000000) << QString();
    QTest::newRow("hex, the whole id range") << hex(u, QStringLiteral("/"), 5, true, 255, 0, 16777216) << QString();
}

void TestCodeBlocks::sharedCodeWithinABatch()
{
    QFETCH(BatchSettings, settings);
    QFETCH(QString, code);

    const SharedCode shared = sharedCodeWithin(batchBlocks(settings));
    // Only whether a code is expected is compared, not which one. In the row from 1000000, for
    // example, 1000000100 is also made twice, by 1000000 and by 10000001, and either answer is
    // right.
    QCOMPARE(shared.found, !code.isEmpty());
    const QString refusal = sharedCodeRefusal(settings);
    if (code.isEmpty()) {
        QCOMPARE(refusal, QString());
        return;
    }
    // The two devices named really make that text: compose just them.
    for (const auto &device :
         {qMakePair(shared.device, shared.port), qMakePair(shared.otherDevice, shared.otherPort)}) {
        // A copy cut down to one device. Composing the whole batch would mean listing the texts of
        // up to millions of devices.
        BatchSettings one = settings;
        one.startNumber = int(device.first);
        one.deviceCount = 1;
        QVERIFY2(composedCodes(one).contains(shared.code), qPrintable(shared.code));
        QVERIFY2(refusal.contains(QString::number(device.first)), qPrintable(refusal));
    }
    // The same device named twice would pass the loop above without showing any clash.
    QVERIFY(shared.device != shared.otherDevice);
    QVERIFY2(refusal.contains(shared.code), qPrintable(refusal));
    // The general check has to turn the batch down too, not only the function that looks for
    // shared codes.
    QVERIFY2(!batchRefusal(settings, false).isEmpty(), "the batch runs although two of its devices share a code");
}

void TestCodeBlocks::deviceNumbersStayInRange_data()
{
    QTest::addColumn<BatchSettings>("settings");
    QTest::addColumn<bool>("refused");

    const QString u = QStringLiteral("http://t.example/rx5200/");
    // The greatest number allowed is 99999999. Two devices from there end at 100000000, one device
    // ends exactly on the limit.
    QTest::newRow("tower 255 ports, 99999999 and one more") << tower(u, 255, 99999999, 2) << true;
    QTest::newRow("tower 255 ports, 99999999 alone") << tower(u, 255, 99999999, 1) << false;
    // 99999990 + 10 - 1 is 99999999 and passes; one device more gives 100000000 and is refused.
    QTest::newRow("tower 10 ports, 99999990 + 10") << tower(u, 10, 99999990, 10) << false;
    QTest::newRow("tower 10 ports, 99999990 + 11") << tower(u, 10, 99999990, 11) << true;
    QTest::newRow("the largest count from 1") << tower(u, 10, 1, 99999999) << false;
}

void TestCodeBlocks::deviceNumbersStayInRange()
{
    QFETCH(BatchSettings, settings);
    QFETCH(bool, refused);
    const QString reason = deviceRangeRefusal(settings);
    QCOMPARE(!reason.isEmpty(), refused);
    if (refused) {
        // The message has to name the last number the batch would reach, here 100000000 in both
        // refused rows.
        QVERIFY2(reason.contains(QString::number(qint64(settings.startNumber) + settings.deviceCount - 1)),
                 qPrintable(reason));
        // The general check passes the range reason on word for word, so no other refusal may come
        // before it for these settings.
        QCOMPARE(batchRefusal(settings, false), reason);
    }
}

void TestCodeBlocks::largestBatchesAreAFewBlocks_data()
{
    QTest::addColumn<BatchSettings>("settings");
    QTest::addColumn<qint64>("codes");

    const QString u = QStringLiteral("http://t.example/rx5200/1");
    // 256 codes for 255 ports: a hex batch with port codes has one more code per device than it
    // has ports. The product is 2^32, too large for int, so the first factor is widened before
    // multiplying.
    QTest::newRow("hex, 16777216 devices x 255 ports")
        << hex(u, QStringLiteral("/"), 5, true, 255, 0, 16777216) << qint64(16777216) * 256;
    QTest::newRow("tower, 99999999 devices x 254 ports") << tower(u, 254, 1, 99999999) << qint64(99999999) * 254;
    // At 255 ports a tower device has a single code, so the count equals the number of devices.
    QTest::newRow("tower, 99999999 whole devices") << tower(u, 255, 1, 99999999) << qint64(99999999);
}

// The blocks of the largest batches are few, and count every code once.
void TestCodeBlocks::largestBatchesAreAFewBlocks()
{
    QFETCH(BatchSettings, settings);
    QFETCH(qint64, codes);
    const QVector<BatchBlock> blocks = batchBlocks(settings);
    // Up to 4294967296 devices and ports have to fit in 16 blocks; the block count must not grow
    // with the batch.
    QVERIFY2(blocks.size() <= 16, qPrintable(QString::number(blocks.size())));
    qint64 total = 0;
    for (const BatchBlock &b : blocks) {
        QVERIFY(b.block.isValid());
        total += b.block.box.count();
    }
    QCOMPARE(total, codes);
    // Hex batches must have no shared code. Towers are let through, because the 254-port row
    // really has some: it holds both 100000 and 1000001, which meet in 100000100.
    QVERIFY(!sharedCodeWithin(blocks).found || settings.tower);
}

void TestCodeBlocks::frameKeysReadBack_data()
{
    QTest::addColumn<BatchSettings>("settings");
    // Bars and digits inside the prefix or separator must come back as text and not be taken for
    // structure of the key.
    QTest::newRow("tower, prefix with digits") << tower(QStringLiteral("a|b9"), 10, 5, 3);
    QTest::newRow("hex, separator with bars") << hex(QStringLiteral("x|1|"), QStringLiteral("|2|"), 5, true, 10, 5, 3);
    QTest::newRow("hex, empty prefix and separator") << hex(QString(), QString(), 0, false, 0, 0, 1);
}

void TestCodeBlocks::frameKeysReadBack()
{
    QFETCH(BatchSettings, settings);
    QSet<QString> keys;
    for (const BatchBlock &b : batchBlocks(settings)) {
        CodeFrame back;
        // Written out and read back, the key has to give an equal frame, so nothing that tells
        // frames apart may be missing from it.
        QVERIFY(CodeFrame::fromKey(b.block.frame.key(), &back));
        QVERIFY(back == b.block.frame);
        keys.insert(b.block.frame.key());
    }
    // A key names one frame: other separators or prefixes give other keys.
    BatchSettings other = settings;
    // One more bar at the end of the prefix is the smallest change to try: every frame of the
    // changed batch needs a key that is not in the set.
    other.urlPrefix += QStringLiteral("|");
    for (const BatchBlock &b : batchBlocks(other))
        QVERIFY(!keys.contains(b.block.frame.key()));
}

void TestCodeBlocks::boxMinusLeavesTheRest()
{
    // Bounds are inclusive: 11 x 10 x 100 = 11000 points. The cut reaches past the end in its
    // first range, so only 9 x 3 x 10 = 270 points are removed and 10730 remain.
    const CodeBox whole{10, 20, 0, 9, 0, 99};
    const CodeBox cut{12, 30, 3, 5, 10, 19};
    const QVector<CodeBox> rest = whole.minus(cut);
    qint64 total = 0;
    for (int i = 0; i < rest.size(); ++i) {
        // No piece may touch the cut or another piece. Together with the matching total below,
        // this means that no point is lost or counted twice.
        QVERIFY(!rest.at(i).overlaps(cut));
        for (int j = i + 1; j < rest.size(); ++j)
            QVERIFY(!rest.at(i).overlaps(rest.at(j)));
        total += rest.at(i).count();
    }
    QCOMPARE(total, whole.count() - whole.intersection(cut).count());
    // The two extremes: a cut that covers the box leaves no pieces at all, and one beside it
    // leaves the box whole and in one piece.
    QCOMPARE(whole.minus(CodeBox{0, 100, 0, 9, 0, 99}).size(), 0);
    QCOMPARE(whole.minus(CodeBox{30, 40, 0, 9, 0, 99}), QVector<CodeBox>{whole});
}

// No application object is created; the tests need no event loop.
QTEST_APPLESS_MAIN(TestCodeBlocks)
#include "tst_codeblocks.moc"
