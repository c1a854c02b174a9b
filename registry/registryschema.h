#pragma once

#include <QString>

class RegistryConnection;

// The layout of the registry's tables this program creates and understands.
constexpr int kRegistrySchemaVersion = 1;

// Creates the tables on first use and brings older ones to kRegistrySchemaVersion, in one
// transaction that two stations opening a new registry at once cannot both run. Returns false
// with *error set, naming the registry, when it cannot; a registry of a newer layout is refused.
bool bringRegistrySchemaUp(RegistryConnection &connection, QString *error);
