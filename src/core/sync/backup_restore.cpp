#include "sync/backup_restore.h"

#include "log/app_log.h"
#include "storage/backup_exceptions.h"
#include "storage/database_service.h"
#include "sync/backup_upload.h"
#include "sync/webdav_client.h"

namespace {
// The outcome's file is the "_restore" copy, uploaded whatever follows.
SyncOutcome replaceBy(const QString &file, const WebdavResponse &response)
{
    if (!response.is(200)) {
        return SyncOutcome::failure(
            QStringLiteral("Downloading %1 failed: %2").arg(file, response.describe()));
    }
    SyncOutcome outcome;
    try {
        DatabaseService::replaceDatabaseByBytes(response.body);
        outcome.ok = true;
    } catch (const InvalidBackupException &error) {
        outcome.error = file + QStringLiteral(": ") + QString::fromUtf8(error.what());
        outcome.message = QString::fromUtf8(error.what());
    } catch (const NewerBackupException &error) {
        outcome.error = file + QStringLiteral(": ") + QString::fromUtf8(error.what());
        outcome.message = QString::fromUtf8(error.what());
    } catch (const std::exception &error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    return outcome;
}
} // namespace

void BackupRestore::run(const std::shared_ptr<WebdavClient> &client, const QString &file,
                        const QDateTime &started, const std::function<void()> &onSending, Done done)
{
    LOG_INFO() << "backup database before restore backup file";
    BackupUpload::start(
        client, started, true, onSending,
        [client, file, done = std::move(done)](const SyncOutcome &uploaded) {
            if (!uploaded.ok) {
                done(uploaded);
                return;
            }
            LOG_INFO() << "try to restore backup file";
            client->read(file, [file, copy = uploaded.file, done](const WebdavResponse &response) {
                SyncOutcome outcome = replaceBy(file, response);
                outcome.file = copy;
                done(outcome);
            });
        });
}
