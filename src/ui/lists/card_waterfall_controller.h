#pragma once

#include "card_list_sorter_controller.h"

// The "Surfing" tab: all cards in a random order that stays the same while
// the set of cards and the seed stay the same, also after a restart; or
// sorted by a key.
class CardWaterfallController : public CardListSorterController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int shuffleSeed READ shuffleSeed NOTIFY shuffleSeedChanged)
public:
    explicit CardWaterfallController(CardListModel *allCards = nullptr, QObject *parent = nullptr);

    int shuffleSeed() const { return m_shuffleSeed; }
    // A new random order (the next seed), shown from its top.
    Q_INVOKABLE void refresh();

signals:
    void shuffleSeedChanged();

protected:
    // All cards; in the random mode shuffled with the seed.
    QList<KeloCard> loadCards(const QList<KeloCard> &allCards) override;

private:
    int m_shuffleSeed = 0;
};
