#include "labels/batchoutcome.h"

#include <QtGlobal>

qint64 lastDeviceIssued(const BatchSettings &settings, const BatchOutcome &outcome)
{
    const qint64 first = settings.startNumber;
    if (outcome.end == BatchOutcome::Completed)
        return first + settings.deviceCount - 1;
    if (outcome.picturesWritten == 0)
        return first - 1;
    return qMax(first + outcome.devicesDone - 1, qint64(outcome.stopDevice));
}

RecordEnd recordEnd(const BatchSettings &settings, const BatchOutcome &outcome, bool codesHandedOut)
{
    RecordEnd end;
    const bool completed = outcome.end == BatchOutcome::Completed;
    end.outcome = completed && codesHandedOut    ? RecordOutcome::Done
        : outcome.end == BatchOutcome::Cancelled ? RecordOutcome::Cancelled
                                                 : RecordOutcome::Failed;
    // A batch that wrote no picture issued its codes only through its list.
    end.lastDevice = completed && !codesHandedOut && outcome.picturesWritten == 0 ? qint64(settings.startNumber) - 1
                                                                                  : lastDeviceIssued(settings, outcome);
    return end;
}
