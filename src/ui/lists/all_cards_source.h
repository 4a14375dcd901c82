#pragma once

#include "ui/home/card_list_model.h"

#include <QObject>
#include <QPointer>

// The list of all cards a derived list is made from: a given list, or else
// the app-wide one (GlobalState), followed when the interface makes a new one.
class AllCardsSource : public QObject {
    Q_OBJECT
public:
    explicit AllCardsSource(CardListModel *allCards, QObject *parent);

    // Empty while there is no list.
    QList<KeloCard> cards() const;

signals:
    // The list has new contents (or is another list).
    void changed();

private:
    void follow(CardListModel *allCards);

    QPointer<CardListModel> m_allCards;
};
