// Batches refused before they start: colliding hexadecimal ids and unusable picture names.
#include "generation/batchcheck.h"

#include <QtTest>

// Feeds batch settings to batchRefusal and candidate names to isSafeFileName, then checks whether
// the batch may start and what the refusal mentions. Two builders fill a BatchSettings with
// ordinary values, so that a table row can isolate one cause. An empty expected text means that
// the batch may run; otherwise the reason has to contain that text, while the rest of its wording
// stays free. The metatype declaration lets QTest carry BatchSettings through a table column.
Q_DECLARE_METATYPE(BatchSettings)

namespace {

// Prefix, separator and vendor code are harmless, so only the numbers or a field changed
// afterwards can cause a refusal. Ten ports stay clear of 0 and 255, the counts that rows below
// treat as special.
BatchSettings batch(bool tower, bool portCodes, int start, int count)
{
    BatchSettings s;
    s.urlPrefix = QStringLiteral("P");
    s.separator = QStringLiteral("/");
    s.vendorCode = QStringLiteral("WKLB");
    s.tower = tower;
    s.portCodes = portCodes;
    s.startNumber = start;
    s.deviceCount = count;
    s.portCount = 10;
    return s;
}

// A tower batch, because tower numbers carry the vendor code into the file names. Device 123 is
// far below the hex limit, which leaves the vendor code and the port count as the variables.
BatchSettings towerWithVendor(const QString &vendor, int portCount = 10)
{
    BatchSettings s = batch(true, true, 123, 2);
    s.vendorCode = vendor;
    s.portCount = portCount;
    return s;
}

} // namespace

// QTest runs refusal, safeFileName and controlCharacters once for each row of the matching _data
// slot; the vendor code test has no table and loops over its own cases.
class TestBatchCheck : public QObject
{
    Q_OBJECT

private slots:
    void refusal_data();
    void refusal();
    void safeFileName_data();
    void safeFileName();
    void controlCharacters_data();
    void controlCharacters();
    void controlCharacterInVendorCode();
};

void TestBatchCheck::refusal_data()
{
    QTest::addColumn<BatchSettings>("settings");
    QTest::addColumn<bool>("savePictures");
    QTest::addColumn<QString>("offending"); // empty: the batch may run; else a value the reason names

    // A hex id has 24 bits for the device number, so 2^24 - 1 = 16777215 is the largest that stays
    // distinct. What counts is the last number, start + count - 1: 16777206 + 10 - 1 = 16777215
    // still runs, and a start one higher reaches 16777216.
    QTest::newRow("hex ports end at 16777215") << batch(false, true, 16777206, 10) << false << "";
    QTest::newRow("hex ports reach 16777216") << batch(false, true, 16777207, 10) << false << "16777216";
    QTest::newRow("hex device ends at 16777215") << batch(false, false, 16777215, 1) << false << "";
    QTest::newRow("hex device starts at 16777216") << batch(false, false, 16777216, 1) << false << "16777216";
    // The reason has to name 99999990 + 10 - 1 = 99999999, the end of the range and not its start.
    QTest::newRow("hex reason names the largest number") << batch(false, false, 99999990, 10) << true << "99999999";
    QTest::newRow("tower codes are decimal") << batch(true, true, 16777216, 10) << true << "";
    // The start is already past the limit, but a count of 0 issues no id.
    QTest::newRow("no devices, nothing collides") << batch(false, true, 16777216, 0) << false << "";

    QTest::newRow("vendor with slash, saving") << towerWithVendor("WK/LB") << true << "WK/LB";
    QTest::newRow("vendor with backslash, saving") << towerWithVendor("WK\\LB") << true << "WK\\LB";
    QTest::newRow("vendor with slash, not saving") << towerWithVendor("WK/LB") << false << "";
    // At 255 ports a tower device gets a single label, and the name of its file still begins with
    // the vendor code.
    QTest::newRow("vendor with colon, 255 ports") << towerWithVendor("WK:LB", 255) << true << "WK:LB";
    QTest::newRow("empty vendor: digits alone") << towerWithVendor("") << true << "";
    QTest::newRow("tower without ports writes nothing") << towerWithVendor("WK/LB", 0) << true << "";
    BatchSettings hexBadVendor = batch(false, true, 123, 2);
    hexBadVendor.vendorCode = QStringLiteral("WK/LB");
    QTest::newRow("hex codes do not print the vendor") << hexBadVendor << true << "";

    // Names longer than 255 bytes of UTF-8: the number names the folder, the number with its port
    // suffix and ".jpg" the file (tower ports: vendor, six digits and a two-digit index).
    QTest::newRow("vendor of 300 letters") << towerWithVendor(QString(300, QLatin1Char('W'))) << true << "300";
    QTest::newRow("vendor of 300 letters, not saving")
        << towerWithVendor(QString(300, QLatin1Char('W'))) << false << "";
    // U+5382 takes three bytes in UTF-8, so the folder name has 90 * 3 + 8 = 278 bytes. Counted in
    // characters it would be 98 long and pass, so this row fails if the check stops counting
    // bytes.
    QTest::newRow("vendor of 90 chinese characters")
        << towerWithVendor(QString(90, QChar(0x5382))) << true << QString::number(90 * 3 + 8);
    // 241 letters + 8 digits + 2 for the port suffix + 4 for ".jpg" = 255 bytes, the longest name
    // accepted.
    QTest::newRow("file name of 255 bytes") << towerWithVendor(QString(241, QLatin1Char('W'))) << true << "";
    QTest::newRow("file name of 256 bytes") << towerWithVendor(QString(242, QLatin1Char('W'))) << true << "256";
    // Without port codes the two suffix bytes fall away, which leaves room for two more letters:
    // 243 + 8 + 4 = 255.
    BatchSettings noSuffix = towerWithVendor(QString(243, QLatin1Char('W')));
    noSuffix.portCodes = false;
    QTest::newRow("file name without suffix, 255 bytes") << noSuffix << true << "";
    // 255 ports: one label per device, named by the number (vendor and eight digits) alone.
    QTest::newRow("file name of 256 bytes, whole device")
        << towerWithVendor(QString(244, QLatin1Char('W')), 255) << true << "256";
    QTest::newRow("file name of 255 bytes, whole device")
        << towerWithVendor(QString(243, QLatin1Char('W')), 255) << true << "";
}

void TestBatchCheck::refusal()
{
    QFETCH(BatchSettings, settings);
    QFETCH(bool, savePictures);
    QFETCH(QString, offending);

    const QString reason = batchRefusal(settings, savePictures);
    if (offending.isEmpty()) {
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    } else {
        // An empty reason fails here too, since offending is not empty in this branch.
        QVERIFY2(reason.contains(offending), qPrintable(reason));
    }
}

void TestBatchCheck::safeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");

    QTest::newRow("decimal number") << "13000001" << true;
    QTest::newRow("tower number") << "WKLB00012300" << true;
    QTest::newRow("chinese") << QString::fromUtf8("二维码") << true;
    // Only the exact names "." and ".." stand for directories; dots beside other characters, or
    // three of them, are an ordinary name.
    QTest::newRow("inner and leading dots") << ".a.b" << true;
    QTest::newRow("three dots") << "..." << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("colon") << "a:b" << false;
    // Windows does not allow these characters in file names. The expectation does not depend on
    // the platform, so a name refused there is refused on Linux as well.
    QTest::newRow("star") << "a*b" << false;
    QTest::newRow("question mark") << "a?b" << false;
    QTest::newRow("quote") << "a\"b" << false;
    QTest::newRow("less") << "a<b" << false;
    QTest::newRow("greater") << "a>b" << false;
    QTest::newRow("pipe") << "a|b" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("line feed") << "ab\n" << false;
    // Built from a QChar, because a string literal would end at the NUL and test the empty name
    // instead.
    QTest::newRow("nul") << QString(QChar(0)) << false;
    QTest::newRow("delete") << "a\x7f" << false;
}

void TestBatchCheck::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(isSafeFileName(name), safe);
}

void TestBatchCheck::controlCharacters_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("named"); // "U+XXXX at N", empty when the batch may run

    QTest::newRow("prefix ends in a line feed") << "http://a.example/\n"
                                                << "/"
                                                << "U+000A 18";
    QTest::newRow("prefix ends in a carriage return") << "http://a.example/\r"
                                                      << "/"
                                                      << "U+000D 18";
    QTest::newRow("nul first") << QString(QChar(0)) + "http://a/"
                               << "/"
                               << "U+0000 1";
    QTest::newRow("tab inside") << "http://a\t/"
                                << "/"
                                << "U+0009 9";
    QTest::newRow("unit separator") << "P\x1f"
                                    << "/"
                                    << "U+001F 2";
    QTest::newRow("delete") << "P\x7f"
                            << "/"
                            << "U+007F 2";
    // The position counts within the separator alone; behind the prefix "P" it would be 2.
    QTest::newRow("separator of a line feed") << "P"
                                              << "\n"
                                              << "U+000A 1";
    QTest::newRow("separator with a tab after") << "P"
                                                << "/\t"
                                                << "U+0009 2";
    // U+00A0 comes just after the control range U+0080 to U+009F, so it has to pass like a plain
    // space.
    QTest::newRow("space and no-break space are text") << "P a\u00a0"
                                                       << " "
                                                       << "";
    QTest::newRow("chinese prefix") << QString::fromUtf8("http://例子/") << ":"
                                    << "";
}

void TestBatchCheck::controlCharacterInVendorCode()
{
    // Tower numbers, and with them the list's lines, carry the vendor code; hex codes do not.
    BatchSettings s = towerWithVendor(QStringLiteral("WKLB\n"));
    // Saving makes no difference here: the character would also end up in the list, which is
    // written without pictures too.
    for (const bool savePictures : {false, true}) {
        const QString reason = batchRefusal(s, savePictures);
        // "WKLB" fills positions 1 to 4, so the line feed is at 5. The spaces around the digit
        // keep it from matching inside a longer number.
        QVERIFY2(reason.contains(QLatin1String("U+000A")) && reason.contains(QString::fromUtf8("厂商代码"))
                     && reason.contains(QLatin1String(" 5 ")),
                 qPrintable(reason));
    }
    s.tower = false;
    QCOMPARE(batchRefusal(s, false), QString());
}

void TestBatchCheck::controlCharacters()
{
    QFETCH(QString, prefix);
    QFETCH(QString, separator);
    QFETCH(QString, named);

    // A control character in the separator is refused for tower batches as well, although tower
    // codes do not print the separator.
    for (const bool tower : {false, true}) {
        for (const bool savePictures : {false, true}) {
            BatchSettings s = batch(tower, true, 123, 2);
            s.urlPrefix = prefix;
            s.separator = separator;
            const QString reason = batchRefusal(s, savePictures);
            if (named.isEmpty()) {
                QVERIFY2(reason.isEmpty(), qPrintable(reason));
                continue;
            }
            // "U+000A 18" splits into code point and position, looked up separately so that the
            // reason may put other words between them.
            const QStringList parts = named.split(QLatin1Char(' '));
            QVERIFY2(reason.contains(parts[0]), qPrintable(reason));
            QVERIFY2(reason.contains(QStringLiteral(" %1 ").arg(parts[1])), qPrintable(reason));
            // The field is named: the prefix when it holds the character, else the separator.
            BatchSettings prefixOnly = s;
            // With a harmless separator put in, a refusal that remains must come from the prefix,
            // as the vendor code holds no control character. This tells which field name to expect
            // without another table column.
            prefixOnly.separator = QStringLiteral("/");
            const bool inPrefix = !controlCharacterRefusal(prefixOnly).isEmpty();
            QVERIFY2(reason.contains(inPrefix ? QString::fromUtf8("域名") : QString::fromUtf8("隔离符号")),
                     qPrintable(reason));
        }
    }
}

// The checks work on plain values, so no application object or event loop is created.
QTEST_APPLESS_MAIN(TestBatchCheck)
#include "tst_batchcheck.moc"
