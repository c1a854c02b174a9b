#pragma once

#include <QString>

class RegistryConnection;

// The layout of the registry's tables this program creates and understands.
// 2: the role that recorded each batch, and on PostgreSQL the guard that keeps a station to its
// own running batches. 3: each batch's error-correction level. 4: the code texts each batch
// issued, as blocks (code_frames, code_blocks) with their own exclusion constraint in place of the
// one on device ranges; the process that runs a batch, and whether a running record was found
// interrupted (its process gone). 5: the host a batch ran on (the station's name may be set
// apart from it) and the note of a record settled by hand.
constexpr int kRegistrySchemaVersion = 5;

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
