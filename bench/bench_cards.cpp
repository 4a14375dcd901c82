// The list of all cards: first load, one save followed by the refreshed list,
// and the floor of simply stepping through the rows with SQLite.
#include "cards/kelo_card_repository.h"
#include "corpus.h"
#include "growth_sizes.h"
#include "settings/settings_store.h"
#include "storage/my_database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {
// Runs one statement to its end and reads each column of each row, so the floor includes fetching
// the values and not just moving the cursor. The text pointer is valid only until the next step,
// so nothing is kept.
void stepThrough(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        }
    }
    sqlite3_finalize(statement);
}

void rawFloor(benchmark::State &state)
{
    // Kept in a named variable because constData() points into it; sqlite3_open expects the path
    // in UTF-8.
    const QByteArray path = Corpus::databaseWithCards(int(state.range(0))).toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_open(path.constData(), &db);
    // The connection stays open across iterations, so later rounds can find pages already in its
    // cache, unlike newestScreenfulFloor, which opens one each time.
    for (auto _ : state) {
        stepThrough(db, "SELECT * FROM kelo_card_rows");
        stepThrough(db, "SELECT kelo_card_id, tag_id FROM kelo_card_tag_rows");
        stepThrough(db, "SELECT kelo_card_id, parent_kelo_card_id FROM edge_rows");
        stepThrough(db, "SELECT kelo_card_id, reference_kelo_card_id FROM reference_rows");
    }
    sqlite3_close(db);
}

void allCardsLoad(benchmark::State &state)
{
    MyDatabase db(Corpus::databaseWithCards(int(state.range(0))));
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.json")));
    KeloCardRepository repository(&settings, &db);
    for (auto _ : state) {
        // Timed until the list arrives: freeing it afterwards is no part of
        // loading, and the application keeps it.
        QList<KeloCard> cards;
        // Read right after listen() returns, with no event processing between, so only a list
        // delivered during that call is timed; otherwise it would stay 0.
        std::chrono::duration<double> loading{};
        const auto start = std::chrono::steady_clock::now();
        // Declared after the variables its callback captures by reference, so it is destroyed
        // before them at the end of each iteration.
        Subscription subscription = repository.watchListAllKeloCards().listen(
            [&](const QList<KeloCard> &next) {
                loading = std::chrono::steady_clock::now() - start;
                cards = next;
            },
            {});
        // In seconds; it counts only because the registration below asks for UseManualTime.
        state.SetIterationTime(loading.count());
        benchmark::DoNotOptimize(cards.size());
    }
}

// The first screenful the home list shows at start, read by a new connection.
void newestScreenful(benchmark::State &state)
{
    const QString path = Corpus::databaseWithCards(int(state.range(0)));
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.json")));
    for (auto _ : state) {
        // Opened inside the loop so that each iteration pays for a new connection; the repository,
        // declared after it, goes first because it holds its address.
        MyDatabase db(path);
        KeloCardRepository repository(&settings, &db);
        benchmark::DoNotOptimize(repository.listNewestKeloCards(40).size());
    }
}

// The same rows stepped through by a new connection, without their relations.
void newestScreenfulFloor(benchmark::State &state)
{
    const QByteArray path = Corpus::databaseWithCards(int(state.range(0))).toUtf8();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open(path.constData(), &db);
        // The rowid settles the order of cards with equal updated_at, and the limit matches the 40
        // cards asked for in newestScreenful.
        stepThrough(db,
                    "SELECT * FROM kelo_card_rows ORDER BY updated_at DESC, rowid DESC LIMIT 40");
        sqlite3_close(db);
    }
}

void saveThenRefreshedList(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    // The loop writes, so it works on a copy and leaves the corpus database as the other
    // benchmarks read it.
    QFile::copy(Corpus::databaseWithCards(int(state.range(0))), copy);
    MyDatabase db(copy);
    SettingsStore settings(dir.filePath(QStringLiteral("settings.json")));
    KeloCardRepository repository(&settings, &db);
    qsizetype latestSize = 0;
    Subscription subscription = repository.watchListAllKeloCards().listen(
        [&](const QList<KeloCard> &cards) { latestSize = cards.size(); });
    // Index 10 needs at least 11 cards; the smallest size registered is 1000.
    KeloCard card = repository.watchListAllKeloCards().first().at(10);
    int round = 0;
    for (auto _ : state) {
        // The counter makes each save a real change: "edited 1", then "edited 2".
        card.setContent(QStringLiteral("edited %1").arg(++round));
        card.setTags({QStringLiteral("tag1"), QStringLiteral("bench")});
        db.transaction([&] { repository.createOrUpdateKeloCard(card); });
        // Inside the timed loop, so that the refresh reaching the listener above is measured
        // together with the save.
        db.flushAnnouncements();
        benchmark::DoNotOptimize(latestSize);
    }
}
} // namespace

BENCHMARK(rawFloor)->Apply(growthSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(allCardsLoad)->Apply(growthSizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(newestScreenfulFloor)->Apply(growthSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(newestScreenful)->Apply(growthSizes)->Unit(benchmark::kMillisecond);
// The library may call the function several times for one size to settle the iteration count; each
// call starts from a fresh copy.
BENCHMARK(saveThenRefreshedList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
