/*
 * Joins the form on the screen to the SyncService, which does the storing, testing, listing and
 * restoring. The form is filled from the stored configuration at construction; an edit sets the
 * service's status to unset, and saveAndConnect validates, saves and tests. The service answers
 * through callbacks that may run after the screen has closed, so each holds a QPointer to the
 * controller and checks it before touching members.
 */
#include "cloud_sync_controller.h"

#include "sync/sync_exceptions.h"
#include "sync/sync_service.h"
#include "sync_status_texts.h"
#include "ui/i18n/messages.h"
#include "ui/shell/failure_message.h"
#include "ui/shell/shell_services.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

namespace {
// These are only marked for the translation tools here; the lookup happens at each use, so the
// texts follow a change of language.
const char *const emptyField = QT_TRANSLATE_NOOP("Messages", "This field cant be empty");
const char *const listingFailed =
    QT_TRANSLATE_NOOP("Messages", "Failed to connect cloud backup service");
const char *const backupFailed = QT_TRANSLATE_NOOP("Messages", "Cloud backup failed");
const char *const restoredText = QT_TRANSLATE_NOOP("Messages", "Restore successfully");
const char *const confirmTitle = QT_TRANSLATE_NOOP("Messages", "Restore @file?");
const char *const confirmText = QT_TRANSLATE_NOOP(
    "Messages", "The cards on this device are replaced by the backup. They are uploaded "
                "first as a copy whose name ends with _restore.");

// The words for a failed connection test: the exception's own text.
QString testFailureText(const std::exception_ptr &error)
{
    // Rethrowing is the way to look into an exception_ptr. The text of a SyncException is itself a
    // translation key, while other exceptions go through failureMessage.
    try {
        std::rethrow_exception(error);
    } catch (const SyncException &failure) {
        return Messages::translate(failure.what());
    } catch (const std::exception &failure) {
        return failureMessage(failure);
    }
}
} // namespace

CloudSyncController::CloudSyncController(SyncService &service, QObject *parent)
    : QObject(parent), m_service(service), m_status(service.getSyncStatus())
{
    // Fills the members directly and not through the setters, because editField would set the
    // status to unset on merely opening the screen.
    loadConfig();
    connect(&m_service, &SyncService::statusChanged, this, &CloudSyncController::followService);
}

void CloudSyncController::loadConfig()
{
    try {
        if (const std::optional<WebdavSyncConfig> config = m_service.loadConfig()) {
            m_host = config->webdavHost;
            m_account = config->webdavAccount;
            m_password = config->webdavPassword;
        }
    } catch (const std::exception &error) {
        ShellServices::instance().showError(failureMessage(error));
    }
}

void CloudSyncController::followService(SyncStatus status)
{
    m_status = status;
    emit statusChanged();
}

bool CloudSyncController::enabled() const
{
    return m_service.isSyncEnable();
}

void CloudSyncController::setEnabled(bool enabled)
{
    if (enabled != m_service.isSyncEnable()) {
        m_service.setSyncEnable(enabled);
        // Both signals are needed: actionEnabled depends on the switch too, but QML reads it again
        // only on statusChanged.
        emit enabledChanged();
        emit statusChanged();
    }
}

QString CloudSyncController::actionKey() const
{
    return SyncStatusTexts::actionKey(m_status);
}

bool CloudSyncController::actionEnabled() const
{
    // What remains is unset and unconnected: there is something to try only before the first test,
    // after an edit or after a failure.
    return enabled() && m_status != SyncStatus::connected && m_status != SyncStatus::syncing;
}

void CloudSyncController::setHost(const QString &host)
{
    editField(m_host, host, nullptr);
}

void CloudSyncController::setAccount(const QString &account)
{
    editField(m_account, account, &m_accountError);
}

void CloudSyncController::setPassword(const QString &password)
{
    editField(m_password, password, &m_passwordError);
}

void CloudSyncController::editField(QString &field, const QString &value, QString *error)
{
    // Writing back the same text, as a QML binding may do, must not discard a connected status.
    if (field == value) {
        return;
    }
    field = value;
    emit formChanged();
    if (error && !error->isEmpty()) {
        error->clear();
        emit validationChanged();
    }
    // The settings tested earlier no longer match the form; with the switch on, this also makes
    // the action button usable again.
    m_service.setSyncStatus(SyncStatus::unset);
}

bool CloudSyncController::passwordSessionOnly() const
{
    return m_service.passwordKeptForSessionOnly();
}

bool CloudSyncController::validate()
{
    // Spaces alone count as empty, because saveAndConnect trims the values before storing them.
    // The address is not checked here.
    const auto check = [](const QString &value) {
        return value.trimmed().isEmpty() ? QString::fromLatin1(emptyField) : QString();
    };
    m_accountError = check(m_account);
    m_passwordError = check(m_password);
    emit validationChanged();
    return m_accountError.isEmpty() && m_passwordError.isEmpty();
}

void CloudSyncController::saveAndConnect()
{
    if (!validate()) {
        return;
    }
    WebdavSyncConfig config;
    config.webdavHost = m_host.trimmed();
    config.webdavAccount = m_account.trimmed();
    config.webdavPassword = m_password.trimmed();
    m_service.setSyncStatus(SyncStatus::connected);
    // The callback reaches the service through its own reference, not through the controller, so
    // the status is set and the first backup requested even when the screen has closed meanwhile.
    // The service itself must outlive the test.
    const QPointer<CloudSyncController> self(this);
    SyncService &service = m_service;
    m_service.saveConfigAndTest(config, [self, &service](std::exception_ptr error) {
        if (error) {
            service.setSyncStatus(SyncStatus::unconnected);
            ShellServices::instance().showError(testFailureText(error));
        } else {
            service.setSyncStatus(SyncStatus::connected);
            service.backupDatabaseIfEnable();
            if (self) {
                emit self->unfocusRequested();
            }
        }
        if (self) {
            // passwordSessionOnly is announced by formChanged as well, and saving the password may
            // have changed its value.
            emit self->formChanged();
        }
    });
}

void CloudSyncController::openHint()
{
    QDesktopServices::openUrl(QUrl(hintAddress));
}

void CloudSyncController::listBackups()
{
    const QPointer<CloudSyncController> self(this);
    m_service.listBackupFiles([self](const SyncOutcome &outcome) {
        // With the screen gone there is no dialog to fill, so a failed listing is not reported
        // either.
        if (!self) {
            return;
        }
        if (!outcome.ok) {
            ShellServices::instance().showError(Messages::translate(listingFailed) +
                                                QStringLiteral(": ") + outcome.error);
            return;
        }
        SyncService &service = self->m_service;
        // setFiles calls this check while it runs and does not keep it, so capturing the local
        // reference is enough.
        self->m_backups.setFiles(outcome.files, [&service](const WebdavEntry &entry) {
            return service.isNewerThanLastUpload(entry);
        });
        emit self->backupsListed();
    });
}

void CloudSyncController::restoreBackup(int row)
{
    // The name is taken before the question is asked: a new listing could put another file at this
    // row before the user confirms.
    const QString name = m_backups.nameAt(row);
    if (name.isEmpty()) {
        return;
    }
    const QPointer<CloudSyncController> self(this);
    ShellServices::instance().showSimpleDialog(
        Messages::translate(confirmTitle, {{QStringLiteral("file"), name}}),
        Messages::translate(confirmText), [self, name] {
            ShellServices::instance().closeDialog();
            if (self) {
                self->restoreFile(name);
            }
        });
}

void CloudSyncController::restoreFile(const QString &name)
{
    m_restoring = true;
    emit restoringChanged();
    const QPointer<CloudSyncController> self(this);
    m_service.restoreBackupFile(name, [self](const SyncOutcome &outcome) {
        // Unlike in listBackups, the result is shown before the check of self, since the user
        // should learn of it even after leaving the screen.
        if (outcome.ok) {
            ShellServices::instance().showInfo(Messages::translate(restoredText));
        } else {
            ShellServices::instance().showError(outcome.message.isEmpty()
                                                    ? Messages::translate(backupFailed)
                                                    : Messages::translate(
                                                          outcome.message.toUtf8().constData()));
        }
        if (!self) {
            return;
        }
        self->m_restoring = false;
        emit self->restoringChanged();
        // Sent last, after restoring is false again, because the screen closes on it.
        if (outcome.ok) {
            emit self->restored();
        }
    });
}
