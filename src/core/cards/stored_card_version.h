#pragma once

#include "cards/kelo_card.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The stored state of a card as an editor started from it: on saving, it tells
// whether another writer (the command-line tool, a second window) changed or
// deleted the card in the meantime. Times are whole seconds, so two writes in
// one second are told apart by the title and content.
class StoredCardVersion {
public:
    enum class Change { none, changed, deleted };

    // A card that was not stored when the editor started.
    StoredCardVersion() = default;
    explicit StoredCardVersion(const KeloCard &stored);

    // How the card as stored now (none: no row) differs from this version.
    Change changeTo(const std::optional<KeloCard> &storedNow) const;

private:
    bool m_stored = false;
    std::optional<QDateTime> m_updatedAt;
    QString m_title;
    QString m_content;
};
