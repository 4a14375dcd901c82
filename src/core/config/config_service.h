#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ConfigRepository;
class MyDatabase;

// Configuration values by key, with a counter that changes after every write.
class ConfigService : public QObject {
    Q_OBJECT
    Q_PROPERTY(int watch READ watch NOTIFY watchChanged)
public:
    static ConfigService &instance();
    // For tests: a service over another database.
    explicit ConfigService(MyDatabase *database, QObject *parent = nullptr);
    ~ConfigService() override;

    QString get(const QString &key);
    void set(const QString &key, const QString &value);
    int watch() const { return m_watch; }

Q_SIGNALS:
    void watchChanged();

private:
    std::unique_ptr<ConfigRepository> m_repository;
    int m_watch = 0;
};
