#pragma once

#include "generation/batchsettings.h"

#include <QString>

// How big the list of a batch will be, known from its settings before any line is made: every
// device of a batch lists the same number of lines, and a line is longest at the first or the
// last device (its numbers only gain digits along the batch).
struct ListSize
{
    qint64 lines = 0;
    qint64 chars = 0;     // UTF-16 characters, line feeds included (at most: every line as long as the longest)
    qint64 utf8Bytes = 0; // the same as a UTF-8 list file
};

ListSize batchListSize(const BatchSettings &settings);

// What the list box needs in memory for such a list, with a save of it: a block of the list box's
// document per line and two bytes per character, its text's growth, and the save's copy of the
// text and its UTF-8 bytes. Measured on the window's list box (see README, "List box").
qint64 listBoxBytes(const ListSize &size);

// The list box keeps its list and a save of it within this much memory, the window's own included.
constexpr qint64 kListBoxBudgetBytes = qint64(2048) << 20;

// Why the batch must not start because its list is more than the list box holds, in plain words
// with what to do instead; empty when the list fits.
QString listSizeRefusal(const BatchSettings &settings);
