/*
 * Sets up the automatic backup, tied to the owner, before it initialises the sync service.
 */
#include "cloud_backup_start.h"

#include "storage/my_database.h"
#include "sync/sync_service.h"
#include "ui/cloudsync/automatic_cloud_backup.h"

void startCloudBackup(QObject *owner)
{
    new AutomaticCloudBackup(MyDatabase::instance(), SyncService::instance(), owner);
    SyncService::instance().init();
}
