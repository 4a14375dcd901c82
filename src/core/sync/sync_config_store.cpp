/*
 * Splits the backup configuration between the settings store and the credential store, and joins
 * the two again on loading. A password found in the settings is offered to the keychain during
 * load() and leaves the file only after the keychain has taken it. save() and that move flush the
 * settings and throw when this fails; the switch and the timestamp are written without a flush
 * here.
 */
#include "sync/sync_config_store.h"

#include "log/app_log.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

#include <stdexcept>

SyncConfigStore::SyncConfigStore(SettingsStore &settings, CredentialStore &credentials)
    : m_settings(settings), m_credentials(credentials)
{
}

// Gives nullopt only when no configuration object is stored. A missing password comes back as an
// empty string, so callers cannot tell it from an empty one. Moving a password can throw from
// flush().
std::optional<WebdavSyncConfig> SyncConfigStore::load()
{
    const QJsonValue stored = m_settings.value(SettingsKeys::syncConfig);
    if (!stored.isObject()) {
        return std::nullopt;
    }
    WebdavSyncConfig config = WebdavSyncConfig::fromJson(stored.toObject());
    if (!config.webdavPassword.isEmpty()) {
        movePasswordToKeychain(config);
        return config;
    }
    config.webdavPassword = m_credentials.read().value_or(QString());
    return config;
}

bool SyncConfigStore::passwordLeftInSettingsFile() const
{
    const QJsonValue stored = m_settings.value(SettingsKeys::syncConfig);
    return stored.isObject() &&
           !WebdavSyncConfig::fromJson(stored.toObject()).webdavPassword.isEmpty();
}

void SyncConfigStore::movePasswordToKeychain(const WebdavSyncConfig &config)
{
    // The keychain comes first: were the file rewritten before, a refusing keychain would leave
    // the password in memory only and lose it at the end of the session.
    if (!m_credentials.write(config.webdavPassword)) {
        LOG_ERROR() << "No keychain took the WebDAV password: it stays in the settings file";
        return;
    }
    LOG_INFO() << "Moved the WebDAV password out of the settings file";
    // Takes the password out of the file, which relies on toJson() leaving it out.
    m_settings.write(SettingsKeys::syncConfig, config.toJson());
    flush();
}

void SyncConfigStore::save(const WebdavSyncConfig &config)
{
    // The result is not needed: when no keychain takes the password, the credential store keeps it
    // for the session.
    m_credentials.write(config.webdavPassword);
    m_settings.write(SettingsKeys::syncConfig, config.toJson());
    flush();
}

bool SyncConfigStore::isEnabled() const
{
    return m_settings.value(SettingsKeys::syncEnable).toBool(false);
}

void SyncConfigStore::setEnabled(bool enabled)
{
    m_settings.write(SettingsKeys::syncEnable, enabled);
}

qint64 SyncConfigStore::latestTimestamp() const
{
    return m_settings.value(SettingsKeys::syncLatestTimestamp).toInteger(0);
}

void SyncConfigStore::setLatestTimestamp(qint64 milliseconds)
{
    m_settings.write(SettingsKeys::syncLatestTimestamp, QJsonValue(milliseconds));
}

void SyncConfigStore::flush()
{
    if (!m_settings.flush()) {
        throw std::runtime_error(m_settings.lastError().toStdString());
    }
}
