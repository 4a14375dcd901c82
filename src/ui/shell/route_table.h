#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

// Makes the controller of a pushed page from the route's argument.
using ControllerFactory = std::function<std::unique_ptr<QObject>(const QVariant &argument)>;

// One named route: the page it shows and how its controller is made.
struct Route {
    QString name;
    QString title;                    // translation key of the page title, translated where shown
    QUrl screen;                      // the QML page
    ControllerFactory makeController; // empty: the page needs no controller
};

// Every route of the application. Screens still to be written show a
// placeholder page with the route's title until their own page is set.
class RouteTable {
public:
    static RouteTable standard();
    static QUrl placeholderScreen();

    const Route *find(const QString &name) const;
    QStringList names() const;

    // Both throw std::invalid_argument for a name that is not in the table.
    void setScreen(const QString &name, const QUrl &screen);
    void setControllerFactory(const QString &name, ControllerFactory factory);

private:
    Route &entry(const QString &name);

    QList<Route> m_routes;
};
