#pragma once

#include "cards/kelo_card.h"
#include "cards/large_array_allocator.h"

#include <QList>
#include <QSharedData>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

// The tags and relations of every card as one full load read them, in flat
// arrays that never change afterwards. The cards of that load point here and
// make their lists only when first asked: in a large archive most cards are
// never looked at closely, and lists made for all of them would take more
// time and memory than the cards' own rows. A card whose tags or relations
// change later is given lists of its own.
class FrozenLinks : public QSharedData {
public:
    // The tag names by tag slot, and the card each relation entry shows by
    // card slot (id and title), none for a slot without a card.
    FrozenLinks(QStringList tagNames, std::vector<std::optional<KeloCard>> shallowCards);

    // Built slot after slot: for each, its tags, then one list for each
    // relation in the order of CardRelation.
    void reserve(size_t cardSlots, size_t entries);
    void startList() { m_starts.push_back(quint32(m_targets.size())); }
    void add(int slot) { m_targets.push_back(slot); }
    void finish() { m_starts.push_back(quint32(m_targets.size())); }

    QStringList tags(int cardSlot) const;
    QList<KeloCard> cards(CardRelation relation, int cardSlot) const;
    qsizetype count(CardRelation relation, int cardSlot) const;

private:
    static constexpr int listsPerCard = 5; // the tags and the four relations
    std::span<const qint32> list(int index, int cardSlot) const;

    QStringList m_tagNames;
    std::vector<std::optional<KeloCard>> m_shallowCards;
    LargeArray<quint32> m_starts; // listsPerCard per card slot, and the end
    LargeArray<qint32> m_targets;
};
