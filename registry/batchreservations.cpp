/*
 * Records batches in the registry and closes them again, keeping each batch's code blocks in step
 * with its record. A reservation is refused outright when its input is impossible; otherwise it is
 * tried in one transaction that locks, optionally finds a free start, looks for conflicts, inserts
 * the running record, stores its blocks and commits. Transient database failures repeat the whole
 * transaction. Finishing takes the same lock, frees the codes of devices not written and then
 * updates the record. Helpers such as shrinkBlocks() and lockReservations() rely on the
 * transaction their caller began and leave the rollback to it.
 */
#include "registry/batchreservations.h"

#include "registry/batchqueries.h"
#include "registry/blockmigration.h"
#include "registry/freestart.h"
#include "registry/issuedcodes.h"
#include "registry/recordrows.h"
#include "registry/registryconnection.h"
#include "registry/registrylocation.h"
#include "generation/uitext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

// Fills in what the settings determine. Station, user, start time and the re-issue fields are not
// set here and remain for the caller.
NewBatch NewBatch::of(const BatchSettings &settings, const QString &outputFolder)
{
    NewBatch batch;
    batch.family = BatchFamily::of(settings);
    const BatchComposer composer(settings);
    batch.firstDevice = composer.firstDevice();
    // The composer's end is exclusive: first 100 and end 200 give 100 devices. An end before the
    // start gives 0 instead of a negative count.
    batch.deviceCount = qMax(0, composer.endDevice() - composer.firstDevice());
    batch.portCount = settings.portCount;
    // Absolute, whatever folder the program was started in: the record is read on other
    // stations and long after.
    batch.outputFolder = outputFolder.isEmpty() ? outputFolder : QDir::cleanPath(QDir(outputFolder).absolutePath());
    batch.errorCorrection = settings.errorCorrection;
    return batch;
}

QString stationHostName()
{
    return stationNameInUse(QString());
}

QString stationUser()
{
#ifdef Q_OS_UNIX
    // The account of the effective user id comes first, since environment variables can be absent
    // or changed. The entry lies in storage owned by the C library, so the name is copied out at
    // once.
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
#endif
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user;
}

namespace {

// Why the batch cannot be recorded whatever the registry holds; empty when it can.
QString refusalOf(const NewBatch &batch, const QString &range)
{
    // Checked before the distinct-device limit, so that the later comparison works on numbers that
    // are not negative.
    if (batch.firstDevice < 0 || batch.deviceCount < 0) {
        return UiText::tr("从设备 %2 起的 %1 台设备的批次无法登记：编号和数量都不能是负数。")
            .arg(batch.deviceCount)
            .arg(batch.firstDevice);
    }
    // A reason made of blanks counts as none.
    if (batch.reissue && batch.reissueReason.trimmed().isEmpty())
        return UiText::tr("重新发放设备 %1 需要操作员给出原因；什么也没有登记。").arg(range);
    // Beyond the family's last distinct device a number no longer gives a code of its own, so the
    // batch is refused before the registry is asked.
    if (batch.lastDevice() > batch.family.lastDistinctDevice()) {
        return UiText::tr("设备 %1 无法登记：%2 的设备编号最大为 %3。")
            .arg(range, batch.family.describe())
            .arg(batch.family.lastDistinctDevice());
    }
    return QString();
}

// The insert of the batch's record as running, returning its new id. A re-issue is recorded as
// one (with its reason) only when it really meets recorded codes.
void prepareRunningRecord(QSqlQuery *q, const NewBatch &batch, bool reissued)
{
    q->prepare(QStringLiteral(
        "INSERT INTO batches (family, scheme, url_prefix, id_byte, code_separator, vendor_code, first_device,"
        " last_device, port_count, station, os_user, started_at, outcome, output_folder, reissue, reissue_reason,"
        " error_correction, process_id, host_name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'running', ?, ?, ?, ?, "
        "?, ?)"
        " RETURNING id"));
    // The scheme decides which identifying columns are filled: a Tower record has a vendor code, a
    // NULL id_byte and an empty separator, while the others have an id byte and separator and an
    // empty vendor code.
    const bool tower = batch.family.scheme == CodeFamily::Tower;
    // An empty text is stored as one, not as NULL (a null QString binds as NULL).
    const auto text = [](const QString &s) { return s.isNull() ? QString(QLatin1String("")) : s; };
    // The bindings follow the column list by position. The outcome is written as a literal in the
    // statement, so nothing is bound between the start time and the output folder.
    q->addBindValue(batch.family.key());
    q->addBindValue(batch.family.schemeName());
    q->addBindValue(text(batch.family.urlPrefix));
    q->addBindValue(tower ? QVariant(QVariant::Int) : QVariant(batch.family.idByte));
    q->addBindValue(text(tower ? QString() : batch.family.separator));
    q->addBindValue(text(tower ? batch.family.vendorCode : QString()));
    q->addBindValue(batch.firstDevice);
    q->addBindValue(batch.lastDevice());
    q->addBindValue(batch.portCount);
    // The defaults chosen here for station, user and start time are not handed back to the caller.
    // A batch that must be found again with findReservation() therefore needs all three set
    // beforehand.
    q->addBindValue(text(batch.station.isEmpty() ? stationHostName() : batch.station));
    q->addBindValue(text(batch.osUser.isEmpty() ? stationUser() : batch.osUser));
    q->addBindValue(timeText(batch.startedAt.isValid() ? batch.startedAt : QDateTime::currentDateTimeUtc()));
    q->addBindValue(text(batch.outputFolder));
    q->addBindValue(reissued ? 1 : 0);
    q->addBindValue(reissued ? QVariant(batch.reissueReason) : QVariant(QVariant::String));
    q->addBindValue(errorCorrectionLetter(batch.errorCorrection));
    q->addBindValue(QCoreApplication::applicationPid());
    // The real host name, even when the station was given another name: the process id above has a
    // meaning only on the machine that ran it.
    q->addBindValue(text(stationHostName()));
}

// SQLSTATEs after which the same transaction may well succeed a moment later: a deadlock, a
// serialisation failure, and a row another writer's exclusion constraint refused (the check
// that follows tells who won).
bool isTransient(const QString &reason)
{
    // The codes are looked for with their brackets, so a failure is recognised only if its reason
    // was built with the database's code in that form, as the insert in tryReserve() does.
    for (const char *code : {"[40P01]", "[40001]", "[23P01]", "[55P03]"}) {
        if (reason.contains(QLatin1String(code)))
            return true;
    }
    return reason.contains(QLatin1String("database is locked"));
}

// The outcome of one try. The flag is kept apart from the Reservation because a transient and a
// lasting failure both have the status Error, and only reserveBatch() needs to tell them apart.
struct Attempt
{
    Reservation result;
    bool transient = false;
};

// One try at the reservation, in one transaction.
Attempt tryReserve(RegistryConnection &connection, NewBatch batch)
{
    // The batch is received by value, since a search for a free start overwrites its first device.
    // Each new try thus begins again from the start the caller asked for.
    Attempt attempt;
    Reservation &result = attempt.result;
    QString reason;
    // Reads reason by reference when called, so every failing step must have filled it before; the
    // text goes into the message and also decides whether the try is repeated.
    const auto abandon = [&](const QString &what) {
        connection.rollback();
        attempt.transient = isTransient(reason);
        result.status = Reservation::Status::Error;
        result.error = UiText::tr("%1 无法登记设备 %2-%3：%4（%5）。")
                           .arg(connection.where())
                           .arg(batch.firstDevice)
                           .arg(batch.lastDevice())
                           .arg(what, reason);
        return attempt;
    };
    // The lock must come after BEGIN, because on PostgreSQL it belongs to the transaction, and
    // before any read, because what is read must still hold at the insert.
    if (!connection.begin(&reason) || !lockReservations(connection, &reason))
        return abandon(UiText::tr("无法开始事务"));

    const CodeTemplate codes = batch.codes();
    if (batch.startAtNextFree) {
        const FreeStart free =
            searchFreeStart(connection, codes, batch.firstDevice, batch.deviceCount, batch.family.lastDistinctDevice());
        reason = free.error;
        if (!free.ok)
            return abandon(UiText::tr("读不出已登记的编号"));
        // The registry was read successfully and is simply full from here on, so this is a
        // conflict and not an error, and it is not tried again.
        if (!free.found) {
            connection.rollback();
            result.status = Reservation::Status::Conflict;
            result.noFreeStart = true;
            result.error = noFreeStartText(connection, batch);
            return attempt;
        }
        batch.firstDevice = free.start;
    }
    // Tells the caller which start was taken, which differs from the requested one after a search.
    result.firstDevice = batch.firstDevice;

    // Computed after the search, so that the blocks belong to the start really used.
    const QVector<CodeBlock> blocks = codeBlocksOf(batchBlocks(codes, batch.firstDevice, batch.lastDevice()));
    QVector<StoredBlock> met;
    if (!readBlocksNear(connection, blocks, true, true, &met, &reason))
        return abandon(UiText::tr("读不出已登记的编号"));
    // Several of the blocks met can belong to one batch; the set makes it one conflict.
    QSet<qint64> ids;
    for (const StoredBlock &b : qAsConst(met))
        ids.insert(b.batchId);
    if (!readRecords(connection, ids, &result.conflicts, &reason))
        return abandon(UiText::tr("读不出已登记的编号"));
    // A re-issue can name the records it is meant to repeat. If it names 3 and 7 but also meets 9,
    // it is refused like an ordinary conflict; with an empty list any record may be met.
    bool unforeseen = false;
    for (const BatchRecord &r : qAsConst(result.conflicts))
        unforeseen = unforeseen || (!batch.reissueOver.isEmpty() && !batch.reissueOver.contains(r.id));
    if (!result.conflicts.isEmpty() && (!batch.reissue || unforeseen)) {
        connection.rollback();
        result.status = Reservation::Status::Conflict;
        return attempt;
    }

    // A re-issue that meets nothing is recorded as an ordinary batch, without its reason.
    const bool reissued = batch.reissue && !result.conflicts.isEmpty();
    QSqlQuery q(connection.database());
    prepareRunningRecord(&q, batch, reissued);
    if (!q.exec()) {
        // The database's code is put in brackets in front because isTransient() searches for it in
        // that form.
        reason = QStringLiteral("[%1] %2").arg(q.lastError().nativeErrorCode(), sqlReason(q.lastError()));
        return abandon(UiText::tr("无法写入记录"));
    }
    if (!q.next()) {
        reason = sqlReason(q.lastError());
        return abandon(UiText::tr("没有得到新记录的编号"));
    }
    const qint64 id = q.value(0).toLongLong();
    // The id has been read, so the RETURNING statement is ended here and is no longer active
    // during the following writes and the COMMIT.
    q.finish();
    // A re-issue's codes issued before may overlap the records that issued them; the rest of it
    // is reserved as any batch is.
    QVector<StoredBlock> pieces = splitAgainstIssued(blocks, reissued ? met : QVector<StoredBlock>());
    if (!storeBlocks(connection, id, pieces, &reason))
        return abandon(UiText::tr("无法写入记录的代码"));
    // The record and its blocks become visible to other stations together; until this succeeds,
    // abandon() can still undo both.
    if (!connection.exec(QStringLiteral("COMMIT"), &reason))
        return abandon(UiText::tr("无法提交记录"));
    // For a re-issue, conflicts stays filled and lists the records whose codes were issued again.
    result.status = Reservation::Status::Reserved;
    result.id = id;
    if (!reissued)
        result.conflicts.clear();
    return attempt;
}

} // namespace

// Narrows a batch's stored blocks to the devices first to last by replacing them. The old blocks
// are deleted before the new ones are stored, so it must run inside a transaction that the caller
// rolls back on failure; otherwise a failed store would leave the batch without codes.
bool shrinkBlocks(RegistryConnection &connection, qint64 id, const CodeTemplate &codes, qint64 first, qint64 last,
                  QString *error)
{
    QVector<StoredBlock> stored;
    if (!readBlocksOf(connection, id, &stored, error))
        return false;
    // The blocks of the devices written, each split as the stored ones are (a re-issue's part
    // issued before stays so).
    const QVector<BatchBlock> kept = batchBlocks(codes, first, last);
    QVector<StoredBlock> pieces;
    for (const StoredBlock &s : qAsConst(stored)) {
        for (const BatchBlock &k : kept) {
            // Boxes can be compared only within the same frame.
            if (k.block.frame != s.block.frame)
                continue;
            // The copy keeps everything else stored with the block; only its box is cut down.
            // Where a stored box covers devices 100-199 and the kept one 100-149, the piece covers
            // 100-149, and an empty overlap is left out.
            StoredBlock piece = s;
            piece.block.box = s.block.box.intersection(k.block.box);
            if (!piece.block.box.isEmpty())
                pieces.append(piece);
        }
    }
    return deleteBlocks(connection, id, error) && storeBlocks(connection, id, pieces, error);
}

bool lockReservations(RegistryConnection &connection, QString *error)
{
    // SQLite's write transaction is the lock already. On PostgreSQL one lock, held until the
    // transaction ends, puts the stations' reservations one after the other: each one's check
    // then sees every code recorded before it, whatever frames they are in.
    if (!connection.isPostgres())
        return true;
    // Every station must ask for the same number, or their reservations would no longer wait for
    // each other. Outside a transaction the lock would end with this statement and protect
    // nothing.
    return connection.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7406218302)"), error);
}

// Replaces *out with the records of the given ids, ordered by first device and then by id. No ids
// give an empty list and success. After a failure *out may hold the records of earlier portions,
// so the return value has to be checked.
bool readRecords(RegistryConnection &connection, const QSet<qint64> &ids, QVector<BatchRecord> *out, QString *error)
{
    out->clear();
    QVector<qint64> sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    // A few hundred at a time: the statement's values stay within every engine's limits.
    for (int at = 0; at < sorted.size(); at += 500) {
        // With 1200 ids the portions are 500, 500 and 200; the statement is built anew each time
        // because the number of marks changes.
        const int n = qMin(500, sorted.size() - at);
        QStringList marks;
        for (int i = 0; i < n; ++i)
            marks << QStringLiteral("?");
        QSqlQuery q(connection.database());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT %1 FROM batches WHERE id IN (%2)")
                      .arg(QLatin1String(kRecordColumns), marks.join(QLatin1Char(','))));
        for (int i = 0; i < n; ++i)
            q.addBindValue(sorted.at(at + i));
        if (!q.exec()) {
            *error = sqlReason(q.lastError());
            return false;
        }
        while (q.next())
            out->append(recordFrom(q));
    }
    // Sorted here and not in SQL, because the rows arrive in several portions and no single query
    // sees them all.
    std::sort(out->begin(), out->end(), [](const BatchRecord &a, const BatchRecord &b) {
        return a.firstDevice != b.firstDevice ? a.firstDevice < b.firstDevice : a.id < b.id;
    });
    return true;
}

QString noFreeStartText(const RegistryConnection &connection, const NewBatch &batch)
{
    // The markers stand in the sentence in another order than their numbers, and arg() fills the
    // lowest number first. The calls must follow the numbers: registry, count, family, first
    // device, last device.
    return UiText::tr("%1 中 %3 从设备 %4 到设备 %5 之间没有 %2 台空闲的设备。")
        .arg(connection.where())
        .arg(batch.deviceCount)
        .arg(batch.family.describe())
        .arg(batch.firstDevice)
        .arg(batch.family.lastDistinctDevice());
}

Reservation reserveBatch(RegistryConnection &connection, const NewBatch &batch)
{
    Reservation result;
    const QString range = QStringLiteral("%1-%2").arg(batch.firstDevice).arg(batch.lastDevice());
    // An impossible batch would fail in the same way each time, so it is turned away before any
    // transaction or waiting.
    result.error = refusalOf(batch, range);
    if (!result.error.isEmpty())
        return result;
    // A transient failure is tried again a few times, a little later each time and at a random
    // moment, so that stations that collided do not collide again in step.
    Attempt attempt;
    for (int round = 0; round < kReservationAttempts; ++round) {
        // The pause is 20 to 39 ms before the second try and 40 to 79 ms before the third. It
        // blocks the calling thread, and no transaction is open meanwhile, as a failed try has
        // been rolled back.
        if (round > 0)
            QThread::msleep(20 * round + QRandomGenerator::global()->bounded(20 * round));
        attempt = tryReserve(connection, batch);
        // Success, conflict and lasting errors all end the loop here; only transient failures go
        // round again.
        if (!attempt.transient)
            return attempt.result;
    }
    // Reached when every try failed transiently; the last reason is kept and the number of tries
    // added.
    attempt.result.error += UiText::tr("已尝试 %1 次。").arg(kReservationAttempts);
    return attempt.result;
}

// Looks up whether a batch is already recorded. Returns its id, 0 when there is no such record, or
// -1 with *error set when the registry could not be read; firstDevice may be null when the caller
// does not need the start.
qint64 findReservation(RegistryConnection &connection, const NewBatch &batch, QString *error, qint64 *firstDevice)
{
    QSqlQuery q(connection.database());
    // Not by the first device: a reservation at the next free start chose its own.
    q.prepare(QStringLiteral("SELECT id, first_device FROM batches WHERE family = ? AND station = ? AND os_user = ?"
                             " AND started_at = ?"));
    q.addBindValue(batch.family.key());
    // Station, user and start time are compared exactly as the batch holds them, without the
    // defaults used by the insert, so they must be the values it was reserved with.
    q.addBindValue(batch.station);
    q.addBindValue(batch.osUser);
    q.addBindValue(timeText(batch.startedAt));
    if (!q.exec()) {
        *error = sqlReason(q.lastError());
        return -1;
    }
    if (!q.next())
        return 0;
    if (firstDevice)
        *firstDevice = q.value(1).toLongLong();
    return q.value(0).toLongLong();
}

bool finishBatch(RegistryConnection &connection, qint64 id, RecordOutcome outcome, qint64 lastDeviceWritten,
                 QString *error, const QString &note)
{
    const auto fail = [error](const QString &message) {
        *error = message;
        return false;
    };
    const QString what = UiText::tr("批次记录 %1 的结束").arg(id);
    if (!connection.isOpen())
        return fail(UiText::tr("登记册没有打开，%1没有登记。").arg(what));
    // Running means not ended; accepting it would set an end time on a record that still counts as
    // active.
    if (outcome == RecordOutcome::Running)
        return fail(UiText::tr("%1没有登记：批次不能以“进行中”结束。").arg(what));

    QString reason;
    // Used once the transaction may have begun: it rolls back first and then reports with the
    // current reason. The plain fail above does not touch the transaction, so later refusals roll
    // back themselves.
    const auto abandon = [&](const QString &why) {
        connection.rollback();
        return fail(UiText::tr("%1 无法登记%2：%3（%4）。").arg(connection.where(), what, why, reason));
    };
    // The same lock as for reservations, so no station checks for free codes while this batch is
    // giving some back.
    if (!connection.begin(&reason) || !lockReservations(connection, &reason))
        return abandon(UiText::tr("无法开始事务"));

    qint64 first = 0;
    qint64 last = 0;
    QString current;
    BatchFamily family;
    int ports = 0;
    {
        // The inner scope destroys the query before the blocks are changed, so its result is not
        // still open then.
        QSqlQuery q(connection.database());
        q.prepare(
            QStringLiteral("SELECT first_device, last_device, outcome, scheme, url_prefix, id_byte, code_separator,"
                           " port_count FROM batches WHERE id = ?"));
        q.addBindValue(id);
        if (!q.exec()) {
            reason = sqlReason(q.lastError());
            return abandon(UiText::tr("无法读取记录"));
        }
        if (!q.next()) {
            connection.rollback();
            return fail(UiText::tr("%1 中没有批次记录 %2；其结束没有登记。").arg(connection.where()).arg(id));
        }
        first = q.value(0).toLongLong();
        last = q.value(1).toLongLong();
        current = q.value(2).toString();
        BatchFamily::schemeFromName(q.value(3).toString(), &family.scheme);
        family.urlPrefix = q.value(4).toString();
        family.idByte = q.value(5).toInt();
        family.separator = q.value(6).toString();
        ports = q.value(7).toInt();
    }
    // Read under the lock, so a batch is ended once: a second call finds the stored outcome and is
    // refused without changing the first end.
    if (current != outcomeName(RecordOutcome::Running)) {
        connection.rollback();
        return fail(UiText::tr("%1：批次记录 %2 已经结束（%3）；没有再次登记其结束。")
                        .arg(connection.where())
                        .arg(id)
                        .arg(current));
    }
    // For a record of 100-199 the accepted values run from 99, meaning that no device was written,
    // to 199, meaning that all were. A larger value would claim codes that were not reserved.
    if (lastDeviceWritten < first - 1 || lastDeviceWritten > last) {
        connection.rollback();
        return fail(UiText::tr("%1：批次记录 %2 包含设备 %3-%4，设备 %5 不可能是它最后写好的设备；其结束没有登记。")
                        .arg(connection.where())
                        .arg(id)
                        .arg(first)
                        .arg(last)
                        .arg(lastDeviceWritten));
    }
    // The codes it did not write are freed first: once the record has ended, the database lets
    // no station change its codes.
    if (lastDeviceWritten < last
        && !shrinkBlocks(connection, id, family.codes(ports), first, lastDeviceWritten, &reason))
        return abandon(UiText::tr("无法释放它没有写出的代码"));
    {
        QSqlQuery q(connection.database());
        // Without a note its column is left out of the statement, so whatever it holds stays as it
        // is.
        q.prepare(note.isEmpty()
                      ? QStringLiteral("UPDATE batches SET outcome = ?, last_device = ?, ended_at = ? WHERE id = ?")
                      : QStringLiteral("UPDATE batches SET outcome = ?, last_device = ?, ended_at = ?, settled_note = ?"
                                       " WHERE id = ?"));
        q.addBindValue(outcomeName(outcome));
        q.addBindValue(lastDeviceWritten);
        q.addBindValue(timeText(QDateTime::currentDateTimeUtc()));
        // The note's mark stands before the id's, so it has to be bound between the end time and
        // the id.
        if (!note.isEmpty())
            q.addBindValue(note);
        q.addBindValue(id);
        if (!q.exec()) {
            reason = sqlReason(q.lastError());
            return abandon(UiText::tr("无法更新记录"));
        }
    }
    // The freed codes and the new outcome take effect together; if the commit fails, the batch
    // stays running with all its codes.
    if (!connection.exec(QStringLiteral("COMMIT"), &reason))
        return abandon(UiText::tr("无法提交更新"));
    return true;
}
