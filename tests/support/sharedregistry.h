#pragma once

#include <QString>

class PgServer;

// A database `name` on the test's running `server`, set up as its administrator sets up a shared
// record before any station uses it (registry init); false with *error saying why it is not.
// The stations reach it through server.setting(name).
bool createSharedRegistry(PgServer &server, const QString &name, QString *error);
