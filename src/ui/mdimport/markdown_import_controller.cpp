/*
 * Imports a folder of Markdown notes in the background and reports progress and result to the
 * interface. chooseFolder gets a folder from a picker and passes it to importFolder, which starts
 * run on a worker thread with its own database connection. Progress comes back as queued calls to
 * setProgress, and the outcome through the future watcher to onFinished. There the app's own
 * database is told to look for outside changes before the message is shown. The members are
 * changed on the controller's thread only; run is given all it needs as arguments.
 */
#include "markdown_import_controller.h"

#include "mdimport/markdown_importer.h"
#include "platform/folder_picker.h"
#include "quick_folder_picker.h"
#include "storage/my_database.h"
#include "ui/i18n/messages.h"
#include "ui/shell/failure_message.h"
#include "ui/shell/shell_services.h"

#include <QPointer>
#include <QQmlEngine>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Kept as English source texts and translated at each use; the words after @ are filled in by
// name.
const char *const dialogTitle = QT_TRANSLATE_NOOP("Messages", "Choose a folder of Markdown notes");
const char *const reading = QT_TRANSLATE_NOOP("Messages", "Reading the notes");
const char *const importing = QT_TRANSLATE_NOOP("Messages", "Importing @done of @total");
const char *const imported =
    QT_TRANSLATE_NOOP("Messages", "Imported @count cards, @skipped skipped");
const char *const nothingImported =
    QT_TRANSLATE_NOOP("Messages", "No Markdown file in this folder could be imported");
const char *const noDialog = QT_TRANSLATE_NOOP("Messages", "The folder dialog cannot be opened");
} // namespace

MarkdownImportController::MarkdownImportController(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Outcome>::finished, this,
            &MarkdownImportController::onFinished);
}

MarkdownImportController::~MarkdownImportController()
{
    // A running import is not cancelled, so destruction blocks until it ends. Until then its
    // progress calls still find this object.
    m_watcher.waitForFinished();
}

double MarkdownImportController::progress() const
{
    // -1 means that the total is not known yet; 3 of 12 gives 0.25.
    return m_total > 0 ? double(m_done) / m_total : -1;
}

QString MarkdownImportController::progressText() const
{
    if (m_total == 0) {
        return Messages::translate(reading);
    }
    return Messages::translate(importing, {{QStringLiteral("done"), m_done},
                                           {QStringLiteral("total"), m_total}});
}

void MarkdownImportController::chooseFolder()
{
    FolderPicker *picker = FolderPicker::installed();
    if (!picker) {
        // Made at first need and kept as a member, so the picker outlives this call while its
        // dialog is open. qmlEngine finds an engine only for an object that belongs to one.
        if (!m_desktopPicker) {
            m_desktopPicker = std::make_unique<QuickFolderPicker>(qmlEngine(this));
        }
        picker = m_desktopPicker.get();
    }
    // The answer may come after the controller is gone, in which case the folder is dropped.
    const QPointer<MarkdownImportController> self(this);
    const bool shown = picker->pickFolder(Messages::translate(dialogTitle), [self](const QString &folder) {
        if (self) {
            self->importFolder(folder);
        }
    });
    if (!shown) {
        ShellServices::instance().showError(Messages::translate(noDialog));
    }
}

void MarkdownImportController::importFolder(const QString &folder)
{
    // One import at a time: the watcher follows a single future, and a second one would take its
    // place.
    if (running()) {
        return;
    }
    // Clears the numbers of an earlier import, so the text starts again with reading the notes.
    setProgress(0, 0);
    const QPointer<MarkdownImportController> self(this);
    // A tenth of a percent at most: the interface is told of progress, not flooded.
    auto progress = [self, shown = -1](int done, int total) mutable {
        // Thousandths done, for a total above 0: of 5000 notes, 5 to 9 all give step 1, so one
        // call in five is passed on. The 64-bit product matters from about 2.1 million notes,
        // where done * 1000 no longer fits an int.
        const int step = int(qint64(done) * 1000 / total);
        if (step != shown) {
            shown = step;
            // Called on the worker thread, so the update is queued to the controller's thread,
            // which owns m_done and m_total.
            QMetaObject::invokeMethod(self, [self, done, total] {
                if (self) {
                    self->setProgress(done, total);
                }
            }, Qt::QueuedConnection);
        }
    };
    m_running = true;
    // The database path is read here, before the worker starts, and passed by value.
    m_watcher.setFuture(QtConcurrent::run(&MarkdownImportController::run,
                                          MyDatabase::instance().path(), folder, progress));
    emit runningChanged();
}

MarkdownImportController::Outcome
MarkdownImportController::run(const QString &databasePath, const QString &folder,
                              const std::function<void(int, int)> &progress)
{
    // Ends with either a report or a failure text: a throw skips the assignment of the report.
    // Errors become text here, so onFinished has no exception to handle.
    Outcome outcome;
    try {
        MyDatabase database(databasePath);
        outcome.report = MarkdownImporter(database).importFolder(folder, progress);
    } catch (const MarkdownImportRefused &) {
        outcome.failure = Messages::translate(nothingImported);
    } catch (const std::exception &error) {
        outcome.failure = failureMessage(error);
    }
    return outcome;
}

void MarkdownImportController::setProgress(int done, int total)
{
    m_done = done;
    m_total = total;
    emit progressChanged();
}

void MarkdownImportController::onFinished()
{
    const Outcome outcome = m_watcher.result();
    // Cleared before the finished signal, so a listener can start the next import at once.
    m_running = false;
    emit runningChanged();
    // The cards were written on another connection: every list reads again.
    MyDatabase::instance().refreshIfChangedOutside();
    QString message = outcome.failure;
    // An import that ran through but made no card counts as a failure, with the same text as a
    // refused folder.
    if (outcome.report && outcome.report->cards == 0) {
        message = Messages::translate(nothingImported);
    }
    // From here on a message that is not empty marks the failure; the success text is filled in
    // only afterwards.
    const bool failed = !message.isEmpty();
    if (failed) {
        ShellServices::instance().showError(message);
    } else {
        message = Messages::translate(
            imported, {{QStringLiteral("count"), outcome.report->cards},
                       {QStringLiteral("skipped"), int(outcome.report->skipped.size())}});
        ShellServices::instance().showInfo(message);
    }
    // Sent last, with the same text the user was shown.
    emit finished(message, failed);
}
