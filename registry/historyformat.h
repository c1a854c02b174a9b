#pragma once

#include "registry/batchrecord.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The history as the command line prints it. Both give one row per record, in the order
// given, under the same column names.
QStringList historyColumns();
QStringList historyRow(const BatchRecord &record);

// A plain-text table for a terminal: columns padded to their widest cell, counting East
// Asian wide characters (the folder names) as two columns. Lines end with '\n'.
QString historyTable(const QVector<BatchRecord> &records);

// CSV after RFC 4180: a header line, fields quoted when they hold a comma, a quote, CR or
// LF, quotes doubled, lines ending with CRLF.
QString historyCsv(const QVector<BatchRecord> &records);
QString csvField(const QString &field);

// How many terminal columns text takes.
int displayWidth(const QString &text);
