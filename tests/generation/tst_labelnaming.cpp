// The texts and picture paths of one label call.
#include "generation/labelnaming.h"

#include <QtTest>

// Lets QtTest carry LabelKind in a QVariant, which addColumn() and QFETCH need for a type of the
// program's own.
Q_DECLARE_METATYPE(LabelKind)

class TestLabelNaming : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
};

// Each row gives the kind, number, port and suffix switch, then the texts expected from them.
// Values are streamed in the order of the columns, so a new column needs its value at the same
// place in each row.
void TestLabelNaming::texts_data()
{
    QTest::addColumn<LabelKind>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("suffixOn");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QString>("phyid2");
    QTest::addColumn<QString>("file"); // below the root's "二维码" folder

    const LabelKind dec = LabelKind::Decimal;
    const LabelKind hex = LabelKind::Hex;
    // Port 1 is padded to "01" in the suffix, while the port text stays "1": 13001465 + 01 gives
    // 1300146501, which also names the picture.
    QTest::newRow("port 1, suffix on") << dec << "13001465" << 1 << true << "01"
                                       << "1"
                                       << "1300146501"
                                       << "13001465/1300146501.jpg";
    // Switching the suffix off leaves the port text at "10"; number and picture name are then the
    // bare 13001465.
    QTest::newRow("port 10, suffix off") << dec << "13001465" << 10 << false << ""
                                         << "10"
                                         << "13001465"
                                         << "13001465/13001465.jpg";
    // Two digits are the least width, not a limit: 100 is not cut.
    QTest::newRow("port 100 gives three digits") << dec << "13001465" << 100 << true << "100"
                                                 << "100"
                                                 << "13001465100"
                                                 << "13001465/13001465100.jpg";
    // The suffix is appended even to a number already ending in 00, so the result ends in 0001.
    QTest::newRow("tower number keeps its own port digits") << dec << "WKLB00012300" << 1 << true << "01"
                                                            << "1"
                                                            << "WKLB0001230001"
                                                            << "WKLB00012300/WKLB0001230001.jpg";
    // Port 255 becomes "ff" on the label, but the port text is "0" and the picture's name leaves
    // the suffix out.
    QTest::newRow("ff label: suffix on the label only") << hex << "13001465" << 255 << true << "ff"
                                                        << "0"
                                                        << "13001465ff"
                                                        << "13001465/13001465.jpg";
    QTest::newRow("hex port 0") << hex << "13001465" << 0 << true << "00"
                                << "0"
                                << "1300146500"
                                << "13001465/13001465.jpg";
    QTest::newRow("hex port 10 is lower-case") << hex << "13001465" << 10 << true << "0a"
                                               << "0"
                                               << "130014650a"
                                               << "13001465/13001465.jpg";
    QTest::newRow("hex suffix off") << hex << "13001465" << 255 << false << ""
                                    << "0"
                                    << "13001465"
                                    << "13001465/13001465.jpg";
}

void TestLabelNaming::texts()
{
    QFETCH(LabelKind, kind);
    QFETCH(QString, number);
    QFETCH(int, port);
    QFETCH(bool, suffixOn);
    QFETCH(QString, suffix);
    QFETCH(QString, portText);
    QFETCH(QString, phyid2);
    QFETCH(QString, file);

    const QString root = QStringLiteral("/opt/app");
    // Ends in a slash, so the number or the relative file can be appended directly.
    const QString pictures = root + QString::fromUtf8("/二维码/");
    const LabelTexts t = labelTexts(kind, number, port, suffixOn, root);
    QCOMPARE(t.portSuffix, suffix);
    QCOMPARE(t.portText, portText);
    // Both label styles carry the same number; the framed one adds only the prefix.
    QCOMPARE(t.framedNumber, QString::fromUtf8("编号:") + phyid2);
    QCOMPARE(t.borderlessNumber, phyid2);
    // The folder takes the number without the port suffix, whether or not the suffix is on.
    QCOMPARE(t.folder, pictures + number);
    QCOMPARE(t.filePath, pictures + file);
}

QTEST_APPLESS_MAIN(TestLabelNaming)
#include "tst_labelnaming.moc"
