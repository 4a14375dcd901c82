#include "sync/backup_restore.h"

#include "log/app_log.h"
#include "storage/backup_exceptions.h"
#include "storage/database_service.h"
#include "storage/my_database.h"
#include "sync/backup_upload.h"
#include "sync/webdav_client.h"

#include <QtConcurrent>

namespace {
// What a download that replaced the live database, or failed to, comes to.
SyncOutcome outcomeOfReplacing(const QString &file, const std::exception_ptr &failure)
{
    SyncOutcome outcome;
    try {
        if (failure) {
            std::rethrow_exception(failure);
        }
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

// Checks the downloaded copy and puts it in place of the live database on a
// connection of its own in a worker thread, so a large copy never holds up
// the interface; then, back on the client's thread, tells the live database.
// The outcome's file is the "_restore" copy, uploaded whatever follows.
void replaceBy(const std::shared_ptr<WebdavClient> &client, const QString &file,
               const WebdavResponse &response, const QString &restoreCopy,
               const BackupRestore::Done &done)
{
    if (!response.is(200)) {
        SyncOutcome outcome = SyncOutcome::failure(
            QStringLiteral("Downloading %1 failed: %2").arg(file, response.describe()));
        outcome.file = restoreCopy;
        done(outcome);
        return;
    }
    const QString live = MyDatabase::instance().path();
    QtConcurrent::run([live, bytes = response.body]() -> std::exception_ptr {
        try {
            DatabaseService::replaceDatabaseFileByBytes(live, bytes);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    }).then(client.get(), [file, restoreCopy, done](const std::exception_ptr &failure) {
        SyncOutcome outcome = outcomeOfReplacing(file, failure);
        if (outcome.ok) {
            DatabaseService::announceReplacement();
        }
        outcome.file = restoreCopy;
        done(outcome);
    });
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
            client->read(file, [client, file, copy = uploaded.file,
                                done](const WebdavResponse &response) {
                replaceBy(client, file, response, copy, done);
            });
        });
}
