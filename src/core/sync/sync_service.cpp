/*
 * Runs the cloud backup for the application: it connects to the server, queues uploads and
 * restores, and keeps the status and the time of the last upload. Backup, listing and restore
 * requests pass through withClient(), which builds the client on first use and holds requests back
 * while that connection is being made. Backups and restores then go through m_jobs, so they never
 * overlap; listings do not wait for that queue. Results come back through callbacks, and
 * runBackup() and runRestore() record the upload, set the status and call finish last to let the
 * next job start.
 */
#include "sync/sync_service.h"

#include "log/app_log.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "sync/backup_file_names.h"
#include "sync/backup_folder_cleanup.h"
#include "sync/backup_folder_listing.h"
#include "sync/backup_restore.h"
#include "sync/backup_upload.h"
#include "sync/sync_exceptions.h"
#include "sync/webdav_client.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
const char *const backupFailed = QT_TRANSLATE_NOOP("Messages", "Cloud backup failed");
const char *const connectFailed =
    QT_TRANSLATE_NOOP("Messages", "Failed to connect cloud backup service");
const QString notConfigured = QStringLiteral("Cloud backup is not configured");

// Status 0 stands for a request that got no answer. Statuses other than 0 and 401 keep their
// description: a 500 becomes an UnknownException with the text built by refusal().
std::exception_ptr testFailure(const SyncOutcome &outcome, int status)
{
    if (status == 0) {
        return std::make_exception_ptr(ConnectFailedException());
    }
    if (status == 401) {
        return std::make_exception_ptr(UnAuthorizedException());
    }
    return std::make_exception_ptr(UnknownException(outcome.error));
}

SyncOutcome refusal(const QString &step, const WebdavResponse &response)
{
    return SyncOutcome::failure(step + QStringLiteral(" failed: ") + response.describe());
}
} // namespace

// m_config keeps a reference to m_credentials, and the timestamp is read through m_config, so the
// three have to be initialised in this order.
SyncService::SyncService(SettingsStore &settings, const QString &credentialEntry, QObject *parent)
    : QObject(parent), m_credentials(credentialEntry), m_config(settings, m_credentials),
      m_latestSyncUnixTimestamp(m_config.latestTimestamp()),
      m_timeoutMs(WebdavClient::defaultTimeoutMs)
{
}

SyncService::~SyncService() = default;

SyncService &SyncService::instance()
{
    // The data folder is part of the entry's name, so installations with different data folders do
    // not overwrite each other's password.
    static SyncService service(SettingsStore::instance(),
                               QStringLiteral("webdav:") + AppPaths::dataDirectory());
    return service;
}

// done runs in every case, also after a failed connection, which withClient() has by then reported
// through fail(). With the backup switched off or a client already present it runs before init()
// returns.
void SyncService::init(std::function<void()> done)
{
    if (!isSyncEnable() || m_client) {
        if (done) {
            done();
        }
        return;
    }
    withClient([done](const SyncOutcome &) {
        if (done) {
            done();
        }
    });
}

bool SyncService::isSyncEnable() const
{
    return m_config.isEnabled();
}

void SyncService::setSyncEnable(bool enabled)
{
    if (!enabled) {
        setSyncStatus(SyncStatus::unset);
    }
    m_config.setEnabled(enabled);
}

std::optional<WebdavSyncConfig> SyncService::loadConfig()
{
    return m_config.load();
}

// The exception pointer given to done is null on success. A configuration that cannot be saved
// ends here with the present client untouched; otherwise the new client takes its place before the
// test has an answer.
void SyncService::saveConfigAndTest(const WebdavSyncConfig &config, TestDone done)
{
    try {
        m_config.save(config);
    } catch (...) {
        done(std::current_exception());
        return;
    }
    m_client = makeClient(config);
    connectClient(m_client, [this, done](const SyncOutcome &outcome, int status) {
        if (!outcome.ok) {
            LOG_ERROR() << "Testing the cloud backup connection failed:" << outcome.error;
            // fail() is not used, so no failureMessage is emitted: the caller receives the
            // exception and can show its text.
            setSyncStatus(SyncStatus::unconnected);
            done(testFailure(outcome, status));
            return;
        }
        markConnected();
        done(nullptr);
    });
}

void SyncService::backupDatabaseIfEnable()
{
    // Unlike backupNow(), this never makes the first connection: without a client the request is
    // dropped.
    if (isSyncEnable() && m_client) {
        withClient([this](const SyncOutcome &connected) {
            if (connected.ok) {
                // The empty callback means nobody waits for the result; queueBackup() leaves it
                // out of its list.
                queueBackup({});
            }
        });
    }
}

void SyncService::backupNow(Done done)
{
    withClient([this, done](const SyncOutcome &connected) {
        if (!connected.ok) {
            done(connected);
            return;
        }
        queueBackup(done);
    });
}

void SyncService::listBackupFiles(Done done)
{
    withClient([this, done](const SyncOutcome &connected) {
        if (!connected.ok) {
            done(connected);
            return;
        }
        BackupFolderListing::listAll(m_client, [done](SyncOutcome listed) {
            // A failed listing carries no files, so this yields an empty list and the error passes
            // through unchanged.
            listed.files = BackupFolderListing::newestCopiesFirst(listed.files);
            done(listed);
        });
    });
}

void SyncService::restoreBackupFile(const QString &file, Done done)
{
    // A plain name of a copy: nothing outside the backup folder is ever read.
    if (!BackupFileNames::isBackup(file) || file.contains(QLatin1Char('/')) ||
        file.contains(QLatin1Char('\\')) || file.startsWith(QLatin1Char('.'))) {
        done(SyncOutcome::failure(
            QStringLiteral("\"%1\" is not the name of a backup copy").arg(file)));
        return;
    }
    withClient([this, file, done](const SyncOutcome &connected) {
        if (!connected.ok) {
            done(connected);
            return;
        }
        // Queued with the backups, so that an upload never reads the live database while a restore
        // replaces it.
        m_jobs.add([this, file, done](SyncJobQueue::Finish finish) {
            runRestore(file, done, std::move(finish));
        });
    });
}

void SyncService::setSyncStatus(SyncStatus status)
{
    if (m_status != status) {
        m_status = status;
        emit statusChanged(status);
    }
}

// The time in the name is preferred and the server's modification time is the fallback. A stored
// time of 0 means no upload is known, so there is nothing to compare with. The comparison is
// strict: a copy of exactly the recorded time is not newer.
bool SyncService::isNewerThanLastUpload(const WebdavEntry &entry) const
{
    if (BackupFileNames::isRestoreCopy(entry.name) || m_latestSyncUnixTimestamp == 0) {
        return false;
    }
    const QDateTime time =
        BackupFileNames::extractDatetimeFromFilename(entry.name).value_or(entry.lastModified);
    return time.isValid() && m_latestSyncUnixTimestamp < time.toMSecsSinceEpoch();
}

bool SyncService::passwordKeptForSessionOnly() const
{
    // With an override in use, the place where the stored password is kept does not matter.
    return !m_passwordOverride && m_config.passwordKeptForSessionOnly();
}

std::shared_ptr<WebdavClient> SyncService::makeClient(const WebdavSyncConfig &config)
{
    auto client =
        std::make_shared<WebdavClient>(config.folderUrl(), config.webdavAccount,
                                       m_passwordOverride.value_or(config.webdavPassword));
    client->setTimeout(m_timeoutMs);
    connect(client.get(), &WebdavClient::uploadProgress, this, &SyncService::uploadProgress);
    return client;
}

// Two steps: a ping that must answer 200, then the request for the folder. done receives the HTTP
// status of the step that decided, which testFailure() turns into an exception. The callback of
// the ping holds the client, keeping it alive until the second request is sent.
void SyncService::connectClient(const std::shared_ptr<WebdavClient> &client, Connected done)
{
    client->ping([client, done](const WebdavResponse &pinged) {
        if (!pinged.is(200)) {
            done(refusal(QStringLiteral("Connecting"), pinged), pinged.status);
            return;
        }
        client->makeFolder([done](const WebdavResponse &made) {
            // 405: the folder is there already.
            if (made.status != 201 && made.status != 405) {
                done(refusal(QStringLiteral("Making the backup folder"), made), made.status);
                return;
            }
            SyncOutcome outcome;
            outcome.ok = true;
            done(outcome, made.status);
        });
    });
}

void SyncService::withClient(std::function<void(const SyncOutcome &)> then)
{
    // Has to be checked before m_client, which is already set while the connection is still being
    // made.
    if (m_connecting) {
        // Nothing is sent before the folder is known to be there.
        m_connecting->append(std::move(then));
        return;
    }
    if (m_client) {
        SyncOutcome ready;
        ready.ok = true;
        then(ready);
        return;
    }
    const std::optional<WebdavSyncConfig> config = loadConfig();
    if (!config) {
        then(SyncOutcome::failure(notConfigured));
        return;
    }
    m_client = makeClient(*config);
    m_connecting = std::make_shared<QList<std::function<void(const SyncOutcome &)>>>();
    m_connecting->append(std::move(then));
    connectClient(m_client, [this](const SyncOutcome &outcome, int) {
        if (outcome.ok) {
            markConnected();
        } else {
            fail(outcome.error, QString::fromLatin1(connectFailed));
        }
        // Taken out of the member first: a continuation that calls withClient() again then goes
        // straight on instead of appending to the list being walked.
        const auto waiting = std::move(m_connecting);
        for (const auto &continuation : *waiting) {
            continuation(outcome);
        }
    });
}

// Requests that arrive while a backup is still waiting in the queue share it. If one upload is
// running and two more requests come in, a single further upload answers both.
void SyncService::queueBackup(Done done)
{
    if (m_queuedBackup) {
        if (done) {
            m_queuedBackup->append(std::move(done));
        }
        return;
    }
    auto waiting = std::make_shared<QList<Done>>();
    if (done) {
        waiting->append(std::move(done));
    }
    // Must be set before add(), which may start runBackup() at once. Set afterwards, it would
    // still point to a backup already begun, and later requests would join that one.
    m_queuedBackup = waiting;
    m_jobs.add(
        [this, waiting](SyncJobQueue::Finish finish) { runBackup(waiting, std::move(finish)); });
}

void SyncService::runBackup(const std::shared_ptr<QList<Done>> &waiting,
                            SyncJobQueue::Finish finish)
{
    if (m_queuedBackup == waiting) {
        // Requests from now on need an upload of their own: the data may change.
        m_queuedBackup.reset();
    }
    // Upload and clean-up keep to this client even if saveConfigAndTest() replaces m_client in the
    // meantime.
    const std::shared_ptr<WebdavClient> client = m_client;
    const QDateTime started = QDateTime::currentDateTime();
    auto complete = [this, waiting, finish](const SyncOutcome &outcome) {
        if (outcome.ok) {
            setSyncStatus(SyncStatus::connected);
        } else {
            fail(outcome.error, QString::fromLatin1(backupFailed));
        }
        // queueBackup() lets no empty callback into the list, so none is checked for here.
        for (const Done &done : *waiting) {
            done(outcome);
        }
        finish();
    };
    BackupUpload::start(
        client, started, false, [this] { setSyncStatus(SyncStatus::syncing); },
        [this, client, started, complete](const SyncOutcome &uploaded) {
            if (!uploaded.ok) {
                complete(uploaded);
                return;
            }
            // Recorded before the clean-up: the copy is on the server by now, even if the folder
            // then cannot be listed and the outcome becomes a failure.
            recordUpload(started, uploaded.file);
            BackupFolderCleanup::run(client, [complete, uploaded](SyncOutcome cleaned) {
                // The clean-up's outcome brings the number of copies kept but no file name, so the
                // name is carried over from the upload.
                cleaned.file = uploaded.file;
                complete(cleaned);
            });
        });
}

void SyncService::runRestore(const QString &file, const Done &done, SyncJobQueue::Finish finish)
{
    const QDateTime started = QDateTime::currentDateTime();
    BackupRestore::run(
        m_client, file, started, [this] { setSyncStatus(SyncStatus::syncing); },
        [this, started, done, finish](const SyncOutcome &outcome) {
            // A file name means that the "_restore" copy was uploaded, which also holds when the
            // download or the replacement failed afterwards.
            if (!outcome.file.isEmpty()) {
                recordUpload(started, outcome.file);
            }
            if (outcome.ok) {
                setSyncStatus(SyncStatus::connected);
            } else {
                // A message is set only when the copy was refused as invalid or too new; other
                // failures get the general text.
                fail(outcome.error, outcome.message.isEmpty() ? QString::fromLatin1(backupFailed)
                                                              : outcome.message);
            }
            done(outcome);
            finish();
        });
}

void SyncService::markConnected()
{
    setSyncStatus(SyncStatus::connected);
    m_latestSyncUnixTimestamp = m_config.latestTimestamp();
}

void SyncService::recordUpload(const QDateTime &started, const QString &file)
{
    // A copy named for a later second, its own being taken, is no newer than this upload.
    const QDateTime named = BackupFileNames::extractDatetimeFromFilename(file).value_or(started);
    // Names carry whole seconds while started has milliseconds. For a start at 12:00:00.500, a
    // file named 12:00:00 leaves 12:00:00.500, and one moved on to 12:00:03 gives 12:00:03.000.
    // Either way isNewerThanLastUpload() does not report this copy as newer.
    m_latestSyncUnixTimestamp = std::max(started, named).toMSecsSinceEpoch();
    m_config.setLatestTimestamp(m_latestSyncUnixTimestamp);
}

// error goes to the log only, message is what listeners of failureMessage receive. The status
// changes first, so they already find the service unconnected.
void SyncService::fail(const QString &error, const QString &message)
{
    LOG_ERROR() << error;
    setSyncStatus(SyncStatus::unconnected);
    emit failureMessage(message);
}
