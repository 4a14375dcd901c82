// Sorting the list of all cards (already in memory) by each key of the sort
// menu, and the stable shuffle of the Surfing tab.
#include "cards/card_sorting.h"
#include "cards/kelo_card_repository.h"
#include "corpus.h"
#include "settings/settings_store.h"
#include "storage/my_database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// All cards of the corpus of that size, loaded once.
const QList<KeloCard> &allCards(int cardCount)
{
    static QHash<int, QList<KeloCard>> loaded;
    if (!loaded.contains(cardCount)) {
        MyDatabase db(Corpus::databaseWithCards(cardCount));
        QTemporaryDir dir;
        SettingsStore settings(dir.filePath(QStringLiteral("settings.json")));
        KeloCardRepository repository(&settings, &db);
        loaded.insert(cardCount, repository.watchListAllKeloCards().first());
    }
    return loaded[cardCount];
}

// A copy of the list of all cards sorted, as a screen makes its list.
void sortCards(benchmark::State &state)
{
    const QList<KeloCard> &cards = allCards(int(state.range(0)));
    const auto mode = CardSortMode(state.range(1));
    for (auto _ : state) {
        QList<KeloCard> copy = cards;
        CardSorting::sortCards(copy, mode, false);
        benchmark::DoNotOptimize(copy.constData());
    }
}

void stableShuffle(benchmark::State &state)
{
    const QList<KeloCard> &cards = allCards(int(state.range(0)));
    for (auto _ : state) {
        QList<KeloCard> copy = cards;
        CardSorting::stableShuffle(copy, 1);
        benchmark::DoNotOptimize(copy.constData());
    }
}
} // namespace

BENCHMARK(sortCards)
    ->ArgNames({"cards", "mode"})
    ->ArgsProduct({{100'000},
                   {int(CardSortMode::updatedAt), int(CardSortMode::contentLength),
                    int(CardSortMode::linkCount), int(CardSortMode::backlinkCount),
                    int(CardSortMode::parentCount), int(CardSortMode::childCount)}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(stableShuffle)->Arg(100'000)->Unit(benchmark::kMillisecond);
