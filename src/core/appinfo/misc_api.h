#pragma once

#include "appinfo/app_info.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>

class QNetworkReply;

// Time limits of the request for the application information.
struct RequestTimeouts {
    int connectMs = 3000;   // until the request has been sent
    int transferMs = 60000; // without any byte going out or coming in
};

// Fetches the application information from the maker's server: a GET of
// "/vintrel/config.json" whose body is a JSON object. Any failure (no server,
// no network, a time-out, an HTTP error, a body that is not a JSON object)
// gives the fallback; nothing is shown to the user.
class MiscApi : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const AppInfo &info)>;

    // The server's address must be HTTPS (plain HTTP only to this machine);
    // an empty address means none, and another one is refused: both give the
    // fallback without a request.
    MiscApi(const QUrl &server, const AppInfo &fallback, RequestTimeouts timeouts = {},
            QObject *parent = nullptr);

    // The address of the file on the server, or an empty one when the
    // server's address is empty or refused.
    static QUrl infoAddress(const QUrl &server);

    // Calls done once with the result: at once when there is no request to
    // make, otherwise when the request ends.
    void getAppInfo(Done done);

private:
    AppInfo resultOf(QNetworkReply *reply) const;

    QUrl m_address;
    AppInfo m_fallback;
    RequestTimeouts m_timeouts;
    QNetworkAccessManager m_network;
};
