#pragma once

#include "cli/batchcommand.h"

#include "labels/labelbatch.h"

#include <QString>
#include <QStringList>

#include <memory>

class BatchRegistry;
struct NewBatch;

// A command-line batch in the record of issued numbers: its devices are reserved before the first
// file and the record finished with what was really written. Numbers issued already refuse the
// batch (ExitIssued) unless it was given --reissue or --start next; a record that cannot be
// reached refuses it (ExitRegistry) unless it was given --no-registry.
class CommandRegistration
{
public:
    CommandRegistration();
    ~CommandRegistration();

    // Reserves the batch's devices, moving command.settings.startNumber for --start next. Gives
    // ExitDone to go on, or the exit status, with `message` saying why.
    int reserve(BatchCommand &command, QString &message);
    // Records how the batch ended; an empty string, or why the record could not be finished.
    QString finish(const BatchSettings &settings, const BatchOutcome &outcome, bool listWritten);

private:
    // Reserves the batch in the open m_registry (the record, or the journal).
    int reserveIn(const NewBatch &batch, BatchSettings &settings, QString &message);

    std::unique_ptr<BatchRegistry> m_registry;
    qint64 m_id = 0;
};

// zentavo-batch check [RUN OPTIONS]: whether the batch's devices are free in the record.
int checkCommand(const QStringList &arguments);

// zentavo-batch sync [--registry SETTING]: enters the batches this station kept in its journal
// while the record could not be reached; status 5 when some hold codes the record gives others.
int syncCommand(const QStringList &arguments);
QString syncFirstPositional(const QStringList &arguments);
