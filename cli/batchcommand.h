#pragma once

#include "generation/batchsettings.h"
#include "labels/labeloptions.h"
#include "print/labelprintoptions.h"

#include <QString>
#include <QStringList>

// The exit statuses of zentavo-batch, as its --help and man page list them.
enum ExitStatus {
    ExitDone = 0,        // every label written and read back, the list and manifest written
    ExitStopped = 1,     // the batch stopped at a picture, or the list or manifest could not be written
    ExitBadOptions = 2,  // the command line is wrong: nothing was done
    ExitRefused = 3,     // the batch was refused before anything was written
    ExitInterrupted = 4, // SIGINT or SIGTERM stopped the batch after the label in hand
    ExitIssued = 5,      // the numbers were issued already (the record says by whom): nothing was written
    ExitRegistry = 6     // the record of issued numbers could not be reached or did not take the batch
};

// One batch as the command line gives it: the form's fields and switches, and where its files go.
struct BatchCommand
{
    BatchSettings settings;
    LabelOptions options;
    QString company;      // the company name on the framed label
    QString numberFont;   // QFont string or family for both number labels; empty: their own fonts
    bool autoSize = true; // 编号大小自适应
    QString outDir;       // under which 二维码/<number>/ is made
    QString listPath;     // empty: no list; "-": standard output
    QString manifestPath; // empty: no manifest
    bool quiet = false;
    bool replacePictures = false; // --replace: an earlier batch's pictures at this batch's paths
    // The record of issued numbers: its connection setting (empty: ZENTAVO_REGISTRY, the settings
    // file or the default SQLite file), or none at all.
    QString registry;
    bool noRegistry = false;
    // --offline: when the record cannot be reached, the batch goes into this station's journal
    // and is entered into the record later (at the next batch, or zentavo-batch sync).
    bool offline = false;
    // --start next: the first free start of the family, from the form's start value on.
    bool startNext = false;
    // --reissue: write numbers that were issued already, for this reason.
    QString reissueReason;
    // --station: the station's name in the record (empty: the settings file's station key,
    // else the host name).
    QString station;
    // The labels for the printer, made once the batch is complete: a PDF file, a printer, and
    // their size and placement.
    QString pdfPath;
    QString printer;
    LabelPrintOptions print;
};

// What the run command's arguments ask for.
struct ParsedRun
{
    enum What { Run, Help, Version, Error } what = Run;
    BatchCommand command;
    QString error;    // for Error: what is wrong, naming the option
    QString stray;    // for Error: the first argument that is no option, where that is what is wrong
    QString helpText; // for Help
};

// Parses the run command's options; `arguments` starts with the program's name, without the
// command word. The defaults are the form's start values.
ParsedRun parseRunOptions(const QStringList &arguments);

// The first URL preset of the form's domain box: the default --url.
QString defaultUrlPrefix();
