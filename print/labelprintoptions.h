#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

// How the labels of a batch are put on paper: their size in millimetres, and a roll (one label
// per page of exactly the label's size) or sheets of A4 or Letter with rows and columns of labels,
// placed from the top left corner by margins and gaps as label-sheet makers state them.
struct LabelPrintOptions
{
    enum class Media { Roll, A4, Letter };
    Media media = Media::Roll;
    // Width x height of one label; empty: the label picture's pixel size at 300 dots per inch
    // (framed 53.4 x 34.0 mm, borderless 25.5 x 29.7 mm), one printer dot per picture pixel.
    QSizeF labelSizeMm;
    // Labels across and down a sheet; 0: as many as fit between equal margins.
    int columns = 0;
    int rows = 0;
    // Sheet only: from the sheet's top and left edge to the first label.
    double marginTopMm = 10.0;
    double marginLeftMm = 10.0;
    // Sheet only: white space between two columns and between two rows; negative: the symbol's
    // quiet zone (4 modules), the least that keeps a neighbour out of a reader's way.
    double gapAcrossMm = -1.0;
    double gapDownMm = -1.0;
};

// The largest edge of a label, a roll's page or a sheet's margin and gap, in millimetres: paper
// larger than this is no label sheet and no roll.
constexpr double kLargestLabelMm = 2000.0;

// The label picture's pixel size at 300 dots per inch.
QSizeF defaultLabelSizeMm(bool borderless);

// Sets one option from the command line, named without its dashes:
//   label-size WxH   (mm, e.g. 53.4x34)
//   sheet A4|Letter  (without it: a roll)
//   rows N, columns N
//   margins MM or TOP,LEFT
//   gap MM or ACROSS,DOWN
// Returns why the value is refused, in plain words naming it, or an empty string.
QString setLabelPrintOption(LabelPrintOptions &options, const QString &name, const QString &value);

// The names setLabelPrintOption takes.
QStringList labelPrintOptionNames();

// One line per option, for a command line's help.
QString labelPrintOptionsHelp();
