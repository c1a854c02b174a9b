#pragma once

#include "cli/batchcommand.h"

// Runs one batch as the command line gives it and gives the exit status; messages go to
// standard error, the list to its file or standard output. Needs the application object.
int runBatchCommand(const BatchCommand &command);
