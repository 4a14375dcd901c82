/*
 * Registers the QML page of a project and a factory that builds its controller from the route
 * argument, read as the project id.
 */
#include "cards_of_project_binding.h"

#include "cards_of_project_controller.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

void CardsOfProjectBinding::bind(Router &router)
{
    router.routes().setScreen(
        RouteNames::cardsOfProject,
        QUrl(QStringLiteral("qrc:/Vintrel/projects/CardsOfProjectScreen.qml")));
    router.routes().setControllerFactory(RouteNames::cardsOfProject, [](const QVariant &argument) {
        auto controller = std::make_unique<CardsOfProjectController>(argument.toString());
        // Loads before the controller is handed over, so the page starts with its rows filled.
        controller->onInit();
        return controller;
    });
}
