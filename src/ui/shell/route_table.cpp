#include "route_table.h"

#include "route_names.h"

#include <algorithm>
#include <stdexcept>

RouteTable RouteTable::standard()
{
    const auto placeholder = [](const QString &name, const QString &title) {
        return Route{name, title, placeholderScreen(), {}};
    };
    RouteTable table;
    table.m_routes = {
        Route{RouteNames::root,
              QStringLiteral("Vintrel"),
              QUrl(QStringLiteral("qrc:/Vintrel/screens/HomeLayout.qml")),
              {}},
        placeholder(RouteNames::editCard, QStringLiteral("Edit")),
        placeholder(RouteNames::cardView, QStringLiteral("Browse")),
        placeholder(RouteNames::cardChildren, QStringLiteral("Children")),
        placeholder(RouteNames::cardsOfTag, QStringLiteral("Tag")),
        placeholder(RouteNames::cardsOfProject, QStringLiteral("Projects")),
        placeholder(RouteNames::cloudSync, QStringLiteral("Cloud backup")),
        placeholder(RouteNames::search, QStringLiteral("Search Vintrel")),
        placeholder(RouteNames::trash, QStringLiteral("Trash")),
        placeholder(RouteNames::privacyPolicy, QStringLiteral("User Agreement and Privacy Policy")),
        placeholder(RouteNames::privacy, QStringLiteral("Privacy Policy")),
        placeholder(RouteNames::userAgreement, QStringLiteral("User Agreement")),
    };
    return table;
}

QUrl RouteTable::placeholderScreen()
{
    return QUrl(QStringLiteral("qrc:/Vintrel/screens/PlaceholderScreen.qml"));
}

const Route *RouteTable::find(const QString &name) const
{
    const auto found = std::find_if(m_routes.cbegin(), m_routes.cend(),
                                    [&name](const Route &route) { return route.name == name; });
    return found == m_routes.cend() ? nullptr : &*found;
}

QStringList RouteTable::names() const
{
    QStringList names;
    for (const Route &route : m_routes) {
        names.append(route.name);
    }
    return names;
}

void RouteTable::setScreen(const QString &name, const QUrl &screen)
{
    entry(name).screen = screen;
}

void RouteTable::setControllerFactory(const QString &name, ControllerFactory factory)
{
    entry(name).makeController = std::move(factory);
}

Route &RouteTable::entry(const QString &name)
{
    const auto found = std::find_if(m_routes.begin(), m_routes.end(),
                                    [&name](const Route &route) { return route.name == name; });
    if (found == m_routes.end()) {
        throw std::invalid_argument("no route named " + name.toStdString());
    }
    return *found;
}
