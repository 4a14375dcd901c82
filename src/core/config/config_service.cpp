/*
 * Gives access to single config values through a repository it owns; get() builds the whole map
 * for one value, and an absent key gives a null string.
 */
#include "config/config_service.h"

#include "config/config_repository.h"

ConfigService &ConfigService::instance()
{
    // Never deleted, so it outlives static destruction at exit.
    static ConfigService *shared = new ConfigService(nullptr);
    return *shared;
}

ConfigService::ConfigService(MyDatabase *database, QObject *parent)
    : QObject(parent), m_repository(std::make_unique<ConfigRepository>(database))
{
}

// Defined here because unique_ptr needs the complete ConfigRepository to delete it.
ConfigService::~ConfigService() = default;

QString ConfigService::get(const QString &key)
{
    return m_repository->watchListConfig().first().value(key);
}

void ConfigService::set(const QString &key, const QString &value)
{
    m_repository->createOrUpdateConfig(key, value);
    ++m_watch;
    Q_EMIT watchChanged();
}
