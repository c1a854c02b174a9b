#pragma once

#include "registry/batchreservations.h"

class RegistryConnection;

// A registry whose server may stop or change between two calls: a primary with a standby that
// is promoted. When the connection is lost, the call connects again (to whichever server the
// URL names takes writes) and is done once: a reservation or an end whose commit was cut off
// is looked up first, so that no batch is recorded twice and no number issued twice.

// How long a station waits for a server that takes writes before it gives up, when the URL
// names several servers: enough for an administrator's promotion of the standby. With one
// server it connects again once, at once (a dropped connection, a server restarted meanwhile),
// as an operator waiting on a dead server would wait for nothing.
constexpr int kFailoverWaitMs = 30000;
int failoverWaitMs(const RegistryConnection &connection);

// reserveBatch(), once more on a new connection when the old one was lost.
Reservation reserveAcrossFailover(RegistryConnection &connection, const NewBatch &batch);

// finishBatch(), once more on a new connection when the old one was lost. When it cannot be
// done, *error tells the operator that the record still holds the batch's numbers as issued.
bool finishAcrossFailover(RegistryConnection &connection, qint64 id, RecordOutcome outcome, qint64 lastDeviceWritten,
                          QString *error);
