/*
 * Registers a screen and a controller factory for the children list, the tag's list and the trash.
 * The route's argument reaches the factory as a QVariant, which each factory reads in its own
 * type.
 */
#include "lists_binding.h"

#include "card_children_controller.h"
#include "cards_of_tag_controller.h"
#include "trash_controller.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

namespace {
QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Vintrel/lists/") + QLatin1String(file));
}
} // namespace

void ListsBinding::bind(Router &router)
{
    RouteTable &routes = router.routes();
    routes.setScreen(RouteNames::cardChildren, screen("CardChildrenScreen.qml"));
    routes.setControllerFactory(RouteNames::cardChildren, [](const QVariant &argument) {
        // QVariant::value gives a default-constructed card when the argument holds no KeloCard and
        // cannot be converted to one.
        return std::make_unique<CardChildrenController>(argument.value<KeloCard>());
    });
    routes.setScreen(RouteNames::cardsOfTag, screen("CardsOfTagScreen.qml"));
    routes.setControllerFactory(RouteNames::cardsOfTag, [](const QVariant &argument) {
        return std::make_unique<CardsOfTagController>(argument.toString());
    });
    routes.setScreen(RouteNames::trash, screen("TrashScreen.qml"));
    // The trash needs no argument, so the one passed in is ignored.
    routes.setControllerFactory(
        RouteNames::trash, [](const QVariant &) { return std::make_unique<TrashController>(); });
}
