#pragma once

#include <QString>
#include <QStringList>

// zentavo-batch close ID (--last-device N | --reason TEXT): settles by hand a record that its
// batch left running (killed, or its machine down): with the last device found written, the
// devices after it are given back; with only a reason, all of them stay issued. `arguments`
// starts with the program's name, without the command word.
int closeCommand(const QStringList &arguments);

// The first argument that close's options leave over, for telling its command word from a value.
QString closeFirstPositional(const QStringList &arguments);
