/*
 * Registers the editor's screen and a factory that builds its controller from the route's
 * argument.
 */
#include "edit_card_binding.h"

#include "edited_card_controller.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

void EditCardBinding::bind(Router &router)
{
    router.routes().setScreen(RouteNames::editCard,
                              QUrl(QStringLiteral("qrc:/Vintrel/editor/EditCardScreen.qml")));
    router.routes().setControllerFactory(RouteNames::editCard, [](const QVariant &argument) {
        auto controller =
            std::make_unique<EditedCardController>(argument.value<EditScreenArguments>());
        // The controller is handed over initialised: onInit loads the card and connects the
        // content's signal.
        controller->onInit();
        return controller;
    });
}
