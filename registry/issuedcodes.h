#pragma once

#include "generation/batchcodes.h"
#include "generation/codeblock.h"

#include <QSet>
#include <QString>
#include <QVector>

class RegistryConnection;

// The code texts each recorded batch issued, stored as blocks (generation/codeblock.h): a frame,
// kept once in code_frames with its shape, and a box of three number ranges per row of
// code_blocks. Two blocks of one frame meet exactly when their boxes overlap, which the database
// finds through its index (GiST on PostgreSQL, an R*Tree on SQLite) and, on PostgreSQL, refuses
// by an exclusion constraint; blocks of other frames can only meet when their shapes are equal,
// and are compared here, exactly.

// One stored block. A re-issue's part that was issued before it is `overlapping`: the only rows
// the exclusion constraint lets overlap others.
struct StoredBlock
{
    qint64 batchId = 0;
    CodeBlock block;
    bool overlapping = false;
};

// Writes the blocks of a batch. Returns false with *error holding the database's reason.
bool storeBlocks(RegistryConnection &connection, qint64 batchId, const QVector<StoredBlock> &blocks, QString *error);
bool deleteBlocks(RegistryConnection &connection, qint64 batchId, QString *error);
bool readBlocksOf(RegistryConnection &connection, qint64 batchId, QVector<StoredBlock> *out, QString *error);

// The recorded blocks that may meet one of `blocks`: those of the same frames whose boxes overlap
// theirs, and, when `otherFrames`, every block of another frame with the same shape. With `exact`
// the latter are kept only when they really share a code with one of `blocks`.
bool readBlocksNear(RegistryConnection &connection, const QVector<CodeBlock> &blocks, bool otherFrames, bool exact,
                    QVector<StoredBlock> *out, QString *error);

// The ids of the recorded batches that issued one of the code texts of `blocks`.
bool readBatchesMeeting(RegistryConnection &connection, const QVector<CodeBlock> &blocks, QSet<qint64> *ids,
                        QString *error);

// The code blocks of a batch's devices, without how they name devices.
QVector<CodeBlock> codeBlocksOf(const QVector<BatchBlock> &blocks);
