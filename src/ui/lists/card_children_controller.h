#pragma once

#include "card_list_sorter_controller.h"

// The children list of a card: the card, then its descendants breadth-first,
// each once; with "Include References" (remembered for the next children
// list) also the cards they refer to and that refer to them.
class CardChildrenController : public CardListSorterController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route of the children list")
public:
    explicit CardChildrenController(const KeloCard &root, CardListModel *allCards = nullptr,
                                    QObject *parent = nullptr);

protected:
    QList<KeloCard> loadCards(const QList<KeloCard> &allCards) override;

private:
    void storeIncludeReferences();

    KeloCard m_root;
};
