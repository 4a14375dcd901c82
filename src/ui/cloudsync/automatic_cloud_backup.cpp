/*
 * Puts a watcher on the database that asks the service for a backup, and shows the service's
 * failures; once constructed, it needs no further calls.
 */
#include "automatic_cloud_backup.h"

#include "storage/my_database.h"
#include "sync/sync_service.h"
#include "ui/i18n/messages.h"
#include "ui/shell/shell_services.h"

AutomaticCloudBackup::AutomaticCloudBackup(MyDatabase &database, SyncService &service,
                                           QObject *parent)
    : QObject(parent),
      m_changes(database.addWatcher(MyDatabase::everyTable(), [&service](const ChangeSet &) {
          // The service is held by reference, so it must outlive the watcher.
          service.backupDatabaseIfEnable();
      }))
{
    connect(&service, &SyncService::failureMessage, this, [](const QString &key) {
        ShellServices::instance().showError(Messages::translate(key.toUtf8().constData()));
    });
}
