#include "cloud_backup_start.h"

#include "sync/sync_service.h"
#include "ui/shell/backup_request.h"

void startCloudBackup()
{
    BackupRequest::setHandler([] { SyncService::instance().backupDatabaseIfEnable(); });
    SyncService::instance().init();
}
