#pragma once

#include "cards/kelo_card.h"

class KeloCardRepository;
class TrashRepository;

// Moving cards into the trash and back; the deletion itself, which also
// takes the card out of its projects, is CardDeletion::deleteKeloCard.
namespace CardLifecycle {

// The refusal to delete a card other cards refer to: the translation key
// shown by the interface, the text itself for scripts.
inline constexpr const char *deleteRefusedKey = QT_TRANSLATE_NOOP(
    "Messages", "Delete failed, please remove the reference to the card from other cards first");
inline const QString deleteRefusedMessage = QString::fromUtf8(deleteRefusedKey);

// A card other cards refer to must not be deleted.
bool canDelete(const KeloCard &card);
// In one transaction: the trash row goes, the card comes back with its id,
// title, content, creation time and tags. A title that another card has
// taken meanwhile gets the editor's suffix instead of being shared (renaming
// one of two cards of the same title would rewrite the references meant for
// the other). Returns the card as restored.
KeloCard restoreKeloCard(KeloCard card, KeloCardRepository &cards, TrashRepository &trash);

} // namespace CardLifecycle
