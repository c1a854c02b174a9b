// The matrix encoder against libqrencode itself: for texts of every kind the labels' codes and
// users' presets may hold, at every level and across the versions, the same version and the same
// modules; and the check that leaves a level to libqrencode once the two differ.

#include "qr/qrmatrixencoder.h"

#include <QRandomGenerator>
#include <QtTest>

#include <qrencode.h>

namespace {

bool libqrencodeModules(const QByteArray &bytes, int level, QrMatrix *out)
{
    QRcode *code = QRcode_encodeString(bytes.constData(), 1, QRecLevel(level), QR_MODE_8, 1);
    if (!code)
        return false;
    out->version = code->version;
    out->width = code->width;
    out->dark.resize(size_t(code->width * code->width));
    for (size_t i = 0; i < out->dark.size(); ++i)
        out->dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return true;
}

// Where two symbols first differ, for the failure message.
QString difference(const QrMatrix &ours, const QrMatrix &theirs)
{
    if (ours.version != theirs.version)
        return QStringLiteral("version %1 against %2").arg(ours.version).arg(theirs.version);
    for (size_t i = 0; i < ours.dark.size(); ++i) {
        if (ours.dark[i] != theirs.dark[i])
            return QStringLiteral("module (%1, %2)").arg(int(i) % ours.width).arg(int(i) / ours.width);
    }
    return QString();
}

QByteArray randomText(QRandomGenerator &random, const QByteArray &alphabet, int length)
{
    QByteArray text;
    for (int i = 0; i < length; ++i)
        text.append(alphabet.at(int(random.bounded(alphabet.size()))));
    return text;
}

const QByteArray digits = "0123456789";
const QByteArray alphanumerics = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
const QByteArray urlCharacters = "abcdefghijklmnopqrstuvwxyz0123456789/:.?=&-_";
// Lower case, digits and alphanumeric runs mixed, so that every switch of mode is weighed.
const QByteArray mixed = "abc0123456789XYZ:/ $";

// Texts of one kind: `count` of them, from the seed.
QList<QByteArray> textsOf(const QString &kind, int count)
{
    QRandomGenerator random(quint32(qHash(kind)));
    QList<QByteArray> texts;
    for (int i = 0; i < count; ++i) {
        if (kind == QLatin1String("label codes")) {
            texts << QStringLiteral("http://platform.norvane.example/rx5200/%1/%2")
                         .arg(random.generate(), 8, 16, QLatin1Char('0'))
                         .arg(i % 100, 2, 10, QLatin1Char('0'))
                         .toUtf8();
        } else if (kind == QLatin1String("numbered codes")) {
            texts << QStringLiteral("HTTPS://C.EXAMPLE/Q?N=%1%2")
                         .arg(1300000000 + i)
                         .arg(i % 100, 2, 10, QLatin1Char('0'))
                         .toUtf8();
        } else if (kind == QLatin1String("digits")) {
            texts << randomText(random, digits, 1 + int(random.bounded(120)));
        } else if (kind == QLatin1String("alphanumerics")) {
            texts << randomText(random, alphanumerics, 1 + int(random.bounded(120)));
        } else if (kind == QLatin1String("urls")) {
            texts << randomText(random, urlCharacters, 1 + int(random.bounded(200)));
        } else if (kind == QLatin1String("mixed modes")) {
            texts << randomText(random, mixed, 1 + int(random.bounded(250)));
        } else if (kind == QLatin1String("chinese and bytes")) {
            QString text;
            for (int c = int(random.bounded(1, 60)); c > 0; --c) {
                const quint32 pick = random.bounded(4);
                text += pick == 0 ? QChar(0x4e00 + int(random.bounded(0x5000)))
                    : pick == 1   ? QChar(0xa0 + int(random.bounded(0x60)))
                                  : QChar(mixed.at(int(random.bounded(mixed.size()))));
            }
            texts << text.toUtf8();
        } else if (kind == QLatin1String("every version")) {
            // From one byte to the longest text a symbol holds, in steps that meet every version.
            texts << randomText(random, mixed, 1 + i * 23);
        }
    }
    return texts;
}

} // namespace

class TestQrMatrixEncoder : public QObject
{
    Q_OBJECT

private slots:
    void sameSymbolsAsLibqrencode_data();
    void sameSymbolsAsLibqrencode();
    void labelCodesAreItsOwn();
    void differingLevelIsLeftToTheReference();
};

void TestQrMatrixEncoder::sameSymbolsAsLibqrencode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    QTest::newRow("label codes") << QStringLiteral("label codes") << 400;
    QTest::newRow("numbered codes") << QStringLiteral("numbered codes") << 200;
    QTest::newRow("digits") << QStringLiteral("digits") << 400;
    QTest::newRow("alphanumerics") << QStringLiteral("alphanumerics") << 400;
    QTest::newRow("urls") << QStringLiteral("urls") << 400;
    QTest::newRow("mixed modes") << QStringLiteral("mixed modes") << 600;
    QTest::newRow("chinese and bytes") << QStringLiteral("chinese and bytes") << 300;
    QTest::newRow("every version") << QStringLiteral("every version") << 130;
}

// Every symbol the matrix encoder makes is libqrencode's, module for module; what it leaves to
// libqrencode is only what its count fields or the versions cannot hold.
void TestQrMatrixEncoder::sameSymbolsAsLibqrencode()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    int own = 0;
    for (const QByteArray &text : textsOf(kind, count)) {
        for (int level = 0; level < 4; ++level) {
            QrMatrix theirs;
            const bool encoded = libqrencodeModules(text, level, &theirs);
            QrMatrix ours;
            if (!encodeQrMatrix(text, level, &ours)) {
                QVERIFY2(text.size() > 255 || !encoded,
                         qPrintable(QStringLiteral("left to libqrencode: %1 at level %2")
                                        .arg(QString::fromUtf8(text))
                                        .arg(level)));
                continue;
            }
            ++own;
            QVERIFY2(encoded,
                     qPrintable(QStringLiteral("libqrencode gives no symbol for %1").arg(QString::fromUtf8(text))));
            const QString differs = difference(ours, theirs);
            QVERIFY2(differs.isEmpty(),
                     qPrintable(
                         QStringLiteral("%1 at level %2: %3").arg(QString::fromUtf8(text)).arg(level).arg(differs)));
        }
    }
    QVERIFY(own > count);
}

void TestQrMatrixEncoder::labelCodesAreItsOwn()
{
    for (const QByteArray &text :
         textsOf(QStringLiteral("label codes"), 50) + textsOf(QStringLiteral("numbered codes"), 50)) {
        for (int level = 0; level < 4; ++level) {
            QrMatrix ours;
            QVERIFY2(encodeQrMatrix(text, level, &ours), text.constData());
        }
    }
}

namespace {

int referenceCalls = 0;

bool countedReference(const QByteArray &bytes, int level, QrMatrix *out)
{
    ++referenceCalls;
    return libqrencodeModules(bytes, level, out);
}

// A library that differs in one module of every symbol.
bool differingReference(const QByteArray &bytes, int level, QrMatrix *out)
{
    ++referenceCalls;
    if (!libqrencodeModules(bytes, level, out))
        return false;
    out->dark[size_t(out->width * 10 + 12)] ^= 1;
    return true;
}

// Each text through `encoder` at level M gives what `expected` gives for it.
void encodeEachAsExpected(CheckedQrMatrixEncoder &encoder, const QList<QByteArray> &texts,
                          CheckedQrMatrixEncoder::Reference expected)
{
    for (const QByteArray &text : texts) {
        QrMatrix symbol;
        QVERIFY(encoder.encode(text, 1, &symbol));
        QrMatrix theirs;
        QVERIFY(expected(text, 1, &theirs));
        QVERIFY(difference(symbol, theirs).isEmpty());
    }
}

} // namespace

// A level whose first symbol differs from the reference's gets the reference's symbols from then
// on; one that agrees asks the reference no more.
void TestQrMatrixEncoder::differingLevelIsLeftToTheReference()
{
    const QList<QByteArray> texts = textsOf(QStringLiteral("label codes"), 20);

    CheckedQrMatrixEncoder agreeing(&countedReference);
    referenceCalls = 0;
    encodeEachAsExpected(agreeing, texts, &libqrencodeModules);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(agreeing.agrees(1));
    QVERIFY(!agreeing.agrees(0));
    QCOMPARE(referenceCalls, 1);

    CheckedQrMatrixEncoder differing(&differingReference);
    referenceCalls = 0;
    encodeEachAsExpected(differing, texts, &differingReference);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!differing.agrees(1));
    QCOMPARE(referenceCalls, 2 * texts.size());
}

QTEST_GUILESS_MAIN(TestQrMatrixEncoder)
#include "tst_qrmatrixencoder.moc"
