/*
 * Lists the cards of one tag by asking the repository to pick them from the list of all cards.
 */
#include "cards_of_tag_controller.h"

#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"

CardsOfTagController::CardsOfTagController(const QString &tagName, KeloCardRepository *repository,
                                           CardListModel *allCards, QObject *parent)
    : CardListSorterController(allCards, parent), m_tagName(tagName),
      m_repository(ServiceRegistry::givenOrRegistered(repository))
{
    // Called here, once the tag name and repository that loadCards reads are set.
    showCards();
}

QList<KeloCard> CardsOfTagController::loadCards(const QList<KeloCard> &allCards)
{
    return m_repository.listKeloCardsByTag(m_tagName, allCards);
}
