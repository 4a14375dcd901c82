/*
 * Gives derived lists one place to read all cards from and one signal to listen to, whichever list
 * model currently stands behind it.
 */
#include "all_cards_source.h"

#include "ui/home/global_state.h"

AllCardsSource::AllCardsSource(CardListModel *allCards, QObject *parent) : QObject(parent)
{
    if (allCards) {
        follow(allCards);
        return;
    }
    GlobalState &global = GlobalState::instance();
    follow(global.keloCardsModel());
    connect(&global, &GlobalState::keloCardsChanged, this, [this, &global] {
        // The switch comes before the signal, so listeners calling cards() already read the new
        // list.
        follow(global.keloCardsModel());
        emit changed();
    });
}

QList<KeloCard> AllCardsSource::cards() const
{
    return m_allCards ? m_allCards->cards() : QList<KeloCard>();
}

void AllCardsSource::follow(CardListModel *allCards)
{
    // A list left behind may live on; its later changes must no longer be reported as this
    // source's.
    if (m_allCards) {
        disconnect(m_allCards, nullptr, this, nullptr);
    }
    m_allCards = allCards;
    if (allCards) {
        connect(allCards, &CardListModel::cardsChanged, this, &AllCardsSource::changed);
    }
}
