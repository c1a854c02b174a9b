#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The program's texts are written in Chinese, its language wherever no other fits. English is the
// one translation; Qt's own texts (dialog buttons, file dialogs, the reasons of file errors) come
// from Qt's translations for the language chosen.
struct TranslationChoice
{
    QString language;           // "zh_CN" or "en"
    bool programLoaded = false; // the program's own catalogue (for English; for Chinese its few English texts)
    bool qtLoaded = false;      // Qt's catalogue (Chinese; Qt's own texts are English already)
};

// The language for the desktop's preferred languages (QLocale::uiLanguages(), best first): "en"
// for the first that is English, "zh_CN" for Chinese, for the C/POSIX locale and for any other.
QString chosenLanguage(const QStringList &uiLanguages);

// The folder of the program's .qm files: share/zentavo/translations beside the executable's bin
// folder, which holds both in the build tree and once installed, for both programs.
QString programTranslationsFolder();

// Picks the language for the desktop's preferred languages (QLocale::uiLanguages(), best first)
// and installs the translators on the application. Chinese for Chinese, for the C/POSIX locale
// and for any language without a translation.
TranslationChoice installTranslations(QCoreApplication &app, const QStringList &uiLanguages,
                                      const QString &folder = programTranslationsFolder());
// The same for the desktop's own languages.
TranslationChoice installDesktopTranslations(QCoreApplication &app);
