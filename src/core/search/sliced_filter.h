#pragma once

#include "cards/kelo_card.h"
#include "search/search.h"

#include <QList>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <optional>
#include <type_traits>
#include <utility>

namespace Search {

// What keep returns for the cards it keeps, in the cards' order: the list a
// loop over the cards gives, sooner, since the cards are cut into one slice a
// processor and the slices are tested at once. keep is called from several
// threads and must only read. A stop request ends every slice at its next card.
template<typename Keep>
auto keepInOrder(const QList<KeloCard> &cards, const Keep &keep, const StopRequest &stopped)
    -> QList<typename std::invoke_result_t<const Keep &, const KeloCard &>::value_type>
{
    using Kept = typename std::invoke_result_t<const Keep &, const KeloCard &>::value_type;
    using Slice = std::pair<qsizetype, qsizetype>;
    // Below this many cards a second thread costs more than it saves.
    constexpr qsizetype smallestSliced = 4096;

    const auto keepSlice = [&cards, &keep, &stopped](const Slice &slice) {
        QList<Kept> kept;
        for (qsizetype i = slice.first; i < slice.second; ++i) {
            if (stopped && stopped()) {
                break;
            }
            if (std::optional<Kept> result = keep(cards[i])) {
                kept.append(std::move(*result));
            }
        }
        return kept;
    };
    const qsizetype sliceCount =
        cards.size() < smallestSliced ? 1 : std::max(1, QThread::idealThreadCount());
    if (sliceCount == 1) {
        return keepSlice({0, cards.size()});
    }
    QList<Slice> slices;
    for (qsizetype i = 0; i < sliceCount; ++i) {
        slices.append({cards.size() * i / sliceCount, cards.size() * (i + 1) / sliceCount});
    }
    QList<QList<Kept>> parts = QtConcurrent::blockingMapped<QList<QList<Kept>>>(slices, keepSlice);
    QList<Kept> kept = std::move(parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        kept.append(std::move(parts[i]));
    }
    return kept;
}

} // namespace Search
