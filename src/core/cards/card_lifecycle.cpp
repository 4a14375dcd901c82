/*
 * Gates deletion on the card's incoming references and restores trashed cards under the same title
 * rules as a save.
 */
#include "cards/card_lifecycle.h"

#include "cards/card_save_service.h"
#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "storage/my_database.h"

namespace CardLifecycle {

bool canDelete(const KeloCard &card)
{
    // Reads the list the card carries, so the card must have been loaded with its relations.
    return card.referenced().isEmpty();
}

KeloCard restoreKeloCard(KeloCard card, KeloCardRepository &cards, TrashRepository &trash)
{
    cards.database().transaction([&] {
        trash.deleteDeletedKeloCardById(card.id());
        CardSaveService(cards).fillTitle(card, QDateTime::currentDateTime());
        cards.createOrUpdateKeloCard(card);
    });
    return card;
}

} // namespace CardLifecycle
