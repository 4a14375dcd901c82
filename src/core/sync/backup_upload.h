#pragma once

#include "sync/sync_outcome.h"

#include <QDateTime>
#include <functional>
#include <memory>

class WebdavClient;

// One upload of the live database to the backup folder: a consistent
// snapshot in a private temporary folder, PUT under the temporary name, then
// MOVE to the final name. The local snapshot is deleted when the upload ends,
// whether it succeeded or not; the final name exists on the server only once
// the whole file is there. An upload never replaces a copy on the server:
// when its second's name is taken, it takes the name of the next free second.
namespace BackupUpload {
using Done = std::function<void(const SyncOutcome &)>;

// started: the time that names the files; the outcome's file is the name the
// copy got. onSending runs once the snapshot is taken, as the transfer begins.
void start(const std::shared_ptr<WebdavClient> &client, const QDateTime &started, bool forRestore,
           const std::function<void()> &onSending, Done done);
} // namespace BackupUpload
