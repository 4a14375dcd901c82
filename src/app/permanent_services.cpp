#include "permanent_services.h"

#include "app/service_registry.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

void registerPermanentServices()
{
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.put(&storage::getStorage(), Permanence::permanent);
    // 2. MyDatabase: the shared database object (its connection opens at the first query).
    // 3. KeloCardRepository: a new repository given the settings store registered above.
    // 4. ProjectRepository: a new repository.
    // 5. TrashRepository: a new repository.
}
