#pragma once

#include "cards/kelo_card.h"

#include <QSet>
#include <QString>
#include <optional>

class KeloCardRepository;

// Hands out the titles of the cards an import makes. A title an existing
// card has is never taken over, except from a card made by a reference
// (empty content, no tags), which the first note of that title fills. A
// title already handed out in this import gets " (2)", " (3)", ...
class ImportTitles {
public:
    struct Claim {
        QString title;
        std::optional<KeloCard> filled; // the existing card the note fills
    };

    explicit ImportTitles(KeloCardRepository &cards);

    // None when an existing card with content or tags has the title.
    std::optional<Claim> claim(const QString &wanted);

private:
    bool isFree(const QString &title);

    KeloCardRepository &m_cards;
    QSet<QString> m_claimed;
};
