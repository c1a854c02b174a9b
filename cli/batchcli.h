#pragma once

#include <QStringList>

// zentavo-batch's command line: `zentavo-batch [COMMAND] OPTIONS`, where the first word names
// the command and `run` (one batch) is taken when it is left out. Gives the exit status.
int batchCommandLine(const QStringList &arguments);

// The exit statuses and what they mean, as --help shows them.
QString exitStatusHelp();
