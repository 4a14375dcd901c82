#pragma once

#include "sync/credential_store.h"
#include "sync/sync_config_store.h"
#include "sync/sync_job_queue.h"
#include "sync/sync_outcome.h"
#include "sync/sync_status.h"
#include "sync/webdav_sync_config.h"

#include <QObject>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class SettingsStore;
class WebdavClient;

// The cloud backup: copies of the database in a WebDAV folder, uploaded after
// every change while it is switched on, the newest 25 kept, any of them
// restorable.
//
// Uploads and restores run one at a time in the order asked. Backups asked
// for while one is waiting to start are merged into it, so a burst of changes
// gives one upload with the newest data. Every operation completes later on
// the event loop; none blocks it.
class SyncService : public QObject {
    Q_OBJECT
    Q_PROPERTY(SyncStatus status READ getSyncStatus NOTIFY statusChanged)
public:
    using Done = std::function<void(const SyncOutcome &)>;
    // Null on success, else ConnectFailedException, UnAuthorizedException,
    // UnknownException or the error of another kind.
    using TestDone = std::function<void(std::exception_ptr)>;

    // credentialEntry: the keychain entry of the password.
    SyncService(SettingsStore &settings, const QString &credentialEntry, QObject *parent = nullptr);
    ~SyncService() override;

    // The application's service over the process-wide settings store.
    static SyncService &instance();

    // Connects the saved configuration once per run when backup is on.
    void init(std::function<void()> done = {});
    bool isSyncEnable() const;
    void setSyncEnable(bool enabled);
    std::optional<WebdavSyncConfig> loadConfig();
    // Stores the configuration, makes it the service's connection and tests it.
    void saveConfigAndTest(const WebdavSyncConfig &config, TestDone done);
    // Uploads and cleans up when backup is on and connected; not awaited.
    void backupDatabaseIfEnable();
    // Uploads and cleans up now, also when backup is off.
    void backupNow(Done done);
    // The copies in the folder, newest first.
    void listBackupFiles(Done done);
    // Uploads the current data as a "_restore" copy, then replaces it by the file.
    void restoreBackupFile(const QString &file, Done done);

    SyncStatus getSyncStatus() const { return m_status; }
    void setSyncStatus(SyncStatus status);
    qint64 latestSyncUnixTimestamp() const { return m_latestSyncUnixTimestamp; }
    // Shown in amber in the list of copies: a regular copy made after this
    // device's last upload (by another device).
    bool isNewerThanLastUpload(const WebdavEntry &entry) const;
    // No keychain answered: the password lives in memory for this session.
    bool passwordKeptForSessionOnly() const;
    // An earlier version's password is still in the settings file: no
    // keychain has taken it yet.
    bool passwordLeftInSettingsFile() const { return m_config.passwordLeftInSettingsFile(); }
    // The password to use instead of the stored one (the command line's
    // environment variable).
    void setPasswordOverride(const QString &password) { m_passwordOverride = password; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

signals:
    void statusChanged(SyncStatus status);
    // A failure the user must hear about: the text (a translation key) for the red message bar.
    void failureMessage(const QString &text);
    void uploadProgress(qint64 sent, qint64 total);

private:
    using Connected = std::function<void(const SyncOutcome &, int status)>;

    std::shared_ptr<WebdavClient> makeClient(const WebdavSyncConfig &config);
    // Pings the server and makes the folder; status: the HTTP status of a refusal.
    void connectClient(const std::shared_ptr<WebdavClient> &client, Connected done);
    // Continues with the client of this run, created from the saved
    // configuration and connected when there is none yet.
    void withClient(std::function<void(const SyncOutcome &)> then);
    void queueBackup(Done done);
    void runBackup(const std::shared_ptr<QList<Done>> &waiting, SyncJobQueue::Finish finish);
    void runRestore(const QString &file, const Done &done, SyncJobQueue::Finish finish);
    void markConnected();
    // file: the name the uploaded copy got.
    void recordUpload(const QDateTime &started, const QString &file);
    void fail(const QString &error, const QString &message);

    CredentialStore m_credentials;
    SyncConfigStore m_config;
    std::shared_ptr<WebdavClient> m_client;
    // The continuations waiting while the client of this run connects.
    std::shared_ptr<QList<std::function<void(const SyncOutcome &)>>> m_connecting;
    SyncStatus m_status = SyncStatus::unset;
    qint64 m_latestSyncUnixTimestamp = 0;
    SyncJobQueue m_jobs;
    // The callers of the backup that is queued and not yet started.
    std::shared_ptr<QList<Done>> m_queuedBackup;
    std::optional<QString> m_passwordOverride;
    int m_timeoutMs;
};
