#pragma once

#include "cards/kelo_card.h"
#include "ui/qml_singleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class CardListModel;
class HomeController;

// State shared by the browsing screens: the list of all cards of the home
// controller (every derived list is made from it and made again when it
// changes), once it is complete; none before.
class GlobalState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(CardListModel *keloCards READ keloCardsModel NOTIFY keloCardsChanged)
public:
    // No default constructor: QML would make an instance of its own instead
    // of taking the shared one from create().
    explicit GlobalState(QObject *parent);

    static GlobalState &instance();
    // QML's singleton: the instance above.
    static GlobalState *create(QQmlEngine *, QJSEngine *) { return appOwnedSingleton(instance()); }

    CardListModel *keloCardsModel() const;

    // The controller whose list is the list of all cards from now on.
    void setHomeController(HomeController *controller);
    HomeController *homeController() const { return m_home; }

signals:
    // A different list object (the interface was rebuilt, or the list of all
    // cards became complete).
    void keloCardsChanged();

private:
    void forgetHomeController();

    HomeController *m_home = nullptr;
};
