#pragma once

#include "cards/card_sort_mode.h"
#include "cards/kelo_card.h"

#include <QList>

// Orders of lists of cards.
namespace CardSorting {

// Re-orders the cards by the key of the mode, largest first unless
// ascending; random leaves them as they are. Cards with equal keys keep their
// order.
void sortCards(QList<KeloCard> &cards, CardSortMode mode, bool ascending);

// The cards in an order that depends only on the set of their ids and the
// seed: sorted by id, then shuffled (Fisher-Yates) by a generator seeded
// with the seed. The same cards and seed give the same order in every run.
void stableShuffle(QList<KeloCard> &cards, int seed);

} // namespace CardSorting
