#pragma once

#include "generation/batchcodes.h"

#include <QString>

class RegistryConnection;

struct FreeStart
{
    bool ok = false;    // false: the registry could not be read (see error)
    bool found = false; // false: no start up to the limit leaves every code free
    qint64 start = 0;
    QString error; // the database's reason
};

// The smallest start from `from` on at which `count` devices of `codes`, all at most `limit`,
// issue no code text that a recorded batch issued. Reads the recorded blocks near a window of
// devices at a time and walks them in device order, each step past the last device that meets
// one; on the transaction the caller holds.
FreeStart searchFreeStart(RegistryConnection &connection, const CodeTemplate &codes, qint64 from, qint64 count,
                          qint64 limit);
