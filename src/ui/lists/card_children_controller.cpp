/*
 * Lists a root card together with its descendants, and remembers in the local configuration
 * whether references count as descendants.
 */
#include "card_children_controller.h"

#include "settings/local_config_service.h"

CardChildrenController::CardChildrenController(const KeloCard &root, CardListModel *allCards,
                                               QObject *parent)
    : CardListSorterController(allCards, parent), m_root(root)
{
    // The stored choice is set before the signal is connected, so restoring it neither writes it
    // back nor shows the cards an extra time.
    setIncludeReferences(LocalConfigService::readListChildrenWithReferences());
    connect(this, &CardListSorterController::includeReferencesChanged, this,
            &CardChildrenController::storeIncludeReferences);
    showCards();
}

void CardChildrenController::storeIncludeReferences()
{
    LocalConfigService::writeListChildrenWithReferences(includeReferences());
    showCards();
}

QList<KeloCard> CardChildrenController::loadCards(const QList<KeloCard> &allCards)
{
    return m_root.descendantsWithSelf(allCards, includeReferences());
}
