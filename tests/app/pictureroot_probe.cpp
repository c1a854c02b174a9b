// Prints the picture root that choosePictureRoot() picks among the folders on the command line,
// whether it is a fallback, and the refusal: run by the tests as an ordinary user, for whom
// permission bits are real.

#include "labels/pictureroot.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const PictureRootChoice choice = choosePictureRoot(app.arguments().mid(1));
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    out << "root=" << choice.root << '\n'
        << "fallback=" << (choice.fallback ? "yes" : "no") << '\n'
        << "message=" << choice.message << '\n';
    return 0;
}
