#include "ui/theme/theme_registration.h"

#include "platform/feature_toggle.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/feature_toggle_bridge.h"
#include "ui/theme/theme_service.h"

#include <QQmlEngine>
#include <mutex>

namespace {
// The QML singletons of the module Vintrel must not import Vintrel themselves
// (singletons of one module importing it depend on each other in a cycle), so
// the services they read live in a module of their own.
constexpr const char *servicesUri = "Vintrel.Services";

// Desktops get the denser Material controls, phones the standard ones, unless
// the variant was chosen in the environment already.
void chooseControlDensity()
{
    const char *variable = "QT_QUICK_CONTROLS_MATERIAL_VARIANT";
    if (FeatureToggle::isDesktop() && !qEnvironmentVariableIsSet(variable)) {
        qputenv(variable, "Dense");
    }
}

template<typename T> QObject *createForEngine(QQmlEngine *, QJSEngine *)
{
    return new T;
}

void registerServices()
{
    qmlRegisterSingletonType<ThemeService>(servicesUri, 1, 0, "ThemeService",
                                           createForEngine<ThemeService>);
    for (const char *uri : {servicesUri, "Vintrel"}) {
        qmlRegisterSingletonType<FeatureToggleBridge>(uri, 1, 0, "FeatureToggle",
                                                      createForEngine<FeatureToggleBridge>);
    }
}
} // namespace

void registerThemeTypes()
{
    AppFonts::load();
    chooseControlDensity();
    static std::once_flag registered;
    std::call_once(registered, registerServices);
}
