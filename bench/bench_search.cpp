// Search over 1,000 to 300,000 cards as the search bar runs it: tags found by the
// database (single words only), cards matched in memory against the list of
// all cards. Single-word and multi-word queries are each measured for many
// hits, few hits and no hit.
#include "cards/kelo_card_repository.h"
#include "corpus.h"
#include "growth_sizes.h"
#include "search/search.h"
#include "settings/settings_store.h"
#include "storage/my_database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// The database, repository and list of all cards of one size, loaded once for
// every run on that size; only one size is held at a time.
struct SearchSetup {
    explicit SearchSetup(int cardCount) : cardCount(cardCount) {}

    int cardCount;
    QTemporaryDir dir;
    MyDatabase db{Corpus::databaseWithCards(cardCount)};
    SettingsStore settings{dir.filePath(QStringLiteral("settings.json"))};
    KeloCardRepository repository{&settings, &db};
    QList<KeloCard> allCards = repository.watchListAllKeloCards().first();

    static SearchSetup &of(int cardCount)
    {
        static std::unique_ptr<SearchSetup> setup;
        if (!setup || setup->cardCount != cardCount) {
            setup.reset();
            setup = std::make_unique<SearchSetup>(cardCount);
        }
        return *setup;
    }
};

void search(benchmark::State &state, const char *query)
{
    SearchSetup &setup = SearchSetup::of(int(state.range(0)));
    const QString text = QString::fromUtf8(query);
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = Search::search(setup.repository, setup.allCards, text).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}
} // namespace

BENCHMARK_CAPTURE(search, single_many_hits, "lemma")
    ->Apply(growthSizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, single_few_hits, "4242")
    ->Apply(growthSizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, single_no_hit, "zebra")
    ->Apply(growthSizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, multi_many_hits, "lemma proof")
    ->Apply(growthSizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, multi_few_hits, "card 4242")
    ->Apply(growthSizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, multi_no_hit, "lemma zebra")
    ->Apply(growthSizes)
    ->Unit(benchmark::kMillisecond);
