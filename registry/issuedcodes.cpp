/*
 * Stores the blocks of codes that batches issued and finds the recorded blocks near given ones. A
 * block is a box of h, k and p ranges inside a frame; frames have rows of their own, made when a
 * block is stored and merely looked up when reading. A search lets the database match boxes within
 * the same frame, then reads blocks of other frames of the same shape and compares them in memory
 * if asked to. No function here opens a transaction, so a caller that needs several calls to hold
 * together must bring one. Failures return false with the reason in *error, and results are added
 * to what the output already holds.
 */
#include "registry/issuedcodes.h"

#include "registry/registryconnection.h"
#include "generation/uitext.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The frame's row id, made when `create` and it has none yet; 0 when it has none.
bool frameId(RegistryConnection &connection, const CodeFrame &frame, bool create, qint64 *id, QString *error)
{
    const QString key = frame.key();
    QSqlQuery q(connection.database());
    if (create) {
        // shape() is a method of the block, so one with a default box is made to ask it. The
        // stored text is later compared with the shape() of blocks with real boxes, so it must not
        // depend on the box.
        CodeBlock shaped;
        shaped.frame = frame;
        // DO NOTHING lets the insert succeed when the frame already has a row, whether from an
        // earlier batch or from another station.
        q.prepare(QStringLiteral(
            "INSERT INTO code_frames (frame_key, shape) VALUES (?, ?) ON CONFLICT (frame_key) DO NOTHING"));
        q.addBindValue(key);
        q.addBindValue(shaped.shape());
        if (!q.exec()) {
            *error = sqlReason(q.lastError());
            return false;
        }
    }
    // The id is read back by key rather than taken from the insert, which makes no row when the
    // frame is already there.
    q.prepare(QStringLiteral("SELECT id FROM code_frames WHERE frame_key = ?"));
    q.addBindValue(key);
    if (!q.exec()) {
        *error = sqlReason(q.lastError());
        return false;
    }
    *id = q.next() ? q.value(0).toLongLong() : 0;
    return true;
}

// The frames of the shape other than `except`, by id.
bool framesOfShape(RegistryConnection &connection, const QString &shape, qint64 except, QHash<qint64, CodeFrame> *out,
                   QString *error)
{
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    // `except` is 0 when the asked frame has no row; the condition then leaves out no frame, as 0
    // stands for "no id" here.
    q.prepare(QStringLiteral("SELECT id, frame_key FROM code_frames WHERE shape = ? AND id <> ?"));
    q.addBindValue(shape);
    q.addBindValue(except);
    if (!q.exec()) {
        *error = sqlReason(q.lastError());
        return false;
    }
    while (q.next()) {
        CodeFrame frame;
        if (CodeFrame::fromKey(q.value(1).toString(), &frame))
            out->insert(q.value(0).toLongLong(), frame);
    }
    return true;
}

// blockFrom() reads these columns by position, so the two change together. Queries must name
// code_blocks `b`, and further columns go after these, from index 8 on.
const char kBlockColumns[] = "b.batch_id, b.h_first, b.h_last, b.k_first, b.k_last, b.p_first, b.p_last, b.overlapping";

// The query must stand on a row. The frame comes from the caller, because the row's shared columns
// do not hold it.
StoredBlock blockFrom(const QSqlQuery &q, const CodeFrame &frame)
{
    StoredBlock s;
    s.batchId = q.value(0).toLongLong();
    s.block.frame = frame;
    s.block.box = {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toInt(),
                   q.value(4).toInt(),      q.value(5).toInt(),      q.value(6).toInt()};
    s.overlapping = q.value(7).toInt() != 0;
    return s;
}

// The blocks of frame `id` whose boxes overlap `box`: through the GiST index on PostgreSQL, the
// R*Tree on SQLite (whose single-precision boxes are a little wider than the numbers; the
// numbers themselves decide).
bool readOverlappingBoxes(RegistryConnection &connection, qint64 id, const CodeFrame &frame, const CodeBox &box,
                          QVector<StoredBlock> *out, QString *error)
{
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    // Two closed ranges overlap when each begins no later than the other ends. Recorded h 10..19
    // meets asked 15..30, since 10 <= 30 and 19 >= 15; recorded 10..14 does not, since 14 < 15.
    const QString exact =
        QStringLiteral("b.frame_id = ? AND b.h_first <= ? AND b.h_last >= ? AND b.k_first <= ? AND b.k_last >= ?"
                       " AND b.p_first <= ? AND b.p_last >= ?");
    if (connection.isPostgres()) {
        // '[]' makes both ends inclusive, as the boxes are. PostgreSQL uses an index on
        // expressions only where the query has the same expressions, so the ranges must keep the
        // form that the index has.
        q.prepare(QStringLiteral("SELECT %1 FROM code_blocks b WHERE b.frame_id = ?"
                                 " AND int8range(b.h_first, b.h_last, '[]') && int8range(?, ?, '[]')"
                                 " AND int4range(b.k_first, b.k_last, '[]') && int4range(?, ?, '[]')"
                                 " AND int4range(b.p_first, b.p_last, '[]') && int4range(?, ?, '[]')")
                      .arg(QLatin1String(kBlockColumns)));
        q.addBindValue(id);
        q.addBindValue(box.h0);
        q.addBindValue(box.h1);
        q.addBindValue(box.k0);
        q.addBindValue(box.k1);
        q.addBindValue(box.p0);
        q.addBindValue(box.p1);
    } else {
        q.prepare(
            QStringLiteral("SELECT %1 FROM code_boxes x JOIN code_blocks b ON b.id = x.id"
                           " WHERE x.f0 <= ? AND x.f1 >= ? AND x.h0 <= ? AND x.h1 >= ? AND x.k0 <= ? AND x.k1 >= ?"
                           " AND x.p0 <= ? AND x.p1 >= ? AND %2")
                .arg(QLatin1String(kBlockColumns), exact));
        // The asked end is bound before the asked start, because the conditions test the recorded
        // start first. Placeholders are positional, so the box is bound twice: 2 + 6 values for
        // the R*Tree, then 1 + 6 for the exact test.
        const auto bindBox = [&q, &box] {
            q.addBindValue(box.h1);
            q.addBindValue(box.h0);
            q.addBindValue(box.k1);
            q.addBindValue(box.k0);
            q.addBindValue(box.p1);
            q.addBindValue(box.p0);
        };
        q.addBindValue(id); // the R*Tree's frame range
        q.addBindValue(id);
        bindBox();
        q.addBindValue(id); // the numbers themselves
        bindBox();
    }
    if (!q.exec()) {
        *error = sqlReason(q.lastError());
        return false;
    }
    while (q.next())
        out->append(blockFrom(q, frame));
    return true;
}

// Takes no box: the numbers of one frame's boxes are not matched against another's in SQL, so the
// caller gets the frame's blocks whole and compares the codes itself.
bool readBlocksOfFrame(RegistryConnection &connection, qint64 id, const CodeFrame &frame, QVector<StoredBlock> *out,
                       QString *error)
{
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM code_blocks b WHERE b.frame_id = ?").arg(QLatin1String(kBlockColumns)));
    q.addBindValue(id);
    if (!q.exec()) {
        *error = sqlReason(q.lastError());
        return false;
    }
    while (q.next())
        out->append(blockFrom(q, frame));
    return true;
}

} // namespace

QVector<CodeBlock> codeBlocksOf(const QVector<BatchBlock> &blocks)
{
    QVector<CodeBlock> out;
    out.reserve(blocks.size());
    for (const BatchBlock &b : blocks)
        out.append(b.block);
    return out;
}

// The rows go under the batchId argument; the batchId inside a StoredBlock is not looked at, so
// pieces fresh from a split need not set it. A failure part way leaves the earlier rows in place
// for the caller to roll back.
bool storeBlocks(RegistryConnection &connection, qint64 batchId, const QVector<StoredBlock> &blocks, QString *error)
{
    QHash<QString, qint64> frames;
    QSqlQuery q(connection.database());
    // The SQLite search joins through code_boxes, which is not written here; a block without its
    // row there would not be found by readOverlappingBoxes().
    q.prepare(QStringLiteral("INSERT INTO code_blocks (batch_id, frame_id, h_first, h_last, k_first, k_last, p_first,"
                             " p_last, overlapping) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const StoredBlock &b : blocks) {
        // An empty box holds no codes. Skipping it this early also avoids making a frame row for
        // it.
        if (b.block.box.isEmpty())
            continue;
        const QString key = b.block.frame.key();
        // value() gives 0 for a key not met yet, so a frame is looked up once per call however
        // many blocks share it.
        qint64 id = frames.value(key);
        if (id == 0) {
            if (!frameId(connection, b.block.frame, true, &id, error))
                return false;
            frames.insert(key, id);
        }
        q.addBindValue(batchId);
        q.addBindValue(id);
        q.addBindValue(b.block.box.h0);
        q.addBindValue(b.block.box.h1);
        q.addBindValue(b.block.box.k0);
        q.addBindValue(b.block.box.k1);
        q.addBindValue(b.block.box.p0);
        q.addBindValue(b.block.box.p1);
        q.addBindValue(b.overlapping ? 1 : 0);
        // The prepared insert is run again for the next block, its values bound anew from the
        // first placeholder. On failure the database's code goes in front in brackets, as in
        // "[23P01] ..." for PostgreSQL's exclusion violation.
        if (!q.exec()) {
            *error = sqlReason(q.lastError());
            // The caller tells a lost race by the database's code.
            if (!q.lastError().nativeErrorCode().isEmpty())
                *error = QStringLiteral("[%1] %2").arg(q.lastError().nativeErrorCode(), *error);
            return false;
        }
    }
    return true;
}

// Frame rows stay, since blocks of other batches may refer to them. A batch without blocks is not
// an error.
bool deleteBlocks(RegistryConnection &connection, qint64 batchId, QString *error)
{
    QSqlQuery q(connection.database());
    q.prepare(QStringLiteral("DELETE FROM code_blocks WHERE batch_id = ?"));
    q.addBindValue(batchId);
    if (!q.exec()) {
        *error = sqlReason(q.lastError());
        return false;
    }
    return true;
}

bool readBlocksOf(RegistryConnection &connection, qint64 batchId, QVector<StoredBlock> *out, QString *error)
{
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1, f.frame_key FROM code_blocks b JOIN code_frames f ON f.id = b.frame_id"
                             " WHERE b.batch_id = ? ORDER BY b.id")
                  .arg(QLatin1String(kBlockColumns)));
    q.addBindValue(batchId);
    if (!q.exec()) {
        *error = sqlReason(q.lastError());
        return false;
    }
    while (q.next()) {
        CodeFrame frame;
        // An unreadable frame fails the whole read; leaving the block out would make the batch
        // look as if it had issued fewer codes.
        if (!CodeFrame::fromKey(q.value(8).toString(), &frame)) {
            *error = UiText::tr("批次记录 %1 有一个读不出的代码框架（%2）").arg(batchId).arg(q.value(8).toString());
            return false;
        }
        out->append(blockFrom(q, frame));
    }
    return true;
}

// `exact` bears on blocks of other frames alone: when false, they come back for having the same
// shape, and the caller must test whether their codes meet, as searchFreeStart() does. Blocks of
// the same frame are matched by box either way. A recorded block that meets two of the asked
// blocks can come back twice.
bool readBlocksNear(RegistryConnection &connection, const QVector<CodeBlock> &blocks, bool otherFrames, bool exact,
                    QVector<StoredBlock> *out, QString *error)
{
    QHash<QString, qint64> frameIds;
    QSet<qint64> ownFrames;
    for (const CodeBlock &block : blocks) {
        const QString key = block.frame.key();
        if (frameIds.contains(key))
            continue;
        // Looked up without creating, so a search leaves no frame rows behind. An id of 0 is
        // remembered too, which saves asking again.
        qint64 id = 0;
        if (!frameId(connection, block.frame, false, &id, error))
            return false;
        frameIds.insert(key, id);
        ownFrames.insert(id);
    }
    QSet<QString> shapesRead;
    QSet<qint64> otherFramesRead = ownFrames;
    for (const CodeBlock &block : blocks) {
        const qint64 id = frameIds.value(block.frame.key());
        // Without a frame row no block of this frame is recorded, so there is nothing to match;
        // the search by shape below still runs.
        if (id != 0 && !readOverlappingBoxes(connection, id, block.frame, block.box, out, error))
            return false;
        if (!otherFrames)
            continue;
        // Frames of the same shape: their blocks are few (a tower batch next to a hexadecimal one
        // without a separator, prefixes that differ in a hex digit) and compared one by one.
        const QString shape = block.shape();
        if (!shapesRead.contains(shape)) {
            shapesRead.insert(shape);
            QHash<qint64, CodeFrame> frames;
            if (!framesOfShape(connection, shape, id, &frames, error))
                return false;
            for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
                if (otherFramesRead.contains(it.key()))
                    continue;
                otherFramesRead.insert(it.key());
                QVector<StoredBlock> candidates;
                if (!readBlocksOfFrame(connection, it.key(), it.value(), &candidates, error))
                    return false;
                for (const StoredBlock &c : qAsConst(candidates)) {
                    // Without `exact` the loop never starts. With it, the candidate is tested
                    // against all the asked blocks, not just the current one, because this shape
                    // is not read again for later blocks.
                    bool keep = !exact;
                    for (int i = 0; i < blocks.size() && !keep; ++i)
                        keep = codesMeet(blocks.at(i), c.block);
                    if (keep)
                        out->append(c);
                }
            }
        }
    }
    return true;
}

// Asks for other frames and for the exact test, so an id means that codes really meet. The set
// absorbs blocks found twice and batches with several blocks, and the `overlapping` mark plays no
// part.
bool readBatchesMeeting(RegistryConnection &connection, const QVector<CodeBlock> &blocks, QSet<qint64> *ids,
                        QString *error)
{
    QVector<StoredBlock> near;
    if (!readBlocksNear(connection, blocks, true, true, &near, error))
        return false;
    for (const StoredBlock &b : qAsConst(near))
        ids->insert(b.batchId);
    return true;
}
