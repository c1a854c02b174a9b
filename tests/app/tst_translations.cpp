// The language the program picks for the desktop's languages, and what the operator then reads:
// the program's texts, Qt's dialog texts and the reasons of file errors.

#include "generation/uitranslations.h"
#include "generation/codelistfile.h"
#include "generation/uitext.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// Runs lists of desktop languages through installTranslations and then looks texts up through Qt's
// translation calls, so the checks read what the application object really has installed.
// Translators outlive the test function that installed them. Qt Test therefore runs cleanup()
// after each data row, and the next row starts without the last one's language.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void languageForTheDesktop_data();
    void languageForTheDesktop();
    void missingCatalogueLeavesTheSourceTexts();
    void cleanup();
};

void TestTranslations::cleanup()
{
    // Finds only translators whose parent is the application object. findChildren returns a
    // separate list, so deleting a child inside the loop does not disturb the walk.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void TestTranslations::languageForTheDesktop_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("startButton");
    QTest::addColumn<QString>("saveCaption");
    QTest::addColumn<QString>("okButton");
    QTest::addColumn<QString>("lookIn");

    const QString zhStart = QString::fromUtf8("开始生成");
    const QString zhSave = QString::fromUtf8("保存");
    const QString zhOk = QString::fromUtf8("确定");
    const QString zhLookIn = QString::fromUtf8("查找范围：");
    QTest::newRow("Chinese") << QStringList{"zh-CN"} << "zh_CN" << zhStart << zhSave << zhOk << zhLookIn;
    QTest::newRow("C locale") << QStringList{"C"} << "zh_CN" << zhStart << zhSave << zhOk << zhLookIn;
    QTest::newRow("no language") << QStringList{} << "zh_CN" << zhStart << zhSave << zhOk << zhLookIn;
    // A list with neither Chinese nor English ends at Chinese, as the empty list does.
    QTest::newRow("German only") << QStringList{"de-DE", "de"} << "zh_CN" << zhStart << zhSave << zhOk << zhLookIn;
    QTest::newRow("English") << QStringList{"en-US", "en"} << "en"
                             << "Generate"
                             << "Save"
                             << "OK"
                             << "Look in:";
    // The underscore form counts like the hyphen form, and the region is dropped: en_GB gives
    // plain "en".
    QTest::newRow("British English") << QStringList{"en_GB"} << "en"
                                     << "Generate"
                                     << "Save"
                                     << "OK"
                                     << "Look in:";
    // An unsupported language is passed over and does not end the search: de-DE is skipped, en-GB
    // decides.
    QTest::newRow("German, then English") << QStringList{"de-DE", "en-GB"} << "en"
                                          << "Generate"
                                          << "Save"
                                          << "OK"
                                          << "Look in:";
    // The earlier entry wins, so the later "en" changes nothing, and zh-TW shares the zh_CN texts.
    QTest::newRow("Chinese, then English")
        << QStringList{"zh-TW", "en"} << "zh_CN" << zhStart << zhSave << zhOk << zhLookIn;
}

void TestTranslations::languageForTheDesktop()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, language);
    QFETCH(QString, startButton);
    QFETCH(QString, saveCaption);
    QFETCH(QString, okButton);
    QFETCH(QString, lookIn);

    const TranslationChoice choice = installTranslations(*qApp, uiLanguages, QStringLiteral(ZENTAVO_QM_DIR));
    QCOMPARE(choice.language, language);
    QVERIFY(choice.programLoaded);
    // Qt's source texts are already English, so a Qt catalogue is expected for Chinese alone.
    QCOMPARE(choice.qtLoaded, language == QLatin1String("zh_CN"));

    // The program's source texts are mixed: this one is Chinese and "Save" is English. Each
    // language thus has one lookup that only a loaded catalogue can satisfy: "Generate" here for
    // English, "保存" below for Chinese.
    QCOMPARE(UiText::tr("开始生成"), startButton);
    QCOMPARE(UiText::tr("Save"), saveCaption);
    // Qt's own texts: the message boxes' button and the save dialog.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), okButton);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);

    // A list save that fails gives its reason in the same language, the system's part included.
    QTemporaryDir dir;
    // The "missing" folder is never created, so the open fails for any user, root included.
    const QString path = dir.filePath(QStringLiteral("missing/list.txt"));
    const CodeListWriteResult result = writeCodeList(path, QStringLiteral("a line"));
    QVERIFY(!result.ok);
    const QString expected = language == QLatin1String("en")
        ? QStringLiteral("The file %1 could not be opened: No such file or directory").arg(path)
        : QString::fromUtf8("无法打开文件 %1：此文件或目录不存在").arg(path);
    QCOMPARE(result.message, expected);
}

// A folder without the program's catalogues (a copy run from elsewhere): the program's own
// texts stay as written, and Chinese still gets Qt's catalogue.
void TestTranslations::missingCatalogueLeavesTheSourceTexts()
{
    QTemporaryDir empty;
    const TranslationChoice choice = installTranslations(*qApp, {QStringLiteral("C")}, empty.path());
    QCOMPARE(choice.language, QStringLiteral("zh_CN"));
    QVERIFY(!choice.programLoaded);
    QVERIFY(choice.qtLoaded);
    // A lookup that finds no translation returns its source text, here already Chinese.
    QCOMPARE(UiText::tr("开始生成"), QString::fromUtf8("开始生成"));
    // Without Qt's catalogue this would stay "OK".
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QString::fromUtf8("确定"));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
