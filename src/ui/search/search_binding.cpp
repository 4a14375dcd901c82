/*
 * Ties the search route's name to its QML page in the given router.
 */
#include "search_binding.h"

#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

void SearchBinding::bind(Router &router)
{
    router.routes().setScreen(RouteNames::search,
                              QUrl(QStringLiteral("qrc:/Vintrel/search/SearchScreen.qml")));
}
