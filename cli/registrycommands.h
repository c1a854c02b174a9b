#pragma once

#include "cli/batchcommand.h"

#include "registry/batchregistry.h"
#include "registry/registryjournal.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Why a batch was refused because some of its devices were issued already: its devices and family,
// the recorded batches in the way, and what to do.
QString issuedMessage(const NewBatch &batch, const QVector<BatchRecord> &conflicts);

// What entering this station's journal into the record did, on standard error: nothing when it had
// nothing to do.
void tellJournalSync(const JournalSync &sync);

// zentavo-batch check [RUN OPTIONS]: whether the batch's devices are free in the record.
int checkCommand(const QStringList &arguments);

// zentavo-batch sync [--registry SETTING]: enters the batches this station kept in its journal
// while the record could not be reached; status 5 when some hold codes the record gives others.
int syncCommand(const QStringList &arguments);
QString syncFirstPositional(const QStringList &arguments);
