#pragma once

#include "registry/batchfamily.h"

#include "generation/errorcorrection.h"
#include "generation/issuerecord.h"

#include <QDateTime>
#include <QString>

// "running", "done", "cancelled", "failed": the words stored in the registry.
QString outcomeName(RecordOutcome outcome);
bool outcomeFromName(const QString &name, RecordOutcome *outcome);

// One recorded batch. Its devices run from firstDevice to lastDevice, both included; a batch
// that ended before writing any device keeps its record with lastDevice = firstDevice - 1,
// so that the history still shows the attempt while its numbers are free again.
struct BatchRecord
{
    qint64 id = 0;
    BatchFamily family;
    qint64 firstDevice = 0;
    qint64 lastDevice = -1;
    int portCount = 0;
    QString station; // host name
    QString osUser;
    QDateTime startedAt; // UTC
    QDateTime endedAt;   // UTC; invalid while running
    RecordOutcome outcome = RecordOutcome::Running;
    QString outputFolder;
    bool reissue = false;
    QString reissueReason;
    ErrorCorrection errorCorrection = ErrorCorrection::L; // of the batch's symbols
    qint64 processId = 0;                                 // the process that ran it, on hostName
    QString hostName;                                     // the machine (the station's name may differ from it)
    QDateTime interruptedAt;                              // UTC; valid when a running record's process was found gone
    QString settledNote;                                  // why a record was settled by hand, when it was
    bool notRecordedYet = false;                          // in this station's journal, not yet in the shared record

    // Still running as far as the record knows, but its process was found gone: its numbers stay
    // issued until someone settles it (zentavo-batch close).
    bool isInterrupted() const { return outcome == RecordOutcome::Running && interruptedAt.isValid(); }

    qint64 deviceCount() const { return lastDevice - firstDevice + 1; }

    // "done", "running", "interrupted", "cancelled after device 1300050", "failed before any
    // device", with the note of a record settled by hand...
    QString outcomeText() const;
    // "13000001-13000100", or "none (from 13000001)" for a record without devices.
    QString devicesText() const;
};
