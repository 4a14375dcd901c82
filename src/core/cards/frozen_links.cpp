/*
 * Keeps the lists of all card slots end to end in m_targets, while m_starts tells where each one
 * begins. Tag names and cards are looked up by slot when a list is asked for; count() needs the
 * two starts alone and makes no card.
 */
#include "cards/frozen_links.h"

FrozenLinks::FrozenLinks(QStringList tagNames, std::vector<Shown> cards)
    : m_tagNames(std::move(tagNames)), m_shown(std::move(cards)), m_shallowCards(m_shown.size())
{
}

void FrozenLinks::reserve(size_t cardSlots, size_t entries)
{
    m_starts.reserve(cardSlots * listsPerCard + 1);
    m_targets.reserve(entries);
}

std::span<const qint32> FrozenLinks::list(int index, int cardSlot) const
{
    // Card slot 2 with index 1 begins at entry 2 * 5 + 1 = 11 of m_starts and ends at entry 12.
    // The last list ends at the entry finish() adds.
    const size_t start = size_t(cardSlot) * listsPerCard + size_t(index);
    return std::span<const qint32>(m_targets).subspan(m_starts[start],
                                                      m_starts[start + 1] - m_starts[start]);
}

QStringList FrozenLinks::tags(int cardSlot) const
{
    const std::span<const qint32> listed = list(0, cardSlot);
    QStringList names;
    names.reserve(qsizetype(listed.size()));
    for (qint32 slot : listed) {
        names.append(m_tagNames.at(slot));
    }
    return names;
}

QList<KeloCard> FrozenLinks::cards(CardRelation relation, int cardSlot) const
{
    // List 0 holds the tags, so the relations start at 1.
    const std::span<const qint32> listed = list(1 + int(relation), cardSlot);
    QList<KeloCard> cards;
    cards.reserve(qsizetype(listed.size()));
    // shallowCard() may fill m_shallowCards, so the lock must be held around its calls.
    const std::lock_guard lock(m_shallowLock);
    for (qint32 slot : listed) {
        cards.append(shallowCard(slot));
    }
    return cards;
}

const KeloCard &FrozenLinks::shallowCard(qint32 cardSlot) const
{
    std::optional<KeloCard> &card = m_shallowCards[size_t(cardSlot)];
    if (!card) {
        const Shown &shown = m_shown[size_t(cardSlot)];
        card = KeloCard::shallow(shown.id, shown.title);
    }
    return *card;
}

qsizetype FrozenLinks::count(CardRelation relation, int cardSlot) const
{
    return qsizetype(list(1 + int(relation), cardSlot).size());
}
