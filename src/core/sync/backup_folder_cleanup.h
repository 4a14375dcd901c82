#pragma once

#include "sync/sync_outcome.h"

#include <functional>
#include <memory>

class WebdavClient;

// The clean-up after a regular upload: every temporary file left by an
// interrupted upload goes, and when more than maxCopies copies (regular and
// "_restore" alike) are there, the oldest by name goes. One copy is removed
// per clean-up, so a folder that holds more than maxCopies keeps its count.
namespace BackupFolderCleanup {
inline constexpr int maxCopies = 25;
using Done = std::function<void(const SyncOutcome &)>;

// Ends once every removal has been answered; kept is the number of copies left.
void run(const std::shared_ptr<WebdavClient> &client, Done done);
} // namespace BackupFolderCleanup
