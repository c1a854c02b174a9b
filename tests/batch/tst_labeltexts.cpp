// Every text on a written label reads in full. With 编号大小自适应 checked, a text wider than its
// box at the chosen font is painted in a smaller one until its ink lies inside the box; with the
// switch off such a batch is refused before its first picture. Labels whose texts fit come out
// byte for byte as before.

#include "tests/support/windowdriver.h"

#include "tests/support/testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QTest>

class TestLabelTexts : public QObject
{
    Q_OBJECT

private slots:
    void fittingLabelsAreAsBefore_data();
    void fittingLabelsAreAsBefore();
};

namespace {

// One hash over every picture file of the batch, name and bytes, in name order.
QByteArray picturesHash(const WindowDriver &d)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &file : d.pictureFiles()) {
        hash.addData(file.toUtf8());
        hash.addData(fileBytes(d.pictureFolder() + file));
    }
    return hash.result().toHex();
}

} // namespace

void TestLabelTexts::fittingLabelsAreAsBefore_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<bool>("tower");
    QTest::addColumn<bool>("fitting"); // 编号大小自适应
    QTest::addColumn<QByteArray>("hash");

    // Made with the program as it was before the texts were fitted (tree 021476f).
    // [borderless][tower]
    const QByteArray hashes[2][2] = {
        {"ef624890c078fb2637a284f640d757bfc4820735", "052dac69621772a96da9ab02d661da44af97a158"},
        {"0febe6592231d4400085654a7ed111383d952350", "1bb6c4933b669ff3e3a6f9b2c29bb886b411a5ac"}};
    for (const bool borderless : {true, false}) {
        for (const bool tower : {false, true}) {
            for (const bool fitting : {true, false}) {
                QTest::addRow("%s, %s, %s", borderless ? "borderless" : "framed", tower ? "tower" : "hex",
                              fitting ? "fitting" : "not fitting")
                    << borderless << tower << fitting << hashes[borderless][tower];
            }
        }
    }
}

void TestLabelTexts::fittingLabelsAreAsBefore()
{
    QFETCH(bool, borderless);
    QFETCH(bool, tower);
    QFETCH(bool, fitting);
    QFETCH(QByteArray, hash);

    WindowDriver d;
    d.setWorkedExample();
    d.spin("spin_devs")->setValue(3);
    d.setChecked("check_vmkj", tower);
    d.setChecked("check_velmar_use", borderless);
    d.setChecked("check_auto_size", fitting);
    ModalAnswerer messages;
    d.clickStart();
    QCOMPARE(messages.messageTexts, QStringList());
    QCOMPARE(picturesHash(d), hash);
}

QTEST_MAIN(TestLabelTexts)
#include "tst_labeltexts.moc"
