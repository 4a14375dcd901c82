#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class HomeController;

// State of the root of the interface: made with the root's content and gone
// with it, so a restart of the interface makes a new one. It makes the home
// controller and registers it, which makes its list the list of all cards.
class MyAppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeController *homeController READ homeController CONSTANT)
public:
    explicit MyAppState(QObject *parent = nullptr);
    ~MyAppState() override;

    // Null when no card repository is registered.
    HomeController *homeController() const { return m_home; }

private:
    HomeController *m_home = nullptr;
};
