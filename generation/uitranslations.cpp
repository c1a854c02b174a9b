/*
 * Chooses Chinese or English from an ordered language list and installs the matching translators
 * on the application. The result records the language and which catalogues were installed; a
 * missing catalogue is not fatal, since the texts then stay as written in the source.
 */
#include "generation/uitranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// The first of the desktop's languages that the program has: English or Chinese; else Chinese.
QString chosenLanguage(const QStringList &uiLanguages)
{
    // List order decides, and unsupported languages are skipped: "fr-FR", "en-US", "zh-CN" gives
    // "en".
    for (const QString &language : uiLanguages) {
        const QString lower = language.toLower();
        if (lower == QLatin1String("en") || lower.startsWith(QLatin1String("en-"))
            || lower.startsWith(QLatin1String("en_")))
            return QStringLiteral("en");
        if (lower == QLatin1String("zh") || lower.startsWith(QLatin1String("zh-"))
            || lower.startsWith(QLatin1String("zh_")))
            return QStringLiteral("zh_CN");
    }
    return QStringLiteral("zh_CN");
}

namespace {

bool install(QCoreApplication &app, const QString &file, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(file, folder)) {
        // The application owns the translator, so a failed one would otherwise stay until the
        // application ends.
        delete translator;
        return false;
    }
    return app.installTranslator(translator);
}

} // namespace

QString programTranslationsFolder()
{
    // Needs the application object to exist. From /opt/app/bin this leads to
    // /opt/app/share/zentavo/translations.
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../share/zentavo/translations"));
}

TranslationChoice installTranslations(QCoreApplication &app, const QStringList &uiLanguages, const QString &folder)
{
    TranslationChoice choice;
    choice.language = chosenLanguage(uiLanguages);
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (choice.language == QLatin1String("zh_CN"))
        choice.qtLoaded = install(app, QStringLiteral("qtbase_zh_CN"), qtFolder);
    // Installed after Qt's catalogue because Qt searches the latest translator first, so the
    // program's own wording wins.
    choice.programLoaded = install(app, QStringLiteral("zentavo_") + choice.language, folder);
    return choice;
}

TranslationChoice installDesktopTranslations(QCoreApplication &app)
{
    return installTranslations(app, QLocale::system().uiLanguages());
}
