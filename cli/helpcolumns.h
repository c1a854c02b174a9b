#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QVector>

// One entry of a command's help: an option as QCommandLineParser names it ("-h, --help",
// "--url <前缀>") or a positional argument, and its whole description.
struct HelpEntry
{
    QString names;
    QString description;
};

HelpEntry helpEntry(const QCommandLineOption &option);
QVector<HelpEntry> helpEntries(const QList<QCommandLineOption> &options);

// QCommandLineParser::helpText() lays the options out by characters; a Chinese character takes
// two terminal columns, so Chinese descriptions would start in different columns and run past 80.
// This lays the entries of `qtHelp` out again by terminal columns, as Qt does (names padded to the
// widest, descriptions wrapped within 79 columns), taking the descriptions of `entries` whole and
// Qt's own (its --help, --help-all and --version) from its text. A text without wide characters is
// returned as Qt laid it out.
QString helpInColumns(const QString &qtHelp, const QVector<HelpEntry> &entries);
