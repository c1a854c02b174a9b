#pragma once

#include <QString>

class RegistryConnection;

// Records left "running" by a batch that will never end them: its process was killed, or the
// machine went down. Their numbers stay issued; the record says it was interrupted, and an
// operator settles it by hand.

// Whether the process of that id on this machine is a Zentavo program still running (a process
// id taken over since by another program is not).
bool zentavoProcessRuns(qint64 processId);

// Marks the running records of this machine (hostName) whose process is gone as interrupted.
// Gives how many were marked, or -1 with *error holding the database's reason.
int markInterruptedRecords(RegistryConnection &connection, const QString &hostName, QString *error);

// Settles running record `id` by hand. With lastDevice >= first device - 1 its devices after
// that one are freed (the labels found written end there); with lastDevice < 0 all its devices
// stay issued. `note` says why and is kept with the record. Returns false with *error set.
bool closeRecordByHand(RegistryConnection &connection, qint64 id, qint64 lastDevice, const QString &note,
                       QString *error);
