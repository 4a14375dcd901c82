#pragma once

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

} // namespace CardDeletion
