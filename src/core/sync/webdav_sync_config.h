#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

// The connection settings of the cloud backup. Its JSON form (settings key
// "sync_config") never holds the password: that lives in the keychain.
struct WebdavSyncConfig {
    // The WebDAV endpoint used when no address is typed (Nutstore, 坚果云).
    static inline const QString defaultHost = QStringLiteral("https://dav.jianguoyun.com/dav/");
    static inline const QString folderName = QStringLiteral("vintrel");

    QString syncName = QStringLiteral("webdav");
    QString webdavHost;
    QString webdavAccount;
    QString webdavPassword;

    // The form stored in the settings: every field but the password.
    QJsonObject toJson() const;
    // Reads the stored form; a password stored by an earlier version is read too.
    static WebdavSyncConfig fromJson(const QJsonObject &json);

    // The typed address (or the default endpoint) joined with the folder name.
    QString realWebdavHost() const;
    // The folder's address, ending with "/".
    QUrl folderUrl() const;
};
