#pragma once

#include "registry/batchqueries.h"
#include "registry/batchrecord.h"
#include "registry/registryimport.h"
#include "registry/registrylocation.h"

#include <QString>
#include <QVector>

class BatchRegistry;

// A station's journal: the batches it made while the shared record could not be reached (the
// operator went on, or asked for it with --offline), kept in an SQLite record of their own
// beside the default record, one per shared record, until they are entered into it. A
// reservation in the journal refuses codes the journal holds already, as any record does.

// The journal's file for the shared record `shared`.
QString journalFileFor(const RegistryLocation &shared);

struct JournalSync
{
    bool ok = false; // false: the journal could not be read, or the record not written (error)
    QString error;
    int entered = 0;                   // batches entered into the shared record now (or found entered before)
    int running = 0;                   // batches still being written by a program on this machine: kept for later
    QVector<ImportConflict> conflicts; // batches whose codes the shared record holds for others: kept
};

// Enters the journal's batches into `shared` (open), each once; those entered leave the
// journal, so that a sync that stops midway loses nothing and enters nothing twice. A journal
// that does not exist has nothing to enter.
JournalSync syncJournal(BatchRegistry &shared, const QString &journalFile);

// The journal's batches that the filter picks, newest first, each marked not recorded yet; none
// when the journal does not exist.
bool readJournal(const QString &journalFile, const HistoryFilter &filter, QVector<BatchRecord> *out, QString *error);
