/*
 * Reads and writes the window size and one list option through the process-wide settings store.
 * Reads replace unusable values with defaults, while writes store what they are given and leave
 * the saving to the store's delayed flush.
 */
#include "settings/local_config_service.h"

#include "settings/number_text.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

#include <QTextStream>

namespace {
constexpr double defaultWindowWidth = 400;
constexpr double defaultWindowHeight = 800;

// A stored length; the fallback unless it is a positive number.
double storedLength(QLatin1String key, double fallback)
{
    const double stored = storage::getStorage().value(key).toDouble(fallback);
    return stored > 0 ? stored : fallback;
}
} // namespace

QSizeF LocalConfigService::readWindowSize()
{
    // Each side falls back on its own: a stored width of 0 with a height of 600 gives 400 x 600.
    const QSizeF size(storedLength(SettingsKeys::windowSizeWidth, defaultWindowWidth),
                      storedLength(SettingsKeys::windowSizeHeight, defaultWindowHeight));
    QTextStream(stdout) << "Window size, width: " << doubleText(size.width())
                        << " height: " << doubleText(size.height()) << Qt::endl;
    return size;
}

void LocalConfigService::writeWindowSize(const QSizeF &size)
{
    SettingsStore &store = storage::getStorage();
    // Both writes normally reach the file in one save, as the first starts the timer and the
    // second joins it.
    store.write(SettingsKeys::windowSizeWidth, size.width());
    store.write(SettingsKeys::windowSizeHeight, size.height());
}

bool LocalConfigService::readListChildrenWithReferences()
{
    return storage::getStorage().value(SettingsKeys::listChildrenWithReferences).toBool(false);
}

void LocalConfigService::writeListChildrenWithReferences(bool value)
{
    storage::getStorage().write(SettingsKeys::listChildrenWithReferences, value);
}
