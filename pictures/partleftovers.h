#pragma once

#include <QString>

// The hidden temporary files that writeWholeFileThroughTemporaryName (and a replace through a
// nameless file) puts beside a picture are named ".NAME.PID-N.part". A process killed between
// writing one and renaming it leaves it behind for good. Removes those in `folder` whose process
// no longer runs on this machine; the files of running processes (this one included) stay, as
// they may be written right now. Returns how many were removed.
int removeLeftoverParts(const QString &folder);

// Whether the process `pid` runs on this machine.
bool processRuns(qint64 pid);
