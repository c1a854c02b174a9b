// Every text on a written label reads in full. With 编号大小自适应 checked, a text wider than its
// box at the chosen font is painted in a smaller one until its ink lies inside the box; with the
// switch off such a batch is refused before its first picture. Labels whose texts fit come out
// byte for byte as before.

#include "tests/support/windowdriver.h"

#include "tests/support/testfiles.h"

#include "labels/fittinglabel.h"
#include "generation/batchcomposer.h"
#include "generation/labelnaming.h"
#include "pictures/textfit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

class TestLabelTexts : public QObject
{
    Q_OBJECT

private slots:
    void fittingLabelsAreAsBefore_data();
    void fittingLabelsAreAsBefore();
    void longTextsReadInFull_data();
    void longTextsReadInFull();
    void textsThatDoNotFitAreRefused_data();
    void textsThatDoNotFitAreRefused();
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

// The dark pixels of `picture` inside `box`, as one bounding rect (null when there are none).
QRect inkIn(const QImage &picture, const QRect &box)
{
    QRect ink;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// The text of `label` lies whole inside the label's box in `picture`: it has ink, the ink keeps
// off the box's edges (a text cut by its box runs into them), and it is as wide as the whole
// text drawn without a box in the font the label paints it in.
void verifyTextInside(const QImage &picture, const FittingLabel *label, const QString &text, const QString &file)
{
    const QRect box(label->pos(), label->size()); // the labels sit right on their canvas
    const QRect ink = inkIn(picture, box);
    const QString where =
        QStringLiteral("%1: \"%2\" in %3, ink %4")
            .arg(file, text.left(80))
            .arg(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()))
            .arg(QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height()));
    QVERIFY2(!ink.isNull(), qPrintable(where));
    QVERIFY2(ink.left() > box.left() && ink.right() < box.right(), qPrintable(where));
    QVERIFY2(ink.top() > box.top() && ink.bottom() < box.bottom(), qPrintable(where));
    bool fits = false;
    const QFont font = label->paintFont(text, &fits);
    QVERIFY2(fits, qPrintable(where));
    QVERIFY2(font.pointSizeF() >= kSmallestLabelPointSize, qPrintable(where));
    QImage free(1600, 400, QImage::Format_RGB32);
    free.fill(Qt::white);
    free.setDotsPerMeterX(qRound(label->logicalDpiX() / 0.0254));
    free.setDotsPerMeterY(qRound(label->logicalDpiY() / 0.0254));
    {
        QPainter painter(&free);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, free.width(), free.height()), Qt::AlignCenter, text);
    }
    const QRect whole = inkIn(free, free.rect());
    QVERIFY2(qAbs(ink.width() - whole.width()) <= 2,
             qPrintable(where + QStringLiteral(", whole %1").arg(whole.width())));
}

} // namespace

void TestLabelTexts::fittingLabelsAreAsBefore_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<bool>("tower");
    QTest::addColumn<bool>("fitting"); // 编号大小自适应
    QTest::addColumn<QByteArray>("hash");

    // Made with the program as it was before the texts were fitted (tree 46019a6).
    // [borderless][tower]
    const QByteArray hashes[2][2] = {{"ef624890c078fb2637a284f640d757bfc4820735",
                                      "86419de19cf78a2f032ae1cd319f17fcc1020e43"},
                                     {"0febe6592231d4400085654a7ed111383d952350",
                                      "1a76849f497787d0a07dccfc0aaf02b37a3011e2"}};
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
    // Without a vendor code the tower number has the ten digits that fit the label.
    d.setText("combo_vmk", QString());
    d.setChecked("check_velmar_use", borderless);
    d.setChecked("check_auto_size", fitting);
    ModalAnswerer messages;
    d.clickStart();
    QCOMPARE(messages.messageTexts, QStringList());
    QCOMPARE(picturesHash(d), hash);
}

void TestLabelTexts::longTextsReadInFull_data()
{
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<bool>("tower");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("ports");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("company");

    const QString longCompany = QString::fromUtf8("诺万充电科技有限公司 Norvane Charging Technology Co. Ltd.");
    for (const bool borderless : {true, false}) {
        const char *layout = borderless ? "borderless" : "framed";
        // The largest hexadecimal device number, with three-digit port suffixes.
        QTest::addRow("%s, hex, 16777215, 255 ports", layout)
            << borderless << false << 16777214 << 255 << "WKLB" << longCompany;
        // The cut "KLB99999991": a whole-device tower label.
        QTest::addRow("%s, tower, WKLB99999991", layout)
            << borderless << true << 99999990 << 255 << "WKLB" << longCompany;
        QTest::addRow("%s, tower, 99999999, 254 ports", layout)
            << borderless << true << 99999998 << 254 << "WKLB" << longCompany;
        // A vendor code about as long as still reads at the smallest size.
        QTest::addRow("%s, tower, long vendor", layout)
            << borderless << true << 99999998 << 2 << QString(30, 'W') << "N";
        QTest::addRow("%s, tower, chinese vendor", layout)
            << borderless << true << 99999998 << 2 << QString::fromUtf8("厂商代码") << longCompany;
    }
}

void TestLabelTexts::longTextsReadInFull()
{
    QFETCH(bool, borderless);
    QFETCH(bool, tower);
    QFETCH(int, start);
    QFETCH(int, ports);
    QFETCH(QString, vendor);
    QFETCH(QString, company);

    WindowDriver d;
    d.setWorkedExample();
    d.spin("spin_start_value")->setValue(start);
    d.spin("spin_devs")->setValue(2);
    d.spin("spin_endpoints")->setValue(ports);
    d.setText("combo_vmk", vendor);
    d.widget<QLineEdit>("edit_name")->setText(company);
    d.setChecked("check_vmkj", tower);
    d.setChecked("check_velmar_use", borderless);
    QVERIFY(d.check("check_auto_size")->isChecked());
    ModalAnswerer messages;
    d.clickStart();
    QCOMPARE(messages.messageTexts, QStringList());
    QCOMPARE(d.window.lastBatchOutcome().end, BatchOutcome::Completed);
    // The workers painted the shrunk numbers as the canvas does, in both layouts (their check
    // against the grab of the first label passed).
    QVERIFY(d.window.lastBatchOutcome().paintedInWorkers);

    // The labels the batch made, in order, with what each prints (the form's switches are on).
    BatchSettings settings;
    settings.urlPrefix = QStringLiteral("P");
    settings.startNumber = start;
    settings.deviceCount = 2;
    settings.portCount = ports;
    settings.idByte = 17;
    settings.separator = QStringLiteral(":");
    settings.vendorCode = vendor;
    settings.tower = tower;
    // The first two and the last two labels of each device: the narrowest and widest ports.
    QVector<LabelCall> checked;
    const BatchComposer composer(settings);
    for (int n = composer.firstDevice(); n < composer.endDevice(); ++n) {
        BatchSettings one = settings;
        one.startNumber = n;
        one.deviceCount = 1;
        QVector<LabelCall> device;
        for (const BatchStep &step : composeBatch(one)) {
            if (step.type == BatchStep::Label)
                device << step.call;
        }
        QVERIFY(!device.isEmpty());
        for (int i = 0; i < device.size(); ++i) {
            if (i < 2 || i >= device.size() - 2)
                checked << device[i];
        }
    }
    const FittingLabel *number = d.widget<FittingLabel>(borderless ? "label_phyid_2" : "label_phyid");
    for (const LabelCall &call : qAsConst(checked)) {
        const LabelTexts texts = labelTexts(call.kind, call.number, call.port, true, d.root.path());
        const QImage picture(texts.filePath);
        QVERIFY2(!picture.isNull(), qPrintable(texts.filePath));
        verifyTextInside(picture, number, borderless ? texts.borderlessNumber : texts.framedNumber, texts.filePath);
        if (!borderless) {
            verifyTextInside(picture, d.widget<FittingLabel>("label_num"), texts.portText, texts.filePath);
            verifyTextInside(picture, d.widget<FittingLabel>("label_name"), company, texts.filePath);
        }
    }
}

void TestLabelTexts::textsThatDoNotFitAreRefused_data()
{
    QTest::addColumn<bool>("fitting");
    QTest::addColumn<bool>("borderless");
    QTest::addColumn<bool>("tower");
    QTest::addColumn<int>("ports");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QStringList>("named"); // what the message names

    const QString company = QStringLiteral("Norvane");
    // With the switch off, the texts the switch would have shrunk.
    QTest::newRow("off: tower number, borderless")
        << false << true << true << 255 << "WKLB" << company << QStringList{"WKLB9999999000", "40"};
    QTest::newRow("off: tower number, framed") << false << false << true << 2 << "WKLB" << company
                                               << QStringList{QString::fromUtf8("编号:WKLB999999900001"), "28"};
    QTest::newRow("off: port number 100, framed")
        << false << false << false << 100 << "WKLB" << company << QStringList{QString::fromUtf8("“100”"), "180"};
    QTest::newRow("off: company name, framed")
        << false << false << false << 2 << "WKLB" << QString(40, 'N') << QStringList{QString(40, 'N')};
    // With it on, texts too long to read even at the smallest size: the longest company name
    // the form takes (32767 characters) and a long vendor code.
    QTest::newRow("on: longest company name")
        << true << false << false << 2 << "WKLB" << QString(32767, 'N') << QStringList{QString(60, 'N'), "32767", "6"};
    QTest::newRow("on: vendor of 120 letters")
        << true << true << true << 2 << QString(120, 'W') << company << QStringList{QString(60, 'W'), "132", "6"};
}

void TestLabelTexts::textsThatDoNotFitAreRefused()
{
    QFETCH(bool, fitting);
    QFETCH(bool, borderless);
    QFETCH(bool, tower);
    QFETCH(int, ports);
    QFETCH(QString, vendor);
    QFETCH(QString, company);
    QFETCH(QStringList, named);

    WindowDriver d;
    d.list()->setPlainText(QStringLiteral("an earlier line"));
    d.setWorkedExample();
    d.spin("spin_start_value")->setValue(99999990);
    d.spin("spin_devs")->setValue(10);
    d.spin("spin_endpoints")->setValue(ports);
    d.setText("combo_vmk", vendor);
    d.widget<QLineEdit>("edit_name")->setText(company);
    QCOMPARE(d.widget<QLineEdit>("edit_name")->text(), company); // the form takes it whole
    d.setChecked("check_vmkj", tower);
    if (!tower)
        d.spin("spin_start_value")->setValue(16777200);
    d.setChecked("check_velmar_use", borderless);
    d.setChecked("check_auto_size", fitting);
    ModalAnswerer messages;
    d.clickStart();

    QCOMPARE(messages.messageTexts.size(), 1);
    for (const QString &part : named)
        QVERIFY2(messages.messageTexts.first().contains(part), qPrintable(messages.messageTexts.first()));
    QCOMPARE(d.listLines(), QStringList{"an earlier line"});
    QVERIFY(!QDir(d.pictureFolder()).exists());
}

QTEST_MAIN(TestLabelTexts)
#include "tst_labeltexts.moc"
