#pragma once

#include "sync/webdav_response.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkReply;
class QNetworkRequest;

// The few WebDAV requests the cloud backup makes, on one folder of a server,
// authenticated with an account and a password (Basic or Digest, as the
// server asks). Every request completes later on the event loop with its
// handler; a request that transfers nothing for the time-out is abandoned
// and completes as unanswered. Redirects are followed only on the folder's
// own origin (scheme, host and port): one elsewhere fails the request.
class WebdavClient : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const WebdavResponse &)>;
    static constexpr int defaultTimeoutMs = 30000;

    // folder: the folder's address, ending with "/"; user information in it is dropped.
    WebdavClient(const QUrl &folder, const QString &account, const QString &password,
                 QObject *parent = nullptr);

    QUrl folder() const { return m_folder; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    void ping(Handler handler);       // OPTIONS on the folder
    void makeFolder(Handler handler); // MKCOL of the folder
    void list(Handler handler);       // PROPFIND of depth 1 on the folder
    // PUT streamed from the local file.
    void upload(const QString &localPath, const QString &name, Handler handler);
    // MOVE with an absolute Destination, never onto an existing file: the
    // server answers 412 when "to" is taken.
    void move(const QString &from, const QString &to, Handler handler);
    void read(const QString &name, Handler handler);   // GET
    void remove(const QString &name, Handler handler); // DELETE

signals:
    void uploadProgress(qint64 sent, qint64 total);

private:
    QUrl fileUrl(const QString &name) const;
    QNetworkRequest request(const QUrl &url) const;
    void custom(const QByteArray &verb, const QNetworkRequest &request, const QByteArray &body,
                Handler handler);
    void watch(QNetworkReply *reply, Handler handler);

    QNetworkAccessManager m_network;
    QUrl m_folder;
    QString m_account;
    QString m_password;
    int m_timeoutMs = defaultTimeoutMs;
};
