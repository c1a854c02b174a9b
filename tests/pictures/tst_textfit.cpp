// The fitting of a label text: the largest quarter-point size at which the text reads in full in
// its box, found in a few steps from any chosen size, and the bounds of the sizes a label text may
// be chosen at.
#include "pictures/textfit.h"

#include <QGuiApplication>
#include <QImage>
#include <QtTest>

class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void fittedSizeIsTheLargestThatFits_data();
    void fittedSizeIsTheLargestThatFits();
    void chosenSizesAreBounded_data();
    void chosenSizesAreBounded();
};

void TestTextFit::fittedSizeIsTheLargestThatFits_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("chosen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("box");

    // The framed label's number and company boxes, the borderless number's, the port number's.
    QTest::newRow("number just too wide") << "Liberation Sans" << qreal(40) << "1300000101" << QSize(281, 61);
    QTest::newRow("number far too large") << "Liberation Sans" << qreal(200) << "13000001" << QSize(281, 61);
    QTest::newRow("number chosen at 50000 points") << "Liberation Sans" << qreal(50000) << "13000001" << QSize(281, 61);
    QTest::newRow("long company name") << "Liberation Sans Narrow" << qreal(28) << "Voltbay Charging Networks Ltd"
                                       << QSize(281, 61);
    QTest::newRow("Chinese company name")
        << "Noto Sans CJK SC" << qreal(28) << QString::fromUtf8("某某充电科技有限公司") << QSize(281, 61);
    QTest::newRow("borderless number") << "Liberation Sans" << qreal(40) << "QMTR13000001001" << QSize(281, 51);
    QTest::newRow("port number") << "Liberation Sans" << qreal(180) << "255" << QSize(280, 280);
}

void TestTextFit::fittedSizeIsTheLargestThatFits()
{
    QFETCH(QString, family);
    QFETCH(qreal, chosen);
    QFETCH(QString, text);
    QFETCH(QSize, box);
    const QImage device(631, 401, QImage::Format_Grayscale8);
    QFont font(family);
    font.setPointSizeF(chosen);

    bool fits = false;
    const QFont fitted = fittedFont(font, &device, box, Qt::AlignCenter, text, &fits);

    QVERIFY(fits);
    QVERIFY(textFitsBox(fitted, &device, box, Qt::AlignCenter, text));
    QVERIFY2(fitted.pointSizeF() < std::min(chosen, kLargestLabelPointSize),
             qPrintable(QString::number(fitted.pointSizeF())));
    // What stepping down a quarter point at a time from where the fitting starts finds: no size
    // above the fitted one up to there fits.
    const QFont startFont = boundedLabelFont(font);
    QVERIFY(!textFitsBox(startFont, &device, box, Qt::AlignCenter, text));
    const int start = fittingStartQuarters(startFont, &device, box, Qt::AlignCenter, text);
    QVERIFY(start >= int(fitted.pointSizeF() * 4));
    for (int quarters = int(fitted.pointSizeF() * 4) + 1; quarters <= start; ++quarters) {
        QFont larger = fitted;
        larger.setPointSizeF(quarters / 4.0);
        QVERIFY2(!textFitsBox(larger, &device, box, Qt::AlignCenter, text),
                 qPrintable(QString::number(quarters / 4.0)));
    }
    QCOMPARE(fitted.family(), font.family());
}

void TestTextFit::chosenSizesAreBounded_data()
{
    QTest::addColumn<QString>("font"); // as QFont::fromString reads it (the command line's --number-font)
    QTest::addColumn<bool>("inBounds");
    QTest::addColumn<qreal>("bounded");

    QTest::newRow("the form's number") << "Liberation Sans,28" << true << qreal(28);
    QTest::newRow("the smallest") << "Liberation Sans,6" << true << qreal(6);
    QTest::newRow("the largest") << "Liberation Sans,200" << true << qreal(200);
    QTest::newRow("50000 points") << "Liberation Sans,50000" << false << qreal(200);
    QTest::newRow("3 points") << "Liberation Sans,3" << false << qreal(6);
    QTest::newRow("90000 pixels") << "Liberation Sans,-1,90000,5,50,0,0,0,0,0" << false << qreal(200);
    QTest::newRow("40 pixels") << "Liberation Sans,-1,40,5,50,0,0,0,0,0" << true << qreal(30);
}

void TestTextFit::chosenSizesAreBounded()
{
    QFETCH(QString, font);
    QFETCH(bool, inBounds);
    QFETCH(qreal, bounded);
    QFont chosen;
    QVERIFY(chosen.fromString(font));
    QCOMPARE(labelFontSizeInBounds(chosen), inBounds);
    const QFont result = boundedLabelFont(chosen);
    QCOMPARE(chosenPointSize(result), bounded);
    QVERIFY(labelFontSizeInBounds(result));
    QCOMPARE(result.family(), chosen.family());
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
