/*
 * Creates the database on the server first and then initialises the registry inside it, stopping
 * at the first step that fails.
 */
#include "tests/support/sharedregistry.h"

#include "registry/registryinit.h"
#include "tests/support/pgserver.h"

bool createSharedRegistry(PgServer &server, const QString &name, QString *error)
{
    if (!server.createDatabase(name, error))
        return false;
    const RegistryInitResult init = initialiseRegistry(server.setting(name));
    if (!init.ok)
        *error = init.error;
    return init.ok;
}
