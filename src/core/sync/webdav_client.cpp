/*
 * Sends each operation as one asynchronous request and hands its reply on as a plain response
 * struct. The public methods build the request with request() and fileUrl(), send it themselves or
 * through custom(), and leave the reply to watch(), which calls the handler when it finishes. The
 * requests share one network manager, whose authenticationRequired signal is answered with the
 * stored account and password. The time-out is read while a request is built, so a later change
 * does not affect requests already sent.
 */
#include "sync/webdav_client.h"

#include <QAuthenticator>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// Asks for just the two properties the listing parser reads; the href is part of every response
// element anyway.
const QByteArray propfindBody = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                "<d:propfind xmlns:d=\"DAV:\"><d:prop>"
                                "<d:getlastmodified/><d:resourcetype/>"
                                "</d:prop></d:propfind>";

// Qt's own text for a refused redirect names no address.
QString errorTextOf(QNetworkReply *reply)
{
    if (reply->error() == QNetworkReply::InsecureRedirectError) {
        return QStringLiteral("The server sent the request on to another server (%1); the "
                              "password goes to no server but the folder's own")
            .arg(reply->header(QNetworkRequest::LocationHeader).toUrl().toString());
    }
    return reply->errorString();
}

// QAuthenticator sends the account and the password as Latin-1, for Basic
// and Digest alike, where servers and other clients take UTF-8. Each byte of
// the UTF-8 form given as the Latin-1 character of its value goes out as
// that very byte.
QString asUtf8Bytes(const QString &text)
{
    // For example "é" becomes the two characters U+00C3 and U+00A9, which leave as the UTF-8 bytes
    // C3 A9 instead of the single byte E9.
    return QString::fromLatin1(text.toUtf8());
}

WebdavResponse responseOf(QNetworkReply *reply)
{
    WebdavResponse response;
    // Without an answer the attribute is missing and toInt() gives 0, the value answered() tests
    // for. A 404 fills in both status and error text; a transfer cut off after the headers can
    // leave 200 with an error text, which is why succeeded() checks both.
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        response.errorText = errorTextOf(reply);
    }
    response.body = reply->readAll();
    return response;
}
} // namespace

WebdavClient::WebdavClient(const QUrl &folder, const QString &account, const QString &password,
                           QObject *parent)
    : QObject(parent), m_folder(folder.adjusted(QUrl::RemoveUserInfo)), m_account(account),
      m_password(password)
{
    // A redirect to another scheme, host or port would carry the password there.
    m_network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    connect(&m_network, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply *, QAuthenticator *authenticator) {
                authenticator->setUser(asUtf8Bytes(m_account));
                authenticator->setPassword(asUtf8Bytes(m_password));
            });
}

void WebdavClient::ping(Handler handler)
{
    custom("OPTIONS", request(m_folder), {}, std::move(handler));
}

// When the folder already exists, WebDAV servers refuse with 405, which reaches the handler like
// any other response.
void WebdavClient::makeFolder(Handler handler)
{
    custom("MKCOL", request(m_folder), {}, std::move(handler));
}

void WebdavClient::list(Handler handler)
{
    QNetworkRequest listing = request(m_folder);
    // Limits the answer to the folder and its direct members; without the header the standard
    // means the whole tree.
    listing.setRawHeader("Depth", "1");
    listing.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/xml; charset=utf-8"));
    custom("PROPFIND", listing, propfindBody, std::move(handler));
}

void WebdavClient::upload(const QString &localPath, const QString &name, Handler handler)
{
    auto *file = new QFile(localPath);
    if (!file->open(QIODevice::ReadOnly)) {
        WebdavResponse failed;
        failed.errorText = QStringLiteral("Cannot read %1: %2").arg(localPath, file->errorString());
        delete file;
        // Here the handler runs before upload() returns, with status 0 and no request sent.
        handler(failed);
        return;
    }
    QNetworkRequest put = request(fileUrl(name));
    put.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
    put.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    QNetworkReply *reply = m_network.put(put, file);
    // The file is read while the request is being sent, long after this method returns, so it must
    // live as long as the reply and is deleted with it.
    file->setParent(reply);
    connect(reply, &QNetworkReply::uploadProgress, this, &WebdavClient::uploadProgress);
    watch(reply, std::move(handler));
}

void WebdavClient::move(const QString &from, const QString &to, Handler handler)
{
    QNetworkRequest moving = request(fileUrl(from));
    moving.setRawHeader("Destination", fileUrl(to).toEncoded());
    // Without this header the standard lets the server replace an existing target.
    moving.setRawHeader("Overwrite", "F");
    custom("MOVE", moving, {}, std::move(handler));
}

void WebdavClient::read(const QString &name, Handler handler)
{
    watch(m_network.get(request(fileUrl(name))), std::move(handler));
}

void WebdavClient::remove(const QString &name, Handler handler)
{
    watch(m_network.deleteResource(request(fileUrl(name))), std::move(handler));
}

QUrl WebdavClient::fileUrl(const QString &name) const
{
    QUrl url = m_folder;
    // The name is taken in decoded form: "a b.db" is appended as it is and encoded as "a%20b.db"
    // when sent. Nothing inserts a slash, so the folder's path must end with one.
    url.setPath(m_folder.path() + name);
    return url;
}

QNetworkRequest WebdavClient::request(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    return request;
}

void WebdavClient::custom(const QByteArray &verb, const QNetworkRequest &request,
                          const QByteArray &body, Handler handler)
{
    watch(m_network.sendCustomRequest(request, verb, body), std::move(handler));
}

void WebdavClient::watch(QNetworkReply *reply, Handler handler)
{
    connect(reply, &QNetworkReply::finished, this, [reply, handler = std::move(handler)] {
        // Deletion waits for the event loop, so the reply can still be read on the next line and
        // is not destroyed inside its own signal.
        reply->deleteLater();
        handler(responseOf(reply));
    });
}
