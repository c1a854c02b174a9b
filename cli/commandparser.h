#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The first argument a command's own options leave over from `arguments` (the program's name
// first), or nothing when they do not parse or leave none: how the command line finds which
// word of its arguments is the command (batchcli.cpp), asked of each command with its parser.
inline QString firstPositionalOf(QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.parse(arguments) || parser.positionalArguments().isEmpty())
        return QString();
    return parser.positionalArguments().constFirst();
}
