#pragma once

#include "labels/labelbatch.h"

#include <QString>

// The progress dialog's text: devices and pictures so far and, as the command line's progress line
// has it, the time left at the rate so far (h:mm:ss or m:ss), once a device is done.
QString batchProgressText(const BatchProgress &progress);
