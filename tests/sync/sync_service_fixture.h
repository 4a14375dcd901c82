#pragma once

#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "sync/sync_service.h"
#include "sync_test_support.h"
#include "webdav_test_server.h"

#include <QObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// What the tests of the cloud backup share: a data folder holding one card,
// a real Apache WebDAV server, and a backup service made afresh for each case
// with a settings file of its own. No keychain: the password stays in memory.
class SyncServiceFixture : public QObject {
protected:
    QTemporaryDir m_dataDir;
    WebdavTestServer m_server;

    void startServerWithOneCard()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        AppPaths::setDataDirectory(m_dataDir.path());
        addCard(QStringLiteral("first card"));
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void stopServer()
    {
        m_service.reset();
        m_server.stop();
    }

    // A new service in place of the last one: not configured, backup off.
    SyncService &freshService()
    {
        m_service.reset();
        m_settings = std::make_unique<SettingsStore>(
            m_dataDir.filePath(QStringLiteral("settings-%1.json").arg(++m_serviceCount)));
        m_service = std::make_unique<SyncService>(*m_settings, QStringLiteral("test"));
        m_service->setTimeout(5000);
        return *m_service;
    }

    // A new service configured for the server's folder, not yet connected.
    SyncService &configuredService(const QString &folder, const QString &password)
    {
        SyncService &service = freshService();
        WebdavSyncConfig config;
        config.webdavHost = m_server.url(folder).toString();
        config.webdavAccount = WebdavTestServer::account;
        config.webdavPassword = password;
        m_settings->write(QStringLiteral("sync_config"), config.toJson());
        service.setPasswordOverride(password);
        return service;
    }

    // Where the server keeps the copies uploaded to the folder.
    QString remoteFolder(const QString &folder = QStringLiteral("dav")) const
    {
        return QDir(m_server.dataPath(folder)).filePath(QStringLiteral("vintrel"));
    }

private:
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<SyncService> m_service;
    int m_serviceCount = 0;
};
