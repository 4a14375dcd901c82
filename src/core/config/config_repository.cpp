/*
 * Offers the config rows as a map from key to value and writes them one key at a time, counting
 * the writes for observers.
 */
#include "config/config_repository.h"

#include "storage/my_database.h"

// Without a given database the shared one is used; the repository does not delete it.
ConfigRepository::ConfigRepository(MyDatabase *database, QObject *parent)
    : QObject(parent), m_database(database ? database : &MyDatabase::instance())
{
}

Watched<ConfigMap> ConfigRepository::watchListConfig()
{
    const Watched<QList<ConfigRow>> rows = m_database->listConfigRows();
    return m_database->watch<ConfigMap>(rows.tables(), [rows] {
        ConfigMap map;
        for (const ConfigRow &row : rows.first()) {
            map.insert(row.id, row.value);
        }
        return map;
    });
}

void ConfigRepository::createOrUpdateConfig(const QString &key, const QString &value)
{
    ConfigRowPartial row;
    row.id = key;
    row.value = value;
    m_database->createOrUpdateConfigRow(row);
    // The counter rises before the signal, so a directly connected handler reads the new number.
    ++m_watch;
    Q_EMIT watchChanged();
}
