/*
 * Registers screen and controller under one route name; the factory ignores the route's argument,
 * since the controller takes its data from the service.
 */
#include "cloud_sync_binding.h"

#include "cloud_sync_controller.h"
#include "sync/sync_service.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

void CloudSyncBinding::bind(Router &router)
{
    router.routes().setScreen(RouteNames::cloudSync,
                              QUrl(QStringLiteral("qrc:/Vintrel/cloudsync/CloudSyncScreen.qml")));
    router.routes().setControllerFactory(RouteNames::cloudSync, [](const QVariant &) {
        return std::make_unique<CloudSyncController>(SyncService::instance());
    });
}
