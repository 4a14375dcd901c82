#pragma once

#include "cards/base_repository.h"
#include "cards/kelo_card.h"
#include "storage/stream.h"

// Deleted cards kept for restoring.
class TrashRepository : public BaseRepository {
public:
    explicit TrashRepository(MyDatabase *database = nullptr);

    void createDeletedKeloCard(const KeloCard &card);
    // Cards in the trash, most recently deleted first.
    Stream<QList<KeloCard>> watchListDeletedKeloCard();
    void deleteDeletedKeloCardById(const QString &id);
    // Empties the trash, then compacts the database file.
    // Empties the trash for good, then compacts the database. True when the
    // compaction also succeeded; a failed compaction (a nearly full disk)
    // leaves the trash empty all the same.
    bool clear();
};
