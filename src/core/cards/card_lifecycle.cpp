#include "cards/card_lifecycle.h"

#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "storage/my_database.h"

namespace CardLifecycle {

bool canDelete(const KeloCard &card)
{
    return card.referenced().isEmpty();
}

void restoreKeloCard(KeloCard card, KeloCardRepository &cards, TrashRepository &trash)
{
    cards.database().transaction([&] {
        trash.deleteDeletedKeloCardById(card.id());
        cards.createOrUpdateKeloCard(card);
    });
}

} // namespace CardLifecycle
