/*
 * Keeps the search history as one text value under a single key of the process-wide SettingsStore
 * instance.
 */
#include "settings/storage.h"

#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace storage {

SettingsStore &getStorage()
{
    return SettingsStore::instance();
}

QString readStorage()
{
    return getStorage().value(SettingsKeys::searchHistory).toString(QString());
}

void writeStorage(const QString &text)
{
    getStorage().write(SettingsKeys::searchHistory, text);
}

} // namespace storage
