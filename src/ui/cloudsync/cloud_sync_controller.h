#pragma once

#include "backup_file_list_model.h"
#include "sync/sync_status.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SyncService;

// The cloud backup screen: the switch, the server form with its check, the
// test of the connection, and the restore of a copy from the server. All the
// work is the SyncService's; the status shown follows it.
class CloudSyncController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route /cloud_sync")
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int status READ status NOTIFY statusChanged)
    // The last test or backup failed.
    Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)
    // A key of the translation table.
    Q_PROPERTY(QString actionKey READ actionKey NOTIFY statusChanged)
    Q_PROPERTY(bool actionEnabled READ actionEnabled NOTIFY statusChanged)
    Q_PROPERTY(QString host READ host WRITE setHost NOTIFY formChanged)
    Q_PROPERTY(QString account READ account WRITE setAccount NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    // Keys of the translation table; empty while the field is accepted.
    Q_PROPERTY(QString accountError READ accountError NOTIFY validationChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY validationChanged)
    // No keychain answered: the password is kept until the application closes.
    Q_PROPERTY(bool passwordSessionOnly READ passwordSessionOnly NOTIFY formChanged)
    Q_PROPERTY(BackupFileListModel *backups READ backups CONSTANT)
    Q_PROPERTY(bool restoring READ restoring NOTIFY restoringChanged)
public:
    // Nutstore's page on the passwords it generates for applications.
    static inline const QString hintAddress =
        QStringLiteral("https://help.jianguoyun.com/?p=2064");

    explicit CloudSyncController(SyncService &service, QObject *parent = nullptr);

    bool enabled() const;
    void setEnabled(bool enabled);
    int status() const { return int(m_status); }
    bool failed() const { return m_status == SyncStatus::unconnected; }
    QString actionKey() const;
    bool actionEnabled() const;
    QString host() const { return m_host; }
    // A field edited by the user: the status goes back to unset.
    void setHost(const QString &host);
    QString account() const { return m_account; }
    void setAccount(const QString &account);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    QString accountError() const { return m_accountError; }
    QString passwordError() const { return m_passwordError; }
    bool passwordSessionOnly() const;
    BackupFileListModel *backups() { return &m_backups; }
    bool restoring() const { return m_restoring; }

    // Checks the form, saves the configuration and tests the connection.
    Q_INVOKABLE void saveAndConnect();
    // Opens the help page in the browser.
    Q_INVOKABLE void openHint();
    // Lists the copies on the server; backupsListed when they are in backups.
    Q_INVOKABLE void listBackups();
    // Asks for confirmation, then restores the copy of the row.
    Q_INVOKABLE void restoreBackup(int row);

signals:
    void enabledChanged();
    void statusChanged();
    void formChanged();
    void validationChanged();
    void restoringChanged();
    // Take the focus away from the fields.
    void unfocusRequested();
    void backupsListed();
    // The copy replaced the data: the screen closes.
    void restored();

private:
    void loadConfig();
    void followService(SyncStatus status);
    // The field's error (none for the address) is cleared by an edit.
    void editField(QString &field, const QString &value, QString *error);
    bool validate();
    void restoreFile(const QString &name);

    SyncService &m_service;
    SyncStatus m_status = SyncStatus::unset;
    QString m_host;
    QString m_account;
    QString m_password;
    QString m_accountError;
    QString m_passwordError;
    BackupFileListModel m_backups;
    bool m_restoring = false;
};
