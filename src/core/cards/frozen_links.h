#pragma once

#include "cards/kelo_card.h"
#include "cards/large_array_allocator.h"

#include <QList>
#include <QSharedData>
#include <QStringList>
#include <mutex>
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
    // What a relation entry shows of a card: its id and title.
    struct Shown {
        QString id;
        QString title;
    };

    // The tag names by tag slot, and what relation entries show of each card
    // slot (nothing for a slot without a card).
    FrozenLinks(QStringList tagNames, std::vector<Shown> cards);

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

    const KeloCard &shallowCard(qint32 cardSlot) const;

    QStringList m_tagNames;
    std::vector<Shown> m_shown;
    // The card of each slot as relation lists hold it, made for the first
    // list that holds it and shared by the others. Lists are made on any
    // thread that reads cards.
    mutable std::mutex m_shallowLock;
    mutable std::vector<std::optional<KeloCard>> m_shallowCards;
    LargeArray<quint32> m_starts; // listsPerCard per card slot, and the end
    LargeArray<qint32> m_targets;
};
