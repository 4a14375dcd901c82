/*
 * Builds the standard list of routes and looks entries up by name. The root starts with a screen
 * of its own, while the others share the placeholder page until setScreen() gives them another. An
 * unknown name is treated in two ways: find() returns null for the caller to test, while the
 * setters go through entry(), which throws.
 */
#include "route_table.h"

#include "route_names.h"

#include <algorithm>
#include <stdexcept>

RouteTable RouteTable::standard()
{
    // The empty last field means no controller is made for the page until setControllerFactory()
    // supplies a factory.
    const auto placeholder = [](const QString &name, const char *title) {
        return Route{name, QString::fromUtf8(title), placeholderScreen(), {}};
    };
    RouteTable table;
    // QT_TRANSLATE_NOOP has to wrap each literal where it is written for the extraction tool to
    // find it, so it cannot move into the lambda.
    table.m_routes = {
        Route{RouteNames::root,
              QString::fromUtf8(QT_TRANSLATE_NOOP("Messages", "Vintrel")),
              QUrl(QStringLiteral("qrc:/Vintrel/screens/HomeLayout.qml")),
              {}},
        placeholder(RouteNames::editCard, QT_TRANSLATE_NOOP("Messages", "Edit")),
        placeholder(RouteNames::cardView, QT_TRANSLATE_NOOP("Messages", "Browse")),
        placeholder(RouteNames::cardChildren, QT_TRANSLATE_NOOP("Messages", "Children")),
        placeholder(RouteNames::cardsOfTag, QT_TRANSLATE_NOOP("Messages", "Tag")),
        placeholder(RouteNames::cardsOfProject, QT_TRANSLATE_NOOP("Messages", "Projects")),
        placeholder(RouteNames::cloudSync, QT_TRANSLATE_NOOP("Messages", "Cloud backup")),
        placeholder(RouteNames::search, QT_TRANSLATE_NOOP("Messages", "Search Vintrel")),
        placeholder(RouteNames::trash, QT_TRANSLATE_NOOP("Messages", "Trash")),
        placeholder(RouteNames::privacyPolicy,
                    QT_TRANSLATE_NOOP("Messages", "User Agreement and Privacy Policy")),
        placeholder(RouteNames::privacy, QT_TRANSLATE_NOOP("Messages", "Privacy Policy")),
        placeholder(RouteNames::userAgreement, QT_TRANSLATE_NOOP("Messages", "User Agreement")),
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
    // The pointer leads into m_routes, so it must not outlive the table or be kept across a change
    // to it.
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
    // The router reads the screen at push time, so the change shows from the next push on.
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
        // Throwing rather than adding an entry makes a misspelled name fail at setup.
        throw std::invalid_argument("no route named " + name.toStdString());
    }
    return *found;
}
