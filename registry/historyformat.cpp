/*
 * Turns batch records into a padded text table or into CSV. Both start from the same row of cells,
 * which matches the column names by position. The table then flattens its cells to one line and
 * pads them by display width, while CSV puts its own time format into two of the cells and quotes
 * where needed. An empty list of records still gives the header.
 */
#include "registry/historyformat.h"

namespace {

// Takes a whole code point, not a UTF-16 unit, since the last range lies beyond 0xFFFF. What is
// outside these ranges counts as one column.
bool isWide(uint c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Times are shown in UTC so that records from stations in different time zones compare directly.
// An invalid time, such as a missing end, gives an empty cell.
QString timeCell(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'")) : QString();
}

// A table cell is one line: line breaks in a folder or a reason would break the table.
QString oneLine(QString text)
{
    // CR LF goes first so that it becomes one space; replaced singly, the two characters would
    // leave two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

} // namespace

int displayWidth(const QString &text)
{
    // "ab批次" is 1 + 1 + 2 + 2 = 6 columns.
    int width = 0;
    const QVector<uint> points = text.toUcs4();
    for (uint c : points)
        width += isWide(c) ? 2 : 1;
    return width;
}

// The order is shared with historyRow(), and historyCsv() finds the two times by their places 1
// and 2.
QStringList historyColumns()
{
    return {QStringLiteral("id"),      QStringLiteral("started"), QStringLiteral("ended"),   QStringLiteral("station"),
            QStringLiteral("user"),    QStringLiteral("family"),  QStringLiteral("devices"), QStringLiteral("ports"),
            QStringLiteral("outcome"), QStringLiteral("folder"),  QStringLiteral("reissue"), QStringLiteral("ecc")};
}

QStringList historyRow(const BatchRecord &r)
{
    return {QString::number(r.id), timeCell(r.startedAt), timeCell(r.endedAt), r.station, r.osUser, r.family.describe(),
            r.devicesText(), QString::number(r.portCount), r.outcomeText(), r.outputFolder,
            r.reissue ? r.reissueReason : QString(),
            // Last, so that the columns before it keep their places for the scripts that read them.
            errorCorrectionLetter(r.errorCorrection)};
}

QString historyTable(const QVector<BatchRecord> &records)
{
    // The header is row 0, so a column is at least as wide as its name. Widths are measured after
    // oneLine(), on the text that is printed.
    QVector<QStringList> rows;
    rows.append(historyColumns());
    for (const BatchRecord &r : records) {
        QStringList row = historyRow(r);
        for (QString &cell : row)
            cell = oneLine(cell);
        rows.append(row);
    }
    const int columns = rows.first().size();
    QVector<int> widths(columns, 0);
    for (const QStringList &row : rows)
        for (int c = 0; c < columns; ++c)
            widths[c] = qMax(widths[c], displayWidth(row[c]));

    QString out;
    // The padding cannot be negative, as widths[c] is the largest width in the column. A cell "批次"
    // in a column of 6 gets 2 spaces, then the gap of 2.
    const auto appendRow = [&](const QStringList &row) {
        QString line;
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                line += QLatin1String("  ");
            line += row[c];
            if (c + 1 < columns)
                line += QString(widths[c] - displayWidth(row[c]), QLatin1Char(' '));
        }
        // The last column is not padded, so nothing trails but what the cell holds.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line + QLatin1Char('\n');
    };
    appendRow(rows.first());
    QStringList rule;
    for (int c = 0; c < columns; ++c)
        rule << QString(widths[c], QLatin1Char('-'));
    appendRow(rule);
    for (int i = 1; i < rows.size(); ++i)
        appendRow(rows[i]);
    return out;
}

// Inner quotes are doubled before the outer ones are added, so that the outer ones stay single:
// a"b becomes "a""b".
QString csvField(const QString &field)
{
    const bool quote = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'));
    if (!quote)
        return field;
    QString doubled = field;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString historyCsv(const QVector<BatchRecord> &records)
{
    const auto line = [](const QStringList &fields) {
        QStringList quoted;
        for (const QString &f : fields)
            quoted << csvField(f);
        return quoted.join(QLatin1Char(',')) + QLatin1String("\r\n");
    };
    QString out = line(historyColumns());
    for (const BatchRecord &r : records) {
        // CSV is for machines: the times in ISO 8601 rather than the table's words.
        QStringList row = historyRow(r);
        // Cells 1 and 2 are "started" and "ended"; these places must follow any change to the
        // column order.
        row[1] = r.startedAt.isValid() ? r.startedAt.toUTC().toString(Qt::ISODateWithMs) : QString();
        row[2] = r.endedAt.isValid() ? r.endedAt.toUTC().toString(Qt::ISODateWithMs) : QString();
        out += line(row);
    }
    return out;
}
