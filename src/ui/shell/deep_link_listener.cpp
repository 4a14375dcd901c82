/*
 * Brings links from a LinkSource to LinkHandler::jump, printing each one to standard output on the
 * way. The launch link is fetched once by handleInitialUri, later ones come by signal after
 * handleIncomingLinks, and both paths meet in handleDeepLink.
 */
#include "deep_link_listener.h"

#include "link_handler.h"
#include "platform/link_source.h"

#include <QTextStream>
#include <QUrlQuery>
#include <atomic>

namespace {
// Shared by all listeners, so a second listener in the same process does not follow the launch
// link again.
std::atomic_bool initialUriHandled = false;

QString parametersText(const QUrl &uri)
{
    QStringList pairs;
    // A query of "id=7&tab=a" is printed as "{id: 7, tab: a}"; repeated keys are all kept, in
    // their order.
    for (const auto &[key, value] : QUrlQuery(uri).queryItems(QUrl::FullyDecoded)) {
        pairs.append(key + QLatin1String(": ") + value);
    }
    return QLatin1Char('{') + pairs.join(QLatin1String(", ")) + QLatin1Char('}');
}
} // namespace

DeepLinkListener::DeepLinkListener(LinkSource &source, LinkHandler &handler, QObject *parent)
    : QObject(parent), m_source(source), m_handler(handler)
{
}

void DeepLinkListener::handleInitialUri()
{
    // exchange sets the flag and returns its old value in one step, so only the first caller gets
    // past.
    if (initialUriHandled.exchange(true)) {
        return;
    }
    const QString link = m_source.launchLink();
    if (link.isEmpty()) {
        QTextStream(stdout) << "no initial uri" << Qt::endl;
        return;
    }
    const QUrl uri(link, QUrl::StrictMode);
    if (!uri.isValid()) {
        QTextStream(stdout) << "malformed initial uri " << uri.errorString() << Qt::endl;
        return;
    }
    QTextStream(stdout) << "got initial uri: " << link << ", path: " << uri.path()
                        << " args: " << parametersText(uri) << Qt::endl;
    handleDeepLink(uri);
}

void DeepLinkListener::handleIncomingLinks()
{
    // Call this once per listener: each call adds a connection, and two would make every link jump
    // twice.
    connect(&m_source, &LinkSource::linkArrived, this, [this](const QString &link) {
        emit linkArrived();
        if (!link.isEmpty()) {
            handleDeepLink(QUrl(link, QUrl::StrictMode));
        }
    });
}

void DeepLinkListener::handleDeepLink(const QUrl &uri)
{
    QTextStream(stdout) << "got uri: " << uri.toString() << ", " << uri.host()
                        << " path: " << uri.path() << " args: " << parametersText(uri) << Qt::endl;
    m_handler.jump(uri);
}
