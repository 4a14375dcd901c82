#pragma once

#include <QString>

class KeloCard;
class KeloCardRepository;
class ProjectRepository;
class TrashRepository;

// Deleting a card from the card view.
namespace CardDeletion {

// In one transaction (joining the caller's): the trash copy, the card with
// its own links, then its memberships of projects. The editor's cached copy
// of the card goes too: the trash keeps the card.
void deleteKeloCard(const KeloCard &card, KeloCardRepository &cards, TrashRepository &trash,
                    ProjectRepository &projects);

enum class Outcome { deleted, referenced, missing };

// Deletes the card with the id as it is stored when the transaction starts,
// so the trash keeps its latest text, unless another card refers to it by
// then (another writer may have added a reference) or it is gone already;
// those two change nothing.
Outcome deleteUnreferencedKeloCard(const QString &id, KeloCardRepository &cards,
                                   TrashRepository &trash, ProjectRepository &projects);

} // namespace CardDeletion
