/*
 * Runs one file job at a time for the settings rows. start puts the work on a thread pool, and the
 * work returns a conclusion; the watcher then calls onFinished on the controller's thread, which
 * clears the busy flag and runs the conclusion. saveOrShare builds on this: it finds the path,
 * writes the file as a job and, on phones, concludes with share. Messages go through report.
 */
#include "file_job_controller.h"

#include "log/app_log.h"
#include "platform/feature_toggle.h"
#include "platform/file_picker.h"
#include "platform/file_sharer.h"
#include "quick_file_picker.h"
#include "storage/database_error.h"
#include "ui/i18n/messages.h"
#include "ui/shell/failure_message.h"
#include "storage/app_paths.h"
#include "ui/shell/shell_services.h"

#include <QDir>
#include <QPointer>
#include <QQmlEngine>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const char *const notWritten = QT_TRANSLATE_NOOP("Messages", "The file could not be written");
const char *const noDialog = QT_TRANSLATE_NOOP("Messages", "The file dialog cannot be opened");
const char *const noShareSheet =
    QT_TRANSLATE_NOOP("Messages", "The share sheet cannot be opened");
// The subject of a shared backup, read by the receiving application.
const QString shareSubject = QStringLiteral("Backup Data");
} // namespace

FileJobController::FileJobController(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Conclusion>::finished, this,
            &FileJobController::onFinished);
}

FileJobController::~FileJobController()
{
    // The work holds a plain pointer to the controller, so it has to end before the members go.
    m_watcher.waitForFinished();
}

FilePicker &FileJobController::picker()
{
    if (FilePicker *installed = FilePicker::installed()) {
        return *installed;
    }
    if (!m_desktopPicker) {
        // Made at first use, since QML ties its engine to the object only after the constructor.
        m_desktopPicker = std::make_unique<QuickFilePicker>(qmlEngine(this));
    }
    return *m_desktopPicker;
}

void FileJobController::pickerShown(bool shown)
{
    if (!shown) {
        report(Messages::translate(noDialog), true);
    }
}

// The work has to turn its own exceptions into a conclusion, for example with failedWith;
// onFinished handles none.
void FileJobController::start(std::function<Conclusion()> work)
{
    if (m_busy) {
        return;
    }
    m_busy = true;
    emit busyChanged();
    m_watcher.setFuture(QtConcurrent::run(std::move(work)));
}

void FileJobController::onFinished()
{
    const Conclusion conclusion = m_watcher.result();
    // Cleared before the conclusion runs, so that the conclusion, or a listener of finished, can
    // start new work.
    m_busy = false;
    emit busyChanged();
    if (conclusion) {
        conclusion();
    }
}

void FileJobController::report(const QString &message, bool failed)
{
    if (failed) {
        ShellServices::instance().showError(message);
    } else {
        ShellServices::instance().showInfo(message);
    }
    emit finished(message, failed);
}

// Called in the worker's catch block; the exception pointer keeps the error alive until the
// conclusion rethrows it on the interface thread to choose the message. otherKey is kept as a bare
// pointer, so it must outlive the job, as a literal does.
FileJobController::Conclusion FileJobController::failedWith(std::exception_ptr error,
                                                            const char *otherKey)
{
    return [this, error, otherKey] {
        QString message;
        try {
            std::rethrow_exception(error);
        } catch (const DatabaseError &failure) {
            message = failureMessage(failure);
        } catch (const std::exception &failure) {
            LOG_ERROR() << "The file operation failed:" << failure.what();
            message = Messages::translate(otherKey);
        }
        report(message, true);
    };
}

void FileJobController::saveOrShare(const QString &name, const char *dialogTitle,
                                    std::function<void(const QString &path)> write)
{
    if (FeatureToggle::isMobile()) {
        writeInBackground(QDir(AppPaths::tempDirectory()).filePath(name), true, write);
        return;
    }
    if (!FeatureToggle::isDesktop()) {
        return;
    }
    const QPointer<FileJobController> self(this);
    pickerShown(picker().pickSaveFile(Messages::translate(dialogTitle), name,
                                      [self, write](const QString &path) {
                                          if (self) {
                                              self->writeInBackground(path, false, write);
                                          }
                                      }));
}

void FileJobController::writeInBackground(const QString &path, bool shared,
                                          const std::function<void(const QString &path)> &write)
{
    // write is copied into the job, because the caller's reference may end before the background
    // work does.
    start([this, path, shared, write]() -> Conclusion {
        try {
            write(path);
        } catch (...) {
            return failedWith(std::current_exception(), notWritten);
        }
        if (!shared) {
            // An empty conclusion: a file saved through the dialog ends without a message.
            return {};
        }
        return [this, path] { share(path); };
    });
}

void FileJobController::share(const QString &path)
{
    FileSharer *sharer = FileSharer::installed();
    // A missing sharer and a refusal end alike; a sheet that opens reports nothing.
    if (!sharer || !sharer->shareFile(path, shareSubject)) {
        LOG_ERROR() << "The share sheet did not open for" << path;
        report(Messages::translate(noShareSheet), true);
    }
}
