// zentavo-batch: the window's batch from the command line, for scripts and machines without a
// desktop.

#include "cli/batchcli.h"
#include "cli/batchcommand.h"

#include "generation/uitranslations.h"
#include "labels/platformchoice.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Nothing is shown: without a display the offscreen platform does as well, where Qt would
    // otherwise abort.
    const QString platform = requestedPlatform(argc, argv);
    if (platform.isEmpty() && displayMissing(platform))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (displayMissing(platform)) {
        // Qt cannot start its platform: a core application only, to say so in the user's language.
        QCoreApplication words(argc, argv);
        installDesktopTranslations(words);
        std::fprintf(stderr, "%s\n", missingDisplayMessage(QStringLiteral("zentavo-batch")).toLocal8Bit().constData());
        return ExitRefused;
    }

    provideRuntimeFolder();
    QApplication::setApplicationName(QStringLiteral("zentavo-batch"));
    QApplication::setApplicationVersion(QStringLiteral(ZENTAVO_VERSION));
    // The batch's debug lines (each folder and picture) are for the window's debug channel; here
    // they would bury the messages and the progress line. QT_LOGGING_RULES brings them back.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QApplication app(argc, argv);
    // The window's rule for the language: English on an English desktop or terminal, Chinese
    // otherwise, for the command line's own words, the refusals and failures of the layers below
    // and Qt's own (QCommandLineParser's "Usage:", "Options:" and errors).
    installDesktopTranslations(app);
    return batchCommandLine(app.arguments());
}
