#pragma once

#include "storage/watched.h"

#include <QHash>
#include <QObject>
#include <QString>

class MyDatabase;

using ConfigMap = QHash<QString, QString>;

// Named configuration values stored in the database, so they travel with backups.
class ConfigRepository : public QObject {
    Q_OBJECT
    Q_PROPERTY(int watch READ watch NOTIFY watchChanged)
public:
    explicit ConfigRepository(MyDatabase *database = nullptr, QObject *parent = nullptr);

    Watched<ConfigMap> watchListConfig();
    // Inserts the key with both times now, or changes only its value.
    void createOrUpdateConfig(const QString &key, const QString &value);
    int watch() const { return m_watch; }

Q_SIGNALS:
    void watchChanged();

private:
    MyDatabase *m_database;
    int m_watch = 0;
};
