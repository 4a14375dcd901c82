#pragma once

#include "sync/sync_outcome.h"

#include <functional>
#include <memory>

class WebdavClient;

// Reading the backup folder.
namespace BackupFolderListing {
using Done = std::function<void(const SyncOutcome &)>;

// Every file of the folder, in the server's order, in the outcome's files.
void listAll(const std::shared_ptr<WebdavClient> &client, Done done);
// The finished copies (regular and "_restore"), newest first by name.
QList<WebdavEntry> newestCopiesFirst(const QList<WebdavEntry> &entries);
} // namespace BackupFolderListing
