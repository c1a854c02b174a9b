#pragma once

#include <QStringList>

// zentavo-batch registry init|import: the administrator's commands on the record of issued
// numbers. `arguments` starts with the program's name, without the word "registry".
int registryAdminCommand(const QStringList &arguments);

// The first argument that the registry command's options leave over, or an empty string.
QString registryAdminFirstPositional(const QStringList &arguments);
