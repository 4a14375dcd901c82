#pragma once

#include "sync/sync_outcome.h"

#include <QDateTime>
#include <functional>
#include <memory>

class WebdavClient;

// Putting one copy from the backup folder in place of the live database.
// The current data is uploaded first as a "_restore" copy; only when that
// upload went through is the chosen copy downloaded. The downloaded bytes
// are checked like an imported file, on a private copy, before anything is
// replaced: a damaged download, or one that is no database of this
// application, is refused and the live database stays as it was.
namespace BackupRestore {
using Done = std::function<void(const SyncOutcome &)>;

void run(const std::shared_ptr<WebdavClient> &client, const QString &file, const QDateTime &started,
         const std::function<void()> &onSending, Done done);
} // namespace BackupRestore
