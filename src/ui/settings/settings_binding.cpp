/*
 * Enters the legal routes into the router's table.
 */
#include "settings_binding.h"

#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

namespace {
QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Vintrel/settings/") + QLatin1String(file));
}
} // namespace

void SettingsBinding::bind(Router &router)
{
    RouteTable &routes = router.routes();
    routes.setScreen(RouteNames::privacyPolicy, screen("PrivacyPolicyScreen.qml"));
    routes.setScreen(RouteNames::privacy, screen("HostedLegalScreen.qml"));
    // Both hosted routes share one screen; LegalTexts::hostedPage tells them apart by route name,
    // so a new hosted route needs a branch there too.
    routes.setScreen(RouteNames::userAgreement, screen("HostedLegalScreen.qml"));
}
