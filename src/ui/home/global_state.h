#pragma once

#include "cards/kelo_card.h"

#include <QObject>

class CardListModel;
class HomeController;

// State shared by the browsing screens: the list of all cards of the home
// controller (every derived list is made from it and made again when it
// changes).
class GlobalState : public QObject {
    Q_OBJECT
    Q_PROPERTY(CardListModel *keloCards READ keloCardsModel NOTIFY keloCardsChanged)
public:
    explicit GlobalState(QObject *parent = nullptr);

    static GlobalState &instance();
    // All cards, newest first; empty while there is no home controller.
    static QList<KeloCard> keloCards();

    CardListModel *keloCardsModel() const;

    // The controller whose list is the list of all cards from now on.
    void setHomeController(HomeController *controller);
    HomeController *homeController() const { return m_home; }

signals:
    // A different list object (the interface was rebuilt).
    void keloCardsChanged();
    // The cards changed, or the list object did.
    void keloCardsUpdated();

private:
    void forgetHomeController();

    HomeController *m_home = nullptr;
};
