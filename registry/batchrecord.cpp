/*
 * Turns a batch record's outcome and device range into words, both the fixed names stored in the
 * registry and the longer texts shown to people. The stored names are read back by comparing with
 * the same function that writes them, so the two directions cannot drift apart.
 */
#include "registry/batchrecord.h"

QString outcomeName(RecordOutcome outcome)
{
    switch (outcome) {
    case RecordOutcome::Running:
        return QStringLiteral("running");
    case RecordOutcome::Done:
        return QStringLiteral("done");
    case RecordOutcome::Cancelled:
        return QStringLiteral("cancelled");
    case RecordOutcome::Failed:
        return QStringLiteral("failed");
    }
    // Reached for a value outside the enumeration; the null string matches none of the stored
    // words.
    return QString();
}

bool outcomeFromName(const QString &name, RecordOutcome *outcome)
{
    // A new outcome must be added to this list as well as to the switch above, or its stored name
    // will not be read back. For an unknown name *outcome is left as it was.
    for (RecordOutcome o :
         {RecordOutcome::Running, RecordOutcome::Done, RecordOutcome::Cancelled, RecordOutcome::Failed}) {
        if (name == outcomeName(o)) {
            *outcome = o;
            return true;
        }
    }
    return false;
}

QString BatchRecord::outcomeText() const
{
    QString text;
    // Tested first because an interrupted record still has the outcome Running and would otherwise
    // read as plain "running".
    if (isInterrupted())
        text = QStringLiteral("interrupted (process %1 on %2 gone)").arg(processId).arg(hostName);
    else if (outcome != RecordOutcome::Cancelled && outcome != RecordOutcome::Failed)
        text = outcomeName(outcome);
    else if (deviceCount() <= 0)
        text = outcomeName(outcome) + QStringLiteral(" before any device");
    else
        text = outcomeName(outcome) + QStringLiteral(" after device ") + QString::number(lastDevice);
    if (!settledNote.isEmpty())
        text += QStringLiteral(", closed by hand: ") + settledNote;
    if (notRecordedYet)
        text += QStringLiteral(", not recorded yet");
    return text;
}

QString BatchRecord::devicesText() const
{
    // For first 100 and last 99 the count is 0 and the text is "none (from 100)".
    if (deviceCount() <= 0)
        return QStringLiteral("none (from %1)").arg(firstDevice);
    if (deviceCount() == 1)
        return QString::number(firstDevice);
    return QStringLiteral("%1-%2").arg(firstDevice).arg(lastDevice);
}
