#include "batchrecord.h"

QString outcomeName(BatchOutcome outcome)
{
    switch (outcome) {
    case BatchOutcome::Running:
        return QStringLiteral("running");
    case BatchOutcome::Done:
        return QStringLiteral("done");
    case BatchOutcome::Cancelled:
        return QStringLiteral("cancelled");
    case BatchOutcome::Failed:
        return QStringLiteral("failed");
    }
    return QString();
}

bool outcomeFromName(const QString &name, BatchOutcome *outcome)
{
    for (BatchOutcome o : {BatchOutcome::Running, BatchOutcome::Done, BatchOutcome::Cancelled, BatchOutcome::Failed}) {
        if (name == outcomeName(o)) {
            *outcome = o;
            return true;
        }
    }
    return false;
}

QString BatchRecord::outcomeText() const
{
    if (outcome != BatchOutcome::Cancelled && outcome != BatchOutcome::Failed)
        return outcomeName(outcome);
    if (deviceCount() <= 0)
        return outcomeName(outcome) + QStringLiteral(" before any device");
    return outcomeName(outcome) + QStringLiteral(" after device ") + QString::number(lastDevice);
}

QString BatchRecord::devicesText() const
{
    if (deviceCount() <= 0)
        return QStringLiteral("none (from %1)").arg(firstDevice);
    if (deviceCount() == 1)
        return QString::number(firstDevice);
    return QStringLiteral("%1-%2").arg(firstDevice).arg(lastDevice);
}
