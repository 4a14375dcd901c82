#pragma once

#include <QObject>
#include <QUrl>

class LinkHandler;
class LinkSource;

// Follows the links that reach the program: the launch link once per
// process, then every link that arrives while it runs.
class DeepLinkListener : public QObject {
    Q_OBJECT
public:
    // The source and the handler (not owned) must outlive the listener.
    DeepLinkListener(LinkSource &source, LinkHandler &handler, QObject *parent = nullptr);

    // Handles the launch link; does nothing after the first call in a process.
    void handleInitialUri();
    // From now on, each link that arrives is handled.
    void handleIncomingLinks();
    void handleDeepLink(const QUrl &uri);

signals:
    // A link arrived (an empty one too): the window should come to the front.
    void linkArrived();

private:
    LinkSource &m_source;
    LinkHandler &m_handler;
};
