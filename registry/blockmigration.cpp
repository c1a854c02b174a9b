/*
 * Gives recorded batches their code blocks by replaying the records in id order. A record's device
 * range becomes blocks, each block is cut against those that earlier records issued in the same
 * frame, and the pieces are stored with the shared parts marked overlapping. What has been issued
 * is kept in memory as whole blocks by frame, and a record joins it after its own pieces are
 * stored. The first failure ends the run with false and leaves the rows already written to the
 * caller's transaction.
 */
#include "registry/blockmigration.h"

#include "registry/batchfamily.h"
#include "registry/registryconnection.h"
#include "generation/uitext.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

QVector<StoredBlock> splitAgainstIssued(const QVector<CodeBlock> &blocks, const QVector<StoredBlock> &issued)
{
    QVector<StoredBlock> out;
    for (const CodeBlock &block : blocks) {
        QVector<CodeBox> rest{block.box};
        for (const StoredBlock &old : issued) {
            if (old.block.frame != block.frame)
                continue;
            const CodeBox shared = block.box.intersection(old.block.box);
            if (shared.isEmpty())
                continue;
            StoredBlock piece;
            piece.block = {block.frame, shared};
            piece.overlapping = true;
            out.append(piece);
            QVector<CodeBox> left;
            for (const CodeBox &r : qAsConst(rest))
                left += r.minus(old.block.box);
            rest = left;
        }
        for (const CodeBox &r : qAsConst(rest)) {
            StoredBlock piece;
            piece.block = {block.frame, r};
            out.append(piece);
        }
    }
    return out;
}

namespace {

struct OldRecord
{
    qint64 id = 0;
    CodeTemplate codes;
    qint64 first = 0;
    qint64 last = -1;
};

// The id order is the order of issue that the split relies on. Records with an empty device range
// are filtered out, and one whose scheme name is not recognised is passed over, so neither gets
// blocks.
bool readOldRecords(RegistryConnection &connection, QVector<OldRecord> *out, QString *error)
{
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, scheme, url_prefix, id_byte, code_separator, first_device, last_device,"
                               " port_count FROM batches WHERE last_device >= first_device ORDER BY id"))) {
        *error = sqlReason(q.lastError());
        return false;
    }
    while (q.next()) {
        BatchFamily family;
        if (!BatchFamily::schemeFromName(q.value(1).toString(), &family.scheme))
            continue;
        family.urlPrefix = q.value(2).toString();
        family.idByte = q.value(3).toInt();
        family.separator = q.value(4).toString();
        OldRecord r;
        r.id = q.value(0).toLongLong();
        r.codes = family.codes(q.value(7).toInt());
        r.first = q.value(5).toLongLong();
        r.last = q.value(6).toLongLong();
        out->append(r);
    }
    return true;
}

} // namespace

bool migrateRecordsToBlocks(RegistryConnection &connection, QString *error)
{
    QVector<OldRecord> records;
    if (!readOldRecords(connection, &records, error))
        return false;
    // Every block issued so far, by frame, in the order of the records: a record's blocks are
    // split against the blocks of its frame that earlier records issued. Records of one family
    // rarely share codes, so the blocks of a frame are kept sorted by h and only those whose h
    // range reaches the new block's are compared.
    QHash<QString, QVector<StoredBlock>> issuedByFrame;
    for (const OldRecord &r : qAsConst(records)) {
        const QVector<BatchBlock> blocks = batchBlocks(r.codes, r.first, r.last);
        QVector<StoredBlock> pieces;
        for (const BatchBlock &b : blocks) {
            const QVector<StoredBlock> &issued = issuedByFrame[b.block.frame.key()];
            // Blocks sorted by h_first: those starting after this block's end cannot overlap.
            const auto end = std::upper_bound(issued.cbegin(), issued.cend(), b.block.box.h1,
                                              [](qint64 h, const StoredBlock &s) { return h < s.block.box.h0; });
            // Sorting by h0 says nothing about h1, so the scan starts at the front. For a new
            // block of h 100..199 and old ones 0..40, 50..120 and 200..250, `end` stands at the
            // third and the h1 test drops the first.
            QVector<StoredBlock> near;
            for (auto it = issued.cbegin(); it != end; ++it) {
                if (it->block.box.h1 >= b.block.box.h0)
                    near.append(*it);
            }
            pieces += splitAgainstIssued({b.block}, near);
        }
        if (!storeBlocks(connection, r.id, pieces, error)) {
            *error = UiText::tr("无法保存批次记录 %1 的代码（%2）").arg(r.id).arg(*error);
            return false;
        }
        for (const BatchBlock &b : blocks) {
            QVector<StoredBlock> &issued = issuedByFrame[b.block.frame.key()];
            StoredBlock s;
            s.batchId = r.id;
            s.block = b.block;
            // Inserting at the sorted place keeps the order by h0 that the search for `end` needs.
            const auto at = std::upper_bound(issued.begin(), issued.end(), s.block.box.h0,
                                             [](qint64 h, const StoredBlock &x) { return h < x.block.box.h0; });
            issued.insert(at, s);
        }
    }
    return true;
}
