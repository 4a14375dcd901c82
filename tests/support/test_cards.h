#pragma once

#include "cards/kelo_card.h"

#include <QStringList>

// Cards with distinct ids each time, so that set operations can only match
// them by title.
inline QList<KeloCard> cardsTitled(const QStringList &titles)
{
    QList<KeloCard> cards;
    for (const QString &title : titles) {
        KeloCard card;
        card.setTitle(title);
        cards.append(card);
    }
    return cards;
}

// Shallow cards whose id is their title.
inline QList<KeloCard> shallowCards(const QStringList &ids)
{
    QList<KeloCard> cards;
    for (const QString &id : ids) {
        cards.append(KeloCard::shallow(id, id));
    }
    return cards;
}
