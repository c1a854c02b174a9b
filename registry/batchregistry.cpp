/*
 * Holds one registry connection and passes every request on to the functions that do the work on
 * it. Opening parses the setting, connects, makes sure the tables fit and marks records left
 * running by dead processes; the other calls need that to have succeeded. Failures of open(),
 * finish() and closeByHand() are kept in m_error, while reservations, checks, searches, history
 * and imports carry their error in the result they return.
 */
#include "registry/batchregistry.h"

#include "registry/registryfailover.h"
#include "registry/runningrecords.h"
#include "generation/uitext.h"

BatchRegistry::BatchRegistry() = default;

BatchRegistry::~BatchRegistry() = default;

// Leaves m_error alone, so the reason of a failed open() outlives the closing and reserve() can
// still quote it.
void BatchRegistry::close()
{
    m_connection.close();
}

bool BatchRegistry::isOpen() const
{
    return m_connection.isOpen();
}

QString BatchRegistry::error() const
{
    return m_error;
}

// Returns false so that a caller can store the message and leave in one statement.
bool BatchRegistry::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool BatchRegistry::open(const QString &setting)
{
    const RegistryLocationParse parsed = parseRegistryLocation(setting);
    if (!parsed.ok()) {
        // A setting that cannot be parsed also closes a registry opened earlier, so later calls do
        // not go on writing to the old one.
        close();
        return fail(parsed.error);
    }
    return open(parsed.location);
}

bool BatchRegistry::open(const RegistryLocation &location)
{
    m_error.clear();
    QString error;
    if (!m_connection.open(location, &error))
        return fail(error);
    // A station owns its SQLite file, but not the shared database's tables: those are made by
    // `registry init`, run by the database's owner.
    const bool ready = m_connection.isPostgres() ? checkRegistrySchema(m_connection, &error)
                                                 : bringRegistrySchemaUp(m_connection, &error);
    // A connection whose tables do not fit is closed again, so isOpen() is true only after the
    // schema check has passed.
    if (!ready) {
        close();
        return fail(error);
    }
    // The records this machine's killed batches left running are marked now; a registry that
    // cannot be written here (a read-only file) is still read.
    QString ignored;
    // A failure to mark counts as zero interrupted records and its message is dropped, because
    // opening must still succeed.
    m_interrupted = qMax(0, markInterruptedRecords(m_connection, stationHostName(), &ignored));
    return true;
}

bool BatchRegistry::closeByHand(qint64 id, qint64 lastDevice, const QString &reason)
{
    m_error.clear();
    if (!isOpen())
        return fail(UiText::tr("登记册没有打开，批次记录 %1 没有结束。").arg(id));
    QString error;
    if (!closeRecordByHand(m_connection, id, lastDevice, reason, &error))
        return fail(error);
    return true;
}

Reservation BatchRegistry::reserve(const NewBatch &batch)
{
    if (!isOpen()) {
        // Why the registry is not open, when an open() failed, goes with the refusal.
        Reservation result;
        result.error = UiText::tr("登记册没有打开，设备 %1-%2 没有登记。")
                           .arg(batch.firstDevice)
                           .arg(batch.firstDevice + batch.deviceCount - 1);
        // m_error is read but not set here: the refusal travels in the Reservation, and error()
        // keeps its earlier text.
        if (!m_error.isEmpty())
            result.error += QLatin1Char(' ') + m_error;
        return result;
    }
    return reserveAcrossFailover(m_connection, batch);
}

bool BatchRegistry::finish(qint64 id, RecordOutcome outcome, qint64 lastDeviceWritten)
{
    m_error.clear();
    QString error;
    // There is no isOpen() test in front, unlike closeByHand(); the called function receives the
    // connection in whatever state it is and reports through error.
    if (!finishAcrossFailover(m_connection, id, outcome, lastDeviceWritten, &error))
        return fail(error);
    return true;
}

RangeCheck BatchRegistry::check(const NewBatch &batch)
{
    return checkRange(m_connection, batch);
}

NextFree BatchRegistry::nextFreeStart(const NewBatch &batch)
{
    return findNextFreeStart(m_connection, batch);
}

HistoryResult BatchRegistry::history(const HistoryFilter &filter)
{
    return readHistory(m_connection, filter);
}

QString BatchRegistry::thisStation()
{
    return stationHostName();
}

QString BatchRegistry::thisUser()
{
    return stationUser();
}

ImportResult BatchRegistry::importRecords(const QVector<BatchRecord> &records)
{
    if (!isOpen()) {
        ImportResult result;
        result.error = UiText::tr("登记册没有打开，什么也没有导入。");
        return result;
    }
    // The leading :: is needed, as the member of the same name hides the free function inside this
    // class.
    return ::importRecords(m_connection, records);
}
