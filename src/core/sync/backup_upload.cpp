#include "sync/backup_upload.h"

#include "storage/database_service.h"
#include "storage/my_database.h"
#include "storage/private_temp_folder.h"
#include "sync/backup_file_names.h"
#include "sync/webdav_client.h"

#include <QtConcurrent>

namespace {
// A copy is never put in place of another: when the name of its second is
// taken, the next second's name is tried, up to a minute of names.
constexpr int maxNamesTried = 60;

struct Upload {
    std::shared_ptr<WebdavClient> client;
    std::unique_ptr<PrivateTempFolder> folder;
    QString temporaryName;
    QDateTime named; // the second that names the final copy
    int namesTried = 0;
    bool forRestore = false;
    BackupUpload::Done done;

    void finish(const SyncOutcome &outcome)
    {
        // The local copy goes first, whatever the outcome.
        folder.reset();
        const BackupUpload::Done callback = std::move(done);
        callback(outcome);
    }
};

// 412 Precondition Failed: the MOVE found a file at its destination.
bool nameTaken(const WebdavResponse &response)
{
    return response.status == 412;
}

void moveIntoPlace(const std::shared_ptr<Upload> &upload)
{
    const QString finalName = BackupFileNames::finalName(upload->named, upload->forRestore);
    ++upload->namesTried;
    upload->client->move(
        upload->temporaryName, finalName, [upload, finalName](const WebdavResponse &response) {
            if (nameTaken(response) && upload->namesTried < maxNamesTried) {
                upload->named = upload->named.addSecs(1);
                moveIntoPlace(upload);
                return;
            }
            if (!response.succeeded()) {
                // Best effort: the next clean-up removes it otherwise.
                upload->client->remove(upload->temporaryName, [](const WebdavResponse &) {});
                upload->finish(SyncOutcome::failure(
                    QStringLiteral("Renaming %1 to %2 failed: %3")
                        .arg(upload->temporaryName, finalName, response.describe())));
                return;
            }
            SyncOutcome outcome;
            outcome.ok = true;
            outcome.file = finalName;
            upload->finish(outcome);
        });
}

void send(const std::shared_ptr<Upload> &upload, const QString &snapshot)
{
    upload->client->upload(
        snapshot, upload->temporaryName, [upload](const WebdavResponse &response) {
            if (!response.succeeded()) {
                upload->finish(
                    SyncOutcome::failure(QStringLiteral("Uploading %1 failed: %2")
                                             .arg(upload->temporaryName, response.describe())));
                return;
            }
            moveIntoPlace(upload);
        });
}

void copyFailed(const std::shared_ptr<Upload> &upload, const QString &reason)
{
    upload->finish(SyncOutcome::failure(QStringLiteral("Copying the database failed: ") + reason));
}
} // namespace

void BackupUpload::start(const std::shared_ptr<WebdavClient> &client, const QDateTime &started,
                         bool forRestore, const std::function<void()> &onSending, Done done)
{
    auto upload = std::make_shared<Upload>();
    upload->client = client;
    upload->temporaryName = BackupFileNames::temporaryName(started);
    upload->named = started;
    upload->forRestore = forRestore;
    upload->done = std::move(done);
    QString snapshot;
    try {
        upload->folder = std::make_unique<PrivateTempFolder>(QStringLiteral("vintrel-upload"));
        snapshot = upload->folder->filePath(upload->temporaryName);
    } catch (const std::exception &error) {
        copyFailed(upload, QString::fromUtf8(error.what()));
        return;
    }
    // The copy is read on a connection of its own in a worker thread, so a
    // large database never holds up the interface; the upload goes on in the
    // client's thread.
    const QString live = MyDatabase::instance().path();
    QtConcurrent::run([live, snapshot]() -> QString {
        try {
            DatabaseService::copyDatabaseFileTo(live, snapshot);
            return {};
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
    }).then(client.get(), [upload, snapshot, onSending](const QString &failure) {
        if (!failure.isEmpty()) {
            copyFailed(upload, failure);
            return;
        }
        onSending();
        send(upload, snapshot);
    });
}
