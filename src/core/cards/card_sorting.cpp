#include "cards/card_sorting.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace CardSorting {
namespace {

qint64 timeKey(const std::optional<QDateTime> &time)
{
    return time ? time->toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// The cards in the order of the indices of the keys.
template<typename Key>
void rearrange(QList<KeloCard> &cards, const std::vector<std::pair<Key, qsizetype>> &keys)
{
    QList<KeloCard> sorted;
    sorted.reserve(cards.size());
    for (const auto &key : keys) {
        sorted.append(std::move(cards[key.second]));
    }
    cards = std::move(sorted);
}

qint64 keyOf(const KeloCard &card, CardSortMode mode)
{
    switch (mode) {
    case CardSortMode::createdAt:
        return timeKey(card.createdAt());
    case CardSortMode::updatedAt:
        return timeKey(card.updatedAt());
    case CardSortMode::childCount:
        return card.relationCount(CardRelation::to);
    case CardSortMode::parentCount:
        return card.relationCount(CardRelation::from);
    case CardSortMode::backlinkCount:
        return card.relationCount(CardRelation::referenced);
    case CardSortMode::linkCount:
        return card.relationCount(CardRelation::references);
    case CardSortMode::contentLength:
        return card.packedContent().size();
    case CardSortMode::random:
        break;
    }
    return 0;
}

// The first four UTF-16 units of the text in one number that orders like
// the text (shorter texts padded with 0, which is below every character).
quint64 prefixKey(const QString &text)
{
    quint64 key = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        key = (key << 16) | (i < text.size() ? text[i].unicode() : 0);
    }
    return key;
}

// Sorts the cards by id as QString's < orders ids. The comparisons work on
// keys kept side by side, not on the ids spread over the heap: a plain sort of
// 100,000 cards spent its time waiting for memory.
void sortById(QList<KeloCard> &cards)
{
    std::vector<std::pair<quint64, qsizetype>> keys;
    keys.reserve(size_t(cards.size()));
    for (qsizetype i = 0; i < cards.size(); ++i) {
        keys.emplace_back(prefixKey(cards[i].id()), i);
    }
    std::sort(keys.begin(), keys.end(), [&cards](const auto &a, const auto &b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return cards[a.second].id() < cards[b.second].id();
    });
    rearrange(cards, keys);
}

} // namespace

void sortCards(QList<KeloCard> &cards, CardSortMode mode, bool ascending)
{
    if (mode == CardSortMode::random) {
        return;
    }
    // Each key is computed once; the cards move once, at the end.
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(size_t(cards.size()));
    for (qsizetype i = 0; i < cards.size(); ++i) {
        keys.emplace_back(keyOf(cards[i], mode), i);
    }
    std::stable_sort(keys.begin(), keys.end(), [ascending](const auto &a, const auto &b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    rearrange(cards, keys);
}

void stableShuffle(QList<KeloCard> &cards, int seed)
{
    sortById(cards);
    // The raw output of mt19937_64 is the same on every platform; the
    // standard distributions are not, so the draw is a plain remainder.
    std::mt19937_64 generator{static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed))};
    for (qsizetype last = cards.size() - 1; last > 0; --last) {
        const auto partner = qsizetype(generator() % std::uint64_t(last + 1));
        std::swap(cards[last], cards[partner]);
    }
}

} // namespace CardSorting
