/*
 * Replaces the live database with a backup file and tells the user how it went. Both entries, the
 * dialog and the shared files, end in importFile, which runs the replacement as a background job.
 * Each way the job can end returns its own conclusion, and that shows the message later on the
 * interface thread.
 */
#include "backup_import_controller.h"

#include "platform/feature_toggle.h"
#include "platform/file_picker.h"
#include "storage/backup_exceptions.h"
#include "storage/database_service.h"
#include "storage/my_database.h"
#include "ui/i18n/messages.h"

#include <QPointer>
#include <cstdio>

namespace {
const char *const dialogTitle = QT_TRANSLATE_NOOP("Messages", "Import backup");
const char *const imported = QT_TRANSLATE_NOOP("Messages", "Importing backup data successfully");
const char *const notValid = QT_TRANSLATE_NOOP("Messages", "Not valid backup file of vintrel");
const char *const sharedToSelf =
    QT_TRANSLATE_NOOP("Messages", "Please share backup file to other targets");
const char *const failed = QT_TRANSLATE_NOOP("Messages", "Something went wrong; nothing was changed");
} // namespace

BackupImportController::BackupImportController(QObject *parent) : FileJobController(parent) {}

void BackupImportController::importBackup()
{
    // The dialog may answer after the controller is gone.
    const QPointer<BackupImportController> self(this);
    pickerShown(picker().pickOpenFile(Messages::translate(dialogTitle), [self](const QString &path) {
        if (self) {
            self->importFile(path);
        }
    }));
}

void BackupImportController::importSharedFiles(const QStringList &paths)
{
    // Written even for an empty delivery, and flushed so that the line is out before the import
    // starts.
    std::printf("Shared:%s\n", paths.join(QLatin1Char(',')).toUtf8().constData());
    std::fflush(stdout);
    if (!paths.isEmpty()) {
        importFile(paths.constFirst());
    }
}

void BackupImportController::importFile(const QString &path)
{
    const QString live = MyDatabase::instance().path();
    start([this, live, path]() -> Conclusion {
        try {
            if (!DatabaseService::replaceDatabaseFile(live, path)) {
                return [this] { report(Messages::translate(notValid), true); };
            }
        } catch (const BackupToSelfException &) {
            // On a desktop an empty file was picked, not shared back to us.
            const char *key = FeatureToggle::isMobile() ? sharedToSelf : notValid;
            return [this, key] { report(Messages::translate(key), true); };
        } catch (const NewerBackupException &error) {
            // The text of the exception is the message key; it is copied because the exception is
            // gone when the conclusion runs.
            return [this, key = QByteArray(error.what())] {
                report(Messages::translate(key.constData()), true);
            };
        } catch (...) {
            return failedWith(std::current_exception(), failed);
        }
        return [this] {
            // Only a finished replacement gets here, so refused or failed imports announce
            // nothing.
            DatabaseService::announceReplacement();
            report(Messages::translate(imported), false);
        };
    });
}
