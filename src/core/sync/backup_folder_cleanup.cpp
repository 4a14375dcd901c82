/*
 * Lists the backup folder, decides from that listing what goes, and sends the removals side by
 * side. planFor() makes the whole decision without touching the network; removeAll() carries it
 * out and reports once the last answer is in. A failed listing is passed on unchanged and nothing
 * is removed.
 */
#include "sync/backup_folder_cleanup.h"

#include "log/app_log.h"
#include "sync/backup_file_names.h"
#include "sync/backup_folder_listing.h"
#include "sync/webdav_client.h"

#include <algorithm>

namespace {
// The names to remove and the number of copies that stay.
struct Plan {
    QStringList removed;
    int kept = 0;
};

// Names that are neither temporary nor finished copies land in no list, so foreign files in the
// folder are left alone. With maxCopies at 25, 25 copies lose none, 26 lose one and keep 25, and
// 30 lose one and keep 29.
Plan planFor(const QList<WebdavEntry> &entries)
{
    Plan plan;
    QStringList copies;
    for (const WebdavEntry &entry : entries) {
        if (BackupFileNames::isTemporary(entry.name)) {
            plan.removed << entry.name;
        } else if (BackupFileNames::isBackup(entry.name)) {
            copies << entry.name;
        }
    }
    plan.kept = int(copies.size());
    if (copies.size() > BackupFolderCleanup::maxCopies) {
        // The names share a prefix followed by the timestamp, so sorting them as text puts the
        // oldest copy first.
        std::sort(copies.begin(), copies.end());
        LOG_INFO() << "Webdav sorted files: " + copies.join(QStringLiteral(", "));
        plan.removed << copies.constFirst();
        --plan.kept;
    }
    return plan;
}

void removeAll(const std::shared_ptr<WebdavClient> &client, const Plan &plan,
               const BackupFolderCleanup::Done &done)
{
    SyncOutcome outcome;
    outcome.ok = true;
    outcome.kept = plan.kept;
    if (plan.removed.isEmpty()) {
        done(outcome);
        return;
    }
    // The counter is shared by the callbacks and holds the full number before the first request
    // goes out, so an early answer cannot bring it to zero too soon.
    auto waiting = std::make_shared<qsizetype>(plan.removed.size());
    for (const QString &name : plan.removed) {
        // The answers are not checked: what stays is removed by a later clean-up.
        client->remove(name, [waiting, outcome, done](const WebdavResponse &) {
            if (--*waiting == 0) {
                done(outcome);
            }
        });
    }
}
} // namespace

void BackupFolderCleanup::run(const std::shared_ptr<WebdavClient> &client, Done done)
{
    BackupFolderListing::listAll(client,
                                 [client, done = std::move(done)](const SyncOutcome &listed) {
                                     if (!listed.ok) {
                                         done(listed);
                                         return;
                                     }
                                     removeAll(client, planFor(listed.files), done);
                                 });
}
