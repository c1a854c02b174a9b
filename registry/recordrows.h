#pragma once

#include "registry/batchrecord.h"

#include <QDateTime>
#include <QString>

class QSqlQuery;

// How a batch record sits in the table's rows, for the reservations and the queries alike.

// The columns of a whole record, in the order recordFrom() reads them.
extern const char kRecordColumns[];

// A row selected with kRecordColumns.
BatchRecord recordFrom(const QSqlQuery &query);

// A moment as stored: UTC, ISO 8601 with milliseconds, so that it sorts as text on both engines.
QString timeText(const QDateTime &time);
QDateTime timeFromText(const QString &text);
