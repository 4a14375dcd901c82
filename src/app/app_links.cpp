/*
 * Passes links from the source through the listener to the handler, and brings the window forward
 * for each one that arrives. The constructor dereferences the KeloCardRepository from the
 * registry, so the services must be registered before.
 */
#include "app_links.h"

#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "ui/shell/router.h"
#include "ui/shell/shell_services.h"

#include <QWindow>

AppLinks::AppLinks(const QStringList &arguments, InstanceChannel &channel, QWindow *window)
    : QObject(window), m_source(arguments, channel),
      m_handler(Router::instance(), *ServiceRegistry::instance().find<KeloCardRepository>(),
                ShellServices::instance()),
      m_listener(m_source, m_handler)
{
    connect(&m_listener, &DeepLinkListener::linkArrived, window, [window] {
        // Clears only the minimised flag, so a maximised window stays maximised.
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
    });
}

void AppLinks::start()
{
    m_listener.handleIncomingLinks();
    m_listener.handleInitialUri();
}
