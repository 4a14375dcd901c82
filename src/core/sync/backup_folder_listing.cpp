/*
 * Reads the backup folder from the server and turns the answer into entries, and picks and orders
 * the finished copies among them. Both kinds of failure, a refused request and an unreadable body,
 * reach the caller as an outcome with ok false.
 */
#include "sync/backup_folder_listing.h"

#include "log/app_log.h"
#include "sync/backup_file_names.h"
#include "sync/webdav_client.h"
#include "sync/webdav_listing.h"

#include <algorithm>

void BackupFolderListing::listAll(const std::shared_ptr<WebdavClient> &client, Done done)
{
    client->list([done = std::move(done)](const WebdavResponse &response) {
        // 207 Multi-Status is what WebDAV answers to a successful listing; even a plain 200 counts
        // as a failure here.
        if (!response.is(207)) {
            done(SyncOutcome::failure(QStringLiteral("Listing the backup folder failed: ") +
                                      response.describe()));
            return;
        }
        SyncOutcome outcome;
        try {
            outcome.files = WebdavListing::parse(response.body);
            outcome.ok = true;
        } catch (const std::exception &error) {
            outcome.error = QString::fromUtf8(error.what());
        }
        done(outcome);
    });
}

QList<WebdavEntry> BackupFolderListing::newestCopiesFirst(const QList<WebdavEntry> &entries)
{
    QList<WebdavEntry> copies;
    std::copy_if(entries.cbegin(), entries.cend(), std::back_inserter(copies),
                 [](const WebdavEntry &entry) { return BackupFileNames::isBackup(entry.name); });
    // Descending by name. For copies of the same second "_restore.db" comes before ".db", because
    // '_' sorts after '.'.
    std::sort(copies.begin(), copies.end(),
              [](const WebdavEntry &a, const WebdavEntry &b) { return a.name > b.name; });
    QStringList names;
    for (const WebdavEntry &entry : copies) {
        names << entry.name;
    }
    LOG_INFO() << "Webdav sorted files: " + names.join(QStringLiteral(", "));
    return copies;
}
