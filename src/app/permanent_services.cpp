#include "permanent_services.h"

#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "projects/project_repository.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "storage/my_database.h"
#include "storage/private_temp_folder.h"

void registerPermanentServices()
{
    ServiceRegistry &registry = ServiceRegistry::instance();
    SettingsStore *settings = registry.put(&storage::getStorage(), Permanence::permanent);
    // The database connection opens at the first query, not here.
    registry.put(&MyDatabase::instance(), Permanence::permanent);
    registry.put(std::make_unique<KeloCardRepository>(settings), Permanence::permanent);
    registry.put(std::make_unique<ProjectRepository>(), Permanence::permanent);
    registry.put(std::make_unique<TrashRepository>(), Permanence::permanent);
    // Work files of an import or backup that was cut short by a kill.
    PrivateTempFolder::removeLeftovers();
}
