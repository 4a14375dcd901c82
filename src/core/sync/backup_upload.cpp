#include "sync/backup_upload.h"

#include "storage/database_service.h"
#include "storage/private_temp_folder.h"
#include "sync/backup_file_names.h"
#include "sync/webdav_client.h"

namespace {
struct Upload {
    std::shared_ptr<WebdavClient> client;
    std::unique_ptr<PrivateTempFolder> folder;
    QString temporaryName;
    QString finalName;
    BackupUpload::Done done;

    void finish(const SyncOutcome &outcome)
    {
        // The local copy goes first, whatever the outcome.
        folder.reset();
        const BackupUpload::Done callback = std::move(done);
        callback(outcome);
    }
};

void moveIntoPlace(const std::shared_ptr<Upload> &upload)
{
    upload->client->move(
        upload->temporaryName, upload->finalName, [upload](const WebdavResponse &response) {
            if (!response.succeeded()) {
                // Best effort: the next clean-up removes it otherwise.
                upload->client->remove(upload->temporaryName, [](const WebdavResponse &) {});
                upload->finish(
                    SyncOutcome::failure(QStringLiteral("Renaming %1 failed: %2")
                                             .arg(upload->temporaryName, response.describe())));
                return;
            }
            SyncOutcome outcome;
            outcome.ok = true;
            outcome.file = upload->finalName;
            upload->finish(outcome);
        });
}
} // namespace

void BackupUpload::start(const std::shared_ptr<WebdavClient> &client, const QDateTime &started,
                         bool forRestore, const std::function<void()> &onSending, Done done)
{
    auto upload = std::make_shared<Upload>();
    upload->client = client;
    upload->temporaryName = BackupFileNames::temporaryName(started);
    upload->finalName = BackupFileNames::finalName(started, forRestore);
    upload->done = std::move(done);
    QString snapshot;
    try {
        upload->folder = std::make_unique<PrivateTempFolder>(QStringLiteral("vintrel-upload"));
        snapshot = upload->folder->filePath(upload->temporaryName);
        DatabaseService::copyDatabaseTo(snapshot);
    } catch (const std::exception &error) {
        upload->finish(SyncOutcome::failure(QStringLiteral("Copying the database failed: ") +
                                            QString::fromUtf8(error.what())));
        return;
    }
    onSending();
    client->upload(snapshot, upload->temporaryName, [upload](const WebdavResponse &response) {
        if (!response.succeeded()) {
            upload->finish(
                SyncOutcome::failure(QStringLiteral("Uploading %1 failed: %2")
                                         .arg(upload->temporaryName, response.describe())));
            return;
        }
        moveIntoPlace(upload);
    });
}
