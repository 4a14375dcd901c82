/*
 * Lists all cards, shuffled by a seed in the random mode and otherwise left for the base class to
 * sort.
 */
#include "card_waterfall_controller.h"

#include "cards/card_sorting.h"

CardWaterfallController::CardWaterfallController(CardListModel *allCards, QObject *parent)
    : CardListSorterController(allCards, parent)
{
    showCards();
}

void CardWaterfallController::refresh()
{
    // The seed is raised before showCards, because loadCards reads it there.
    ++m_shuffleSeed;
    emit shuffleSeedChanged();
    showCards();
    emit jumpToTopRequested();
}

QList<KeloCard> CardWaterfallController::loadCards(const QList<KeloCard> &allCards)
{
    QList<KeloCard> cards = allCards;
    // A keyed mode skips the shuffle, so refresh gives a new order in the random mode only.
    if (sortMode() == CardSortMode::random) {
        CardSorting::stableShuffle(cards, m_shuffleSeed);
    }
    return cards;
}
