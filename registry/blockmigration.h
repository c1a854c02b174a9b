#pragma once

#include "registry/issuedcodes.h"

#include <QString>
#include <QVector>

class RegistryConnection;

// The blocks of `blocks` split against the blocks issued before them (`issued`, of any frames):
// the parts that meet a block of the same frame come back `overlapping`, the rest not. What meets
// a block of another frame stays with the rest: the exclusion constraint compares one frame only.
QVector<StoredBlock> splitAgainstIssued(const QVector<CodeBlock> &blocks, const QVector<StoredBlock> &issued);

// Gives every record of a registry made before code blocks existed the blocks of the codes its
// devices carry, in the order the records were made; whatever a record shares with an earlier
// one (a re-issue, or the codes that tower numbers of other lengths had in common) is its
// overlapping part. Runs inside the schema's transaction. Returns false with *error set.
bool migrateRecordsToBlocks(RegistryConnection &connection, QString *error);
