/*
 * Exports the live database through saveOrShare. The live path is read before the job starts and
 * captured, so the background copy needs only the two paths.
 */
#include "backup_export_controller.h"

#include "backup/backup_files.h"
#include "storage/database_service.h"
#include "storage/my_database.h"

BackupExportController::BackupExportController(QObject *parent) : FileJobController(parent) {}

void BackupExportController::exportBackup()
{
    const QString live = MyDatabase::instance().path();
    saveOrShare(backupFileName(), QT_TRANSLATE_NOOP("Messages", "Export backup"),
                [live](const QString &path) { DatabaseService::copyDatabaseFileTo(live, path); });
}
