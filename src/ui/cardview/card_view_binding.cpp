/*
 * Registers the screen and the controller factory of the card view. The factory calls onInit
 * before it hands the controller over, so the stored card is already followed when the screen gets
 * it.
 */
#include "card_view_binding.h"

#include "card_view_controller.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

void CardViewBinding::bind(Router &router)
{
    router.routes().setScreen(RouteNames::cardView,
                              QUrl(QStringLiteral("qrc:/Vintrel/cardview/CardViewScreen.qml")));
    router.routes().setControllerFactory(RouteNames::cardView, [](const QVariant &argument) {
        auto controller =
            std::make_unique<CardViewController>(argument.value<CardViewScreenArguments>());
        controller->onInit();
        return controller;
    });
}
