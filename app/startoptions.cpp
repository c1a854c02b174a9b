#include "app/startoptions.h"

#include "generation/uitranslations.h"
#include "labels/platformchoice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

bool handleStartOptions(int argc, char **argv, int &status)
{
    QCoreApplication::setApplicationName(QStringLiteral("zentavo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZENTAVO_VERSION));

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes the QR code labels of a batch of charging devices in a window.\n"
                       "For batches from a script or without a desktop, see zentavo-batch --help."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Qt's own options (-platform, -style, ...) are the application's to take: an option this
    // parser does not know is no error here.
    parser.parse(arguments);

    if (parser.isSet(help) || parser.isSet(version)) {
        // The parser's texts need an application object; the window's comes later, and none
        // comes at all on this path.
        QCoreApplication texts(argc, argv);
        if (parser.isSet(version))
            parser.showVersion();
        parser.showHelp(0);
    }

    if (displayMissing(requestedPlatform(argc, argv))) {
        // Qt cannot start its platform: a core application only, to say so in the user's language.
        QCoreApplication words(argc, argv);
        installDesktopTranslations(words);
        std::fprintf(stderr, "%s\n", missingDisplayMessage(QStringLiteral("zentavo")).toLocal8Bit().constData());
        status = 1;
        return true;
    }
    return false;
}
