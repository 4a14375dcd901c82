/*
 * Creates the home controller for one interface root and publishes it in the service registry and
 * in GlobalState. On destruction it withdraws the controller from each place only if that place
 * still holds it.
 */
#include "my_app_state.h"

#include "app/service_registry.h"
#include "global_state.h"
#include "home_controller.h"
#include "log/app_log.h"

#include <exception>

MyAppState::MyAppState(QObject *parent) : QObject(parent)
{
    try {
        m_home = new HomeController(nullptr, this);
    } catch (const std::exception &error) {
        LOG_ERROR() << "no home controller:" << error.what();
        // m_home stays null and the controller is registered nowhere, but the root state itself
        // still exists.
        return;
    }
    ServiceRegistry::instance().put(m_home);
    GlobalState::instance().setHomeController(m_home);
}

MyAppState::~MyAppState()
{
    // A rebuilt interface may already have registered its own controller.
    if (GlobalState::instance().homeController() == m_home) {
        GlobalState::instance().setHomeController(nullptr);
    }
    ServiceRegistry &registry = ServiceRegistry::instance();
    if (m_home && registry.find<HomeController>() == m_home) {
        registry.remove<HomeController>();
    }
}
