#pragma once

#include <QString>

class RegistryConnection;

// The layout of the registry's tables this program creates and understands.
constexpr int kRegistrySchemaVersion = 3;

// Creates the tables on first use and brings older ones to kRegistrySchemaVersion, in one
// transaction that two stations opening a new registry at once cannot both run. Returns false
// with *error set, naming the registry, when it cannot; a registry of a newer layout is refused.
// *versionBefore, when given, gets the layout version found (0: no tables yet). A station's
// SQLite file is brought up on first use; a PostgreSQL registry only by `registry init`.
bool bringRegistrySchemaUp(RegistryConnection &connection, QString *error, int *versionBefore = nullptr);

// Whether the tables are there at kRegistrySchemaVersion, without changing anything: what a
// station checks on a PostgreSQL registry, whose tables it does not own. False with *error
// saying what its administrator runs when they are missing or older.
bool checkRegistrySchema(RegistryConnection &connection, QString *error);
