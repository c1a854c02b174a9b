// A station process of its own for the tests: opens the registry given on the command line,
// says "ready", optionally waits for one byte on stdin (so that two of them can be released
// at the same moment), reserves one batch of a fixed family and prints what happened:
//   reserved ID            exit 0
//   conflict F-L F-L ...   exit 3
//   error MESSAGE          exit 2
// Usage: registryreserver SETTING FIRST COUNT [--wait]
#include "registry/batchregistry.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 4) {
        out << "error usage: registryreserver SETTING FIRST COUNT [--wait]\n";
        return 2;
    }
    BatchRegistry registry;
    if (!registry.open(args.at(1))) {
        out << "error " << registry.error() << '\n';
        return 2;
    }
    out << "ready\n";
    out.flush();
    if (args.size() > 4 && args.at(4) == QLatin1String("--wait"))
        std::getchar();

    NewBatch batch;
    batch.family.scheme = CodeFamily::HexPorts;
    batch.family.urlPrefix = QStringLiteral("http://race.example/q?c=");
    batch.family.idByte = 5;
    batch.family.separator = QStringLiteral("-");
    batch.firstDevice = args.at(2).toLongLong();
    batch.deviceCount = args.at(3).toLongLong();
    batch.portCount = 10;
    batch.outputFolder = QStringLiteral("/tmp/out");
    const Reservation r = registry.reserve(batch);
    switch (r.status) {
    case Reservation::Status::Reserved:
        out << "reserved " << r.id << '\n';
        return 0;
    case Reservation::Status::Conflict:
        out << "conflict";
        for (const BatchRecord &c : r.conflicts)
            out << ' ' << c.firstDevice << '-' << c.lastDevice;
        out << '\n';
        return 3;
    case Reservation::Status::Error:
        break;
    }
    out << "error " << r.error << '\n';
    return 2;
}
