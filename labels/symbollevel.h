#pragma once

#include "generation/errorcorrection.h"
#include "qr/qrsymbol.h"

// The symbol code's name for a batch's error-correction level: the batch's settings hold the level
// in the terms of the code texts' layer, which the symbol code stands apart from.
inline QrLevel qrLevelOf(ErrorCorrection level)
{
    switch (level) {
    case ErrorCorrection::L:
        return QrLevel::L;
    case ErrorCorrection::M:
        return QrLevel::M;
    case ErrorCorrection::Q:
        return QrLevel::Q;
    case ErrorCorrection::H:
        return QrLevel::H;
    }
    return QrLevel::L;
}
