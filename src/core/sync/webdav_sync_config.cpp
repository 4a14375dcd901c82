/*
 * Converts the connection settings to and from JSON and derives the backup folder's address from
 * them.
 */
#include "sync/webdav_sync_config.h"

namespace {
const QString syncTypeKey = QStringLiteral("syncType");
const QString syncNameKey = QStringLiteral("syncName");
const QString hostKey = QStringLiteral("webdavHost");
const QString accountKey = QStringLiteral("webdavAccount");
const QString passwordKey = QStringLiteral("webdavPassword");
} // namespace

QJsonObject WebdavSyncConfig::toJson() const
{
    return {{syncTypeKey, QStringLiteral("webdav")},
            {syncNameKey, syncName},
            {hostKey, webdavHost},
            {accountKey, webdavAccount}};
}

WebdavSyncConfig WebdavSyncConfig::fromJson(const QJsonObject &json)
{
    WebdavSyncConfig config;
    // Missing keys are no error: the name falls back to "webdav" and the other fields become
    // empty.
    config.syncName = json.value(syncNameKey).toString(QStringLiteral("webdav"));
    config.webdavHost = json.value(hostKey).toString();
    config.webdavAccount = json.value(accountKey).toString();
    config.webdavPassword = json.value(passwordKey).toString();
    return config;
}

QString WebdavSyncConfig::realWebdavHost() const
{
    // Blanks alone count as no address. Both "host/dav" and "host/dav/" give "host/dav/vintrel",
    // so a typed trailing slash makes no difference.
    const QString host = webdavHost.trimmed().isEmpty() ? defaultHost : webdavHost.trimmed();
    return host.endsWith(QLatin1Char('/')) ? host + folderName
                                           : host + QLatin1Char('/') + folderName;
}

QUrl WebdavSyncConfig::folderUrl() const
{
    // The closing slash is required by WebdavClient, which appends file names directly to this
    // path.
    return QUrl(realWebdavHost() + QLatin1Char('/'));
}
