/*
 * Installs the "en" translations from ZENTAVO_QM_DIR into the QCoreApplication, which must already
 * exist.
 */
#include "tests/support/englishtexts.h"

#include "generation/uitranslations.h"

#include <QCoreApplication>

bool installEnglishTexts()
{
    return installTranslations(*QCoreApplication::instance(), {QStringLiteral("en")}, QStringLiteral(ZENTAVO_QM_DIR))
        .programLoaded;
}
