// Reservation speed with a full registry: 100,000 recorded batches of one family (the worst
// case: every look-up walks the same family), ten devices each with ten free numbers after
// each. Times reserve() into random gaps, reserve() refused by an overlap, check() and
// nextFreeStart(), on SQLite and on PostgreSQL over its Unix socket, and prints the medians.
//
// Usage: zentavo_registry_bench [RECORDS [ROUNDS]]   (defaults 100000 and 200)
#include "tests/support/pgserver.h"
#include "registry/batchregistry.h"
#include "registry/registryinit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Shared by all the code below. It buffers, so text appears when benchEngine flushes it or when
// the stream is destroyed at exit.
QTextStream out(stdout);

// The one family that the fill and the timed calls share: its key() goes into the family column,
// so the look-ups meet the filled records. The INSERT in fill() repeats the scheme, id byte and
// separator as literals ('hex-ports', 5, '-'), so a change here has to be made there too.
BatchFamily benchFamily()
{
    BatchFamily f;
    f.scheme = CodeFamily::HexPorts;
    f.urlPrefix = QStringLiteral("http://bench.example/q?c=");
    f.idByte = 5;
    f.separator = QStringLiteral("-");
    return f;
}

// Half of each stride is taken and half is free: record 3 holds 60..69 and leaves 70..79. The
// offsets used in benchEngine (+5, +12) rely on this split.
constexpr qint64 kStride = 20; // record i holds devices i*20 .. i*20+9

// Fills the registry's table in one statement: going through reserve() 100,000 times would
// time the fill, not the reservations that follow it.
bool fill(const QString &setting, int records, QString *error)
{
    // Takes the same setting string as BatchRegistry::open, so both reach the same database. The
    // tables must exist already, because only rows are inserted here.
    const RegistryLocationParse parsed = parseRegistryLocation(setting);
    const bool pg = parsed.location.engine == RegistryLocation::Engine::Postgres;
    bool ok = true;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        if (pg) {
            db.setHostName(parsed.location.host);
            db.setUserName(parsed.location.user);
            db.setDatabaseName(parsed.location.database);
        } else {
            db.setDatabaseName(parsed.location.sqlitePath);
        }
        // From here on ok carries the first failure forward: each later prepare and exec stands
        // behind it and is skipped once it is false.
        ok = db.open();
        // Both forms yield a table n with one column i running from 0 to the bound value
        // inclusive, so the same INSERT serves either engine. SQLite gets a recursive query
        // because generate_series is not part of its core SQL.
        const QString series = pg
            ? QStringLiteral("generate_series(0, ?) AS n(i)")
            : QStringLiteral(
                "(WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < ?) SELECT i FROM s) AS n");
        {
            // The query has a block of its own inside the connection's block, so it is destroyed
            // before db.close() and before the connection is removed.
            QSqlQuery q(db);
            // Inserts one row per value of i. With a stride of 20, i = 3 gives first_device 60 and
            // last_device 69; the single arg(kStride) fills both places marked %1.
            ok = ok
                && q.prepare(
                    QStringLiteral(
                        "INSERT INTO batches (family, scheme, url_prefix, id_byte, code_separator, vendor_code,"
                        " first_device, last_device, port_count, station, os_user, started_at, ended_at, outcome,"
                        " output_folder, reissue) SELECT ?, 'hex-ports', ?, 5, '-', '', i * %1, i * %1 + 9, 10,"
                        " 'bench', 'bench', '2026-01-01T00:00:00.000Z', '2026-01-01T00:01:00.000Z', 'done',"
                        " '/tmp/bench', 0 FROM %2")
                        .arg(kStride)
                        .arg(series));
            // Values bind by position: family, url_prefix, then the upper bound, whose placeholder
            // sits inside the series text at the end of the statement. The bound is records - 1
            // because the series starts at 0: 100000 records run from 0 to 99999.
            q.addBindValue(benchFamily().key());
            q.addBindValue(benchFamily().urlPrefix);
            q.addBindValue(records - 1);
            ok = ok && q.exec();
            // And the code blocks of each record, as reserve() stores them: one frame, the port
            // codes 00..09 and the device's ff of each record's devices.
            const QVector<BatchBlock> blocks = batchBlocks(benchFamily().codes(10), 0, 9);
            for (int i = 0; ok && i < blocks.size(); ++i) {
                const CodeBlock &b = blocks.at(i).block;
                // Blocks may share a frame, and a frame already stored is left as it is. That is
                // why the next statement finds the frame's id by its key and not by the last
                // inserted id.
                ok = q.prepare(QStringLiteral(
                    "INSERT INTO code_frames (frame_key, shape) VALUES (?, ?) ON CONFLICT (frame_key) DO NOTHING"));
                q.addBindValue(b.frame.key());
                q.addBindValue(b.shape());
                ok = ok && q.exec();
                // One execution adds this block for every row of batches. Only h_first and h_last
                // come from the row; the k and p ranges are those computed for devices 0..9 and
                // are repeated for all records.
                ok = ok
                    && q.prepare(QStringLiteral(
                        "INSERT INTO code_blocks (batch_id, frame_id, h_first, h_last, k_first, k_last, p_first, "
                        "p_last)"
                        " SELECT b.id, f.id, b.first_device, b.last_device, ?, ?, ?, ? FROM batches b, code_frames f"
                        " WHERE f.frame_key = ?"));
                q.addBindValue(b.box.k0);
                q.addBindValue(b.box.k1);
                q.addBindValue(b.box.p0);
                q.addBindValue(b.box.p1);
                q.addBindValue(b.frame.key());
                ok = ok && q.exec();
            }
            // A failed open is reported by the connection and a failed statement by the query, so
            // both texts are joined.
            if (!ok)
                *error = q.lastError().text() + db.lastError().text();
            // After a load like this autovacuum gathers the table's statistics within a minute or
            // so; the planner's choice of index depends on them, so the timing starts after them.
            if (ok && pg
                && !(q.exec(QStringLiteral("ANALYZE batches")) && q.exec(QStringLiteral("ANALYZE code_blocks")))) {
                ok = false;
                *error = q.lastError().text();
            }
        }
        db.close();
    }
    // Has to come after the block above: Qt expects no QSqlDatabase or QSqlQuery to be using a
    // connection when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

// Sorts its own copy, so the caller's order stays. An even count averages the middle two: 1, 2, 3,
// 10 gives 2.5. The list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Times each step by itself and gives the median in milliseconds, with the slowest in *worst. The
// first step that returns false ends the series with -1, which no real time can equal, and leaves
// *worst untouched. rounds must be at least 1.
double timeEach(int rounds, const std::function<bool(int)> &step, double *worst)
{
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        if (!step(i))
            return -1;
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    *worst = *std::max_element(ms.begin(), ms.end());
    return median(ms);
}

bool benchEngine(const QString &name, const QString &setting, int records, int rounds)
{
    {
        // Opened only so that the tables are there for fill(): the SQLite file is new, and nothing
        // else sets it up. The block destroys this registry before the fill writes through its own
        // connection.
        BatchRegistry create;
        if (!create.open(setting)) {
            out << name << ": " << create.error() << '\n';
            return false;
        }
    }
    QString error;
    QElapsedTimer fillTimer;
    fillTimer.start();
    if (!fill(setting, records, &error)) {
        out << name << ": the fill failed: " << error << '\n';
        return false;
    }
    const qint64 fillMs = fillTimer.elapsed();

    BatchRegistry registry;
    if (!registry.open(setting)) {
        out << name << ": " << registry.error() << '\n';
        return false;
    }
    // Distinct random gaps, so that no reservation lands where an earlier one did.
    std::vector<qint64> gaps(static_cast<size_t>(records));
    // Holds record indexes, each once. Round i of the reserve timing uses entry i, so there must
    // be at least as many records as rounds; main checks this.
    for (int i = 0; i < records; ++i)
        gaps[size_t(i)] = i;
    std::shuffle(gaps.begin(), gaps.end(), *QRandomGenerator::global());
    // The fixed seed makes the positions drawn below repeat from run to run, unlike the shuffle
    // above, which uses the global generator.
    QRandomGenerator random(20261231);

    const BatchFamily family = benchFamily();
    // Filled by the two reserve steps when the status is not the expected one; the other steps
    // signal failure through their negative time alone.
    QString failure;
    double worst = 0;
    const double reserveMs = timeEach(
        rounds,
        [&](int i) {
            NewBatch b;
            b.family = family;
            // Five devices inside the free half: index 3 gives 72..76, clear of record 3 (60..69)
            // and record 4 (80..89).
            b.firstDevice = gaps[size_t(i)] * kStride + 12;
            b.deviceCount = 5;
            b.portCount = 10;
            b.outputFolder = QStringLiteral("/tmp/bench");
            const Reservation r = registry.reserve(b);
            if (r.status != Reservation::Status::Reserved)
                failure = QStringLiteral("reserve at %1: %2 %3").arg(b.firstDevice).arg(int(r.status)).arg(r.error);
            return r.status == Reservation::Status::Reserved;
        },
        &worst);
    // Copied at once, because the next timeEach call writes to the same variable.
    const double reserveWorst = worst;
    const double refusedMs = timeEach(
        rounds,
        [&](int) {
            NewBatch b;
            b.family = family;
            b.firstDevice = qint64(random.bounded(records)) * kStride + 5; // overlaps one record's end
            b.deviceCount = 10;
            b.portCount = 10;
            const Reservation r = registry.reserve(b);
            // Here the refusal is the success: the range shares five devices with its record
            // (65..74 against 60..69), so any other status stops the timing.
            if (r.status != Reservation::Status::Conflict)
                failure =
                    QStringLiteral("refused reserve at %1: %2 %3").arg(b.firstDevice).arg(int(r.status)).arg(r.error);
            return r.status == Reservation::Status::Conflict;
        },
        &worst);
    const double refusedWorst = worst;
    const auto batchAt = [&](qint64 first, qint64 count) {
        NewBatch b;
        b.family = family;
        b.firstDevice = first;
        b.deviceCount = count;
        b.portCount = 10;
        return b;
    };
    // Thirty devices from a record's start cover that record and the next one, if there is one:
    // from 60 the range is 60..89. Conflicts are therefore expected, and only ok, the success of
    // the call itself, is tested.
    const double checkMs = timeEach(
        rounds, [&](int) { return registry.check(batchAt(qint64(random.bounded(records)) * kStride, 30)).ok; }, &worst);
    const double nextMs = timeEach(
        rounds, [&](int) { return registry.nextFreeStart(batchAt(qint64(random.bounded(records)) * kStride, 10)).ok; },
        &worst);
    // The largest batches the form takes, checked against the full registry: the hexadecimal
    // one of another id byte (the same frame as every record, none of its codes), the tower one.
    NewBatch largestHex = batchAt(0, 16777216);
    // The range 0..16777215 spans the devices of all 100000 default records, which end at 1999989.
    // The differing id byte alone keeps the codes apart, so the step below also demands an empty
    // conflict list.
    largestHex.family.idByte = 6;
    largestHex.portCount = 255;
    // A tenth of the rounds, but at least one: 200 gives 20, and 5 gives 1.
    const double largestHexMs = timeEach(
        qMax(1, rounds / 10),
        [&](int) {
            const RangeCheck c = registry.check(largestHex);
            return c.ok && c.conflicts.isEmpty();
        },
        &worst);
    NewBatch largestTower = batchAt(1, 99999999);
    largestTower.family.scheme = CodeFamily::Tower;
    largestTower.family.vendorCode = QStringLiteral("WKLB");
    largestTower.portCount = 255;
    const double largestTowerMs = timeEach(
        qMax(1, rounds / 10), [&](int) { return registry.check(largestTower).ok; }, &worst);
    // The next free start when no gap between the records is wide enough: the walk goes past
    // every one of them.
    const double walkMs = timeEach(
        3,
        [&](int) {
            const NextFree n = registry.nextFreeStart(batchAt(0, 15));
            return n.ok && n.start == qint64(records - 1) * kStride + 10;
        },
        &worst);
    // All timings have run by now, even after a failed one; a negative value is timeEach's mark of
    // failure.
    if (reserveMs < 0 || refusedMs < 0 || checkMs < 0 || nextMs < 0 || largestHexMs < 0 || largestTowerMs < 0
        || walkMs < 0) {
        out << name << ": a timed call failed: " << failure << '\n';
        return false;
    }
    // The count of calls printed here is that of the first four timings. The two largest batches
    // use a tenth of it and the final walk uses three.
    out << QStringLiteral("%1: %2 records filled in %3 ms; medians of %4 calls (worst in brackets):\n")
               .arg(name)
               .arg(records)
               .arg(fillMs)
               .arg(rounds);
    out << QStringLiteral("  reserve, free range      %1 ms  (%2)\n")
               .arg(reserveMs, 0, 'f', 3)
               .arg(reserveWorst, 0, 'f', 3);
    out << QStringLiteral("  reserve, refused overlap %1 ms  (%2)\n")
               .arg(refusedMs, 0, 'f', 3)
               .arg(refusedWorst, 0, 'f', 3);
    out << QStringLiteral("  check                    %1 ms\n").arg(checkMs, 0, 'f', 3);
    out << QStringLiteral("  next free start          %1 ms\n").arg(nextMs, 0, 'f', 3);
    out << QStringLiteral("  check, 16777216 hex devices x 255 ports   %1 ms\n").arg(largestHexMs, 0, 'f', 3);
    out << QStringLiteral("  check, 99999999 tower devices             %1 ms\n").arg(largestTowerMs, 0, 'f', 3);
    out << QStringLiteral("  next free start past all %1 records %2 ms\n").arg(records).arg(walkMs, 0, 'f', 1);
    out.flush();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int records = args.size() > 1 ? args[1].toInt() : 100000;
    const int rounds = args.size() > 2 ? args[2].toInt() : 200;
    // toInt gives 0 for text that is not a number, so such arguments end here too.
    if (records < rounds || rounds < 1) {
        out << "usage: zentavo_registry_bench [RECORDS [ROUNDS]] with RECORDS >= ROUNDS >= 1\n";
        return 2;
    }

    // Holds the SQLite file and deletes it on destruction, so it has to outlive the first
    // benchEngine call.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        out << "no temporary folder: " << dir.errorString() << '\n';
        return 1;
    }
    // A failure here is only remembered, and PostgreSQL is still measured.
    bool ok = benchEngine(QStringLiteral("SQLite"), dir.filePath(QStringLiteral("registry.sqlite")), records, rounds);

    PgServer server;
    QString error;
    if (!server.start(&error) || !server.createDatabase(QStringLiteral("bench"), &error)) {
        out << "PostgreSQL: " << error << '\n';
        return 1;
    }
    // PostgreSQL needs this step before benchEngine can open the registry; for SQLite, opening
    // alone is enough.
    const RegistryInitResult init = initialiseRegistry(server.setting(QStringLiteral("bench")));
    if (!init.ok) {
        out << "PostgreSQL: " << init.error << '\n';
        return 1;
    }
    // The call stands before && ok so that it runs even when the SQLite part failed; the other
    // order would skip it.
    ok = benchEngine(QStringLiteral("PostgreSQL (Unix socket)"), server.setting(QStringLiteral("bench")), records,
                     rounds)
        && ok;
    return ok ? 0 : 1;
}
