/*
 * Maps the error-correction levels to letters and percentages, and a letter back to its level. The
 * reverse lookup walks the level list and compares with the letter function, so a new level has to
 * enter the list and both switches.
 */
#include "generation/errorcorrection.h"

const QVector<ErrorCorrection> &errorCorrectionLevels()
{
    static const QVector<ErrorCorrection> levels{ErrorCorrection::L, ErrorCorrection::M, ErrorCorrection::Q,
                                                 ErrorCorrection::H};
    return levels;
}

QString errorCorrectionLetter(ErrorCorrection level)
{
    switch (level) {
    case ErrorCorrection::L:
        return QStringLiteral("L");
    case ErrorCorrection::M:
        return QStringLiteral("M");
    case ErrorCorrection::Q:
        return QStringLiteral("Q");
    case ErrorCorrection::H:
        return QStringLiteral("H");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

bool errorCorrectionFromLetter(const QString &letter, ErrorCorrection *level)
{
    for (ErrorCorrection candidate : errorCorrectionLevels()) {
        // Whole strings are compared: "q" finds Q, while "LM" or an empty string finds nothing.
        if (letter.compare(errorCorrectionLetter(candidate), Qt::CaseInsensitive) == 0) {
            *level = candidate;
            return true;
        }
    }
    return false;
}

int errorCorrectionPercent(ErrorCorrection level)
{
    switch (level) {
    case ErrorCorrection::L:
        return 7;
    case ErrorCorrection::M:
        return 15;
    case ErrorCorrection::Q:
        return 25;
    case ErrorCorrection::H:
        return 30;
    }
    return 0;
}
