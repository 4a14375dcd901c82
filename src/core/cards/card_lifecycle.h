#pragma once

#include "cards/kelo_card.h"

class KeloCardRepository;
class TrashRepository;

// Moving cards into the trash and back; the deletion itself, which also
// takes the card out of its projects, is CardDeletion::deleteKeloCard.
namespace CardLifecycle {

inline const QString deleteRefusedMessage =
    QStringLiteral("Delete failed, please remove the reference to the card from other cards first");

// A card other cards refer to must not be deleted.
bool canDelete(const KeloCard &card);
// In one transaction: the trash row goes, the card comes back with its id,
// title, content, creation time and tags. A title that another card has
// taken meanwhile gets the editor's suffix instead of being shared (renaming
// one of two cards of the same title would rewrite the references meant for
// the other). Returns the card as restored.
KeloCard restoreKeloCard(KeloCard card, KeloCardRepository &cards, TrashRepository &trash);

} // namespace CardLifecycle
