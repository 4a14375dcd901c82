/*
 * Fetches one small JSON file and gives the caller either the parsed information or the fallback.
 * The constructor fixes the address once through infoAddress, and an empty one makes getAppInfo
 * answer without a request. Otherwise a time limit, an oversized body or a network error ends the
 * reply, whose finished signal leads through resultOf to done.
 */
#include "appinfo/misc_api.h"

#include "log/app_log.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// The file is a few hundred bytes; a longer answer is not the file.
constexpr qint64 maxBodyBytes = 1 << 20;

// Host names are not resolved: apart from "localhost", only a numeric loopback address counts.
bool isLoopback(const QUrl &url)
{
    const QHostAddress address(url.host());
    return url.host() == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
}
} // namespace

MiscApi::MiscApi(const QUrl &server, const AppInfo &fallback, RequestTimeouts timeouts,
                 QObject *parent)
    : QObject(parent), m_address(infoAddress(server)), m_fallback(fallback), m_timeouts(timeouts)
{
}

QUrl MiscApi::infoAddress(const QUrl &server)
{
    const bool secure = server.scheme() == QLatin1String("https");
    const bool local = server.scheme() == QLatin1String("http") && isLoopback(server);
    if (!server.isValid() || server.host().isEmpty() || !(secure || local)) {
        if (!server.isEmpty()) {
            LOG_ERROR() << "Not an HTTPS address for the app info:" << server.toString();
        }
        return {};
    }
    QUrl address = server;
    QString path = address.path();
    // Trailing slashes go first so that none is doubled: the path "/a/" becomes
    // "/a/vintrel/config.json".
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    address.setPath(path + QStringLiteral("/vintrel/config.json"));
    return address;
}

void MiscApi::getAppInfo(Done done)
{
    if (m_address.isEmpty()) {
        done(m_fallback);
        return;
    }
    QNetworkRequest request(m_address);
    request.setTransferTimeout(m_timeouts.transferMs);
    QNetworkReply *reply = m_network.get(request);
    // As a child of the reply, the timer cannot outlive it and abort a deleted object.
    auto *connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    connect(connectTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::requestSent, connectTimer, &QTimer::stop);
    connectTimer->start(m_timeouts.connectMs);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received) {
        if (received > maxBodyBytes) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        // The reply is still emitting this signal, so it must not be deleted directly; it stays
        // readable for resultOf until control returns to the event loop.
        reply->deleteLater();
        done(resultOf(reply));
    });
}

AppInfo MiscApi::resultOf(QNetworkReply *reply) const
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QJsonParseError parseError{};
    const QJsonDocument document = reply->error() == QNetworkReply::NoError && status == 200
                                       ? QJsonDocument::fromJson(reply->readAll(), &parseError)
                                       : QJsonDocument();
    // An object without the known keys still counts as a success: its fields come out empty and
    // are not filled from the fallback.
    if (!document.isObject() || parseError.error != QJsonParseError::NoError) {
        LOG_INFO() << "Fetch app info failed, use default value";
        return m_fallback;
    }
    return AppInfo::fromJson(document.object());
}
