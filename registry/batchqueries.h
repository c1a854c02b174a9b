#pragma once

#include "registry/batchfamily.h"
#include "registry/batchrecord.h"
#include "registry/batchreservations.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class RegistryConnection;

// Whether a range is free; ok is false when the registry could not be asked (see error).
struct RangeCheck
{
    bool ok = false;
    QVector<BatchRecord> conflicts; // empty when the range is free
    QString error;
};

struct NextFree
{
    bool ok = false; // false: the registry could not be asked, or no start is left (see error)
    qint64 start = 0;
    QString error;
};

struct HistoryFilter
{
    QString prefixContains;  // part of the URL prefix, compared case-sensitively
    qint64 device = -1;      // only records whose devices include this number, when >= 0
    QDateTime startedFrom;   // only records started at or after this, when valid
    QDateTime startedBefore; // only records started before this, when valid
    QString station;         // only records of this station, when not empty
    QString osUser;          // only records of this operating-system user, when not empty
    int limit = 0;           // at most this many records, when > 0
};

struct HistoryResult
{
    bool ok = false;
    QVector<BatchRecord> records; // newest first
    QString error;
};

// What the registry is asked without changing it: the records that overlap a range, the next
// free start, and the history. Each call reads on the connection as it is; nothing here writes.

// The recorded batches that issued one of the batch's code texts, in device order.
RangeCheck checkRange(RegistryConnection &connection, const NewBatch &batch);

// The smallest start from batch.firstDevice on at which the batch's codes are all free.
NextFree findNextFreeStart(RegistryConnection &connection, const NewBatch &batch);

HistoryResult readHistory(RegistryConnection &connection, const HistoryFilter &filter);
