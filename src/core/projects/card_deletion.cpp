/*
 * Moves a card to the trash and clears its traces within one transaction. The version that takes
 * an id loads the card, checks it and calls the other inside its own transaction, so the check
 * still holds when the card goes.
 */
#include "projects/card_deletion.h"

#include "cards/card_lifecycle.h"
#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "projects/project_repository.h"
#include "storage/my_database.h"

namespace CardDeletion {

void deleteKeloCard(const KeloCard &card, KeloCardRepository &cards, TrashRepository &trash,
                    ProjectRepository &projects)
{
    cards.database().transaction([&] {
        trash.createDeletedKeloCard(card);
        cards.deleteKeloCardById(card.id());
        projects.deleteKeloCardFromProjects(card.id());
    });
    // This is reached only when the block above did not throw, so a failed deletion keeps the
    // cached copy.
    cards.dropCachedCopyOf(card.id());
}

Outcome deleteUnreferencedKeloCard(const QString &id, KeloCardRepository &cards,
                                   TrashRepository &trash, ProjectRepository &projects)
{
    return cards.database().transaction([&] {
        const std::optional<KeloCard> stored = cards.retrieveKeloCardById(id);
        if (!stored) {
            return Outcome::missing;
        }
        if (!CardLifecycle::canDelete(*stored)) {
            return Outcome::referenced;
        }
        deleteKeloCard(*stored, cards, trash, projects);
        return Outcome::deleted;
    });
}

} // namespace CardDeletion
