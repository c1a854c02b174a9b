#pragma once

#include "generation/batchsettings.h"

#include <QString>

// The symbols of a batch found the slow way: every code text of the batch encoded one by one,
// at the batch's error-correction level, for checking the batch's own checks against.

struct WidestCode
{
    int width = 0;     // modules per side; 0: some code text fits no symbol
    QString code;      // the first code text of the batch with that symbol (or with none)
    int narrowest = 0; // the narrowest symbol of the batch's code texts, 0 when none fits
};

WidestCode widestOfEveryCode(const BatchSettings &settings);

// The longest prefix cut from the end of settings.urlPrefix with which no code text of the batch
// needs a symbol wider than `modules` (and every one fits); -1 when not even the empty prefix
// does. Halves the lengths, so it takes it that a longer prefix never needs a narrower symbol.
int longestPrefixWithin(BatchSettings settings, int modules);
