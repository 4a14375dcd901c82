// Search over 100,000 cards as the search bar runs it: tags found by the
// database (single words only), cards matched in memory against the list of
// all cards. Single-word and multi-word queries are each measured for many
// hits, few hits and no hit.
#include "cards/kelo_card_repository.h"
#include "corpus.h"
#include "search/search.h"
#include "settings/settings_store.h"
#include "storage/my_database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int cardCount = 100000;

// The database, repository and list of all cards, loaded once for every run.
struct SearchSetup {
    QTemporaryDir dir;
    MyDatabase db{Corpus::databaseWithCards(cardCount)};
    SettingsStore settings{dir.filePath(QStringLiteral("settings.json"))};
    KeloCardRepository repository{&settings, &db};
    QList<KeloCard> allCards = repository.watchListAllKeloCards().first();

    static SearchSetup &shared()
    {
        static SearchSetup setup;
        return setup;
    }
};

void search(benchmark::State &state, const char *query)
{
    SearchSetup &setup = SearchSetup::shared();
    const QString text = QString::fromUtf8(query);
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = Search::search(setup.repository, setup.allCards, text).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}
} // namespace

BENCHMARK_CAPTURE(search, single_many_hits, "lemma")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, single_few_hits, "4242")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, single_no_hit, "zebra")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, multi_many_hits, "lemma proof")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, multi_few_hits, "card 4242")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, multi_no_hit, "lemma zebra")->Unit(benchmark::kMillisecond);
