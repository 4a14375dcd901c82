#pragma once

#include "platform/desktop_link_source.h"
#include "ui/shell/deep_link_listener.h"
#include "ui/shell/link_handler.h"

#include <QObject>

class QWindow;

// The links of the running program: the launch link and those that later
// starts hand over open their card or tag, and bring the window to the front.
class AppLinks : public QObject {
    Q_OBJECT
public:
    // A child of the window, gone with it. The channel must outlive it.
    AppLinks(const QStringList &arguments, InstanceChannel &channel, QWindow *window);

    // Handles the launch link and every link from now on.
    void start();

private:
    DesktopLinkSource m_source;
    LinkHandler m_handler;
    DeepLinkListener m_listener;
};
