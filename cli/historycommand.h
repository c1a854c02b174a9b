#pragma once

#include <QString>
#include <QStringList>

// zentavo-batch history [OPTIONS]: the recorded batches, newest first, as a table or CSV.
// `arguments` starts with the program's name, without the command word.
int historyCommand(const QStringList &arguments);

// The first argument that history's options leave over (not an option nor an option's value),
// or an empty string; what the command line asks to tell a command word from a value.
QString historyFirstPositional(const QStringList &arguments);
