#pragma once

#include "sync/credential_store.h"
#include "sync/webdav_sync_config.h"

#include <QtGlobal>
#include <optional>

class SettingsStore;

// The cloud backup's settings: the configuration under "sync_config" with
// its password in the keychain, the switch "sync_enable" and the time of
// the last upload "sync_latest_timestamp".
class SyncConfigStore {
public:
    SyncConfigStore(SettingsStore &settings, CredentialStore &credentials);

    // The configuration with its password, or none. A password that an
    // earlier version stored in the settings file moves into the keychain
    // and out of the file; without a keychain it stays in the file.
    std::optional<WebdavSyncConfig> load();
    // Stores the configuration, the password apart; throws std::runtime_error
    // when the settings file cannot be written.
    void save(const WebdavSyncConfig &config);

    bool isEnabled() const;
    void setEnabled(bool enabled);
    // Milliseconds since the epoch; 0 when nothing was uploaded yet.
    qint64 latestTimestamp() const;
    void setLatestTimestamp(qint64 milliseconds);

    bool passwordKeptForSessionOnly() const
    {
        return !m_credentials.keychainAvailable() && !passwordLeftInSettingsFile();
    }
    // An earlier version's password is still in the settings file: no
    // keychain has taken it yet.
    bool passwordLeftInSettingsFile() const;

private:
    void movePasswordToKeychain(const WebdavSyncConfig &config);
    void flush();

    SettingsStore &m_settings;
    CredentialStore &m_credentials;
};
