#pragma once

#include <QString>
#include <QVector>

// The error-correction level of a batch's QR symbols: how much of a symbol may be lost (dirt, a
// scratch, a faded print) and still be read, bought with a larger symbol for the same text. The
// code text is the same at every level, so a reader cannot tell which level a label has.
enum class ErrorCorrection {
    L, // about 7 % of the symbol recovers: the smallest symbols, what the labels have always used
    M, // about 15 %
    Q, // about 25 %
    H  // about 30 %
};

// The four levels from the smallest symbols to the sturdiest.
const QVector<ErrorCorrection> &errorCorrectionLevels();

// "L", "M", "Q" or "H": the letter QR codes name the level by, in the record, the manifest and on
// the command line.
QString errorCorrectionLetter(ErrorCorrection level);
// The level named by one letter, either case; false (and `level` untouched) for anything else.
bool errorCorrectionFromLetter(const QString &letter, ErrorCorrection *level);

// The share of the symbol's codewords the level restores, in whole percent: 7, 15, 25 or 30.
int errorCorrectionPercent(ErrorCorrection level);
