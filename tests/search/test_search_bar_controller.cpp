/*
 * Drives a SearchBarController through the Qt event loop and checks the hits it shows, the history
 * it stores and the route it opens. The debounce and overlap tests put a ScriptedSearch in the
 * controller's runner, so they decide when a search ends; the other tests search cards saved
 * through a CardFixture. Router, ServiceRegistry and ShellServices are shared singletons, so init
 * and cleanup give each test its own fixture and controller and reset the route and the registered
 * repository. Hits arrive asynchronously, so a test has to wait before it reads them.
 */
#include "app/service_registry.h"
#include "cards/card_fixture.h"
#include "search/search_history.h"
#include "support/file_size_limit.h"
#include "ui/search/search_bar_controller.h"
#include "ui/shell/card_view_screen_arguments.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"
#include "ui/shell/shell_services.h"

#include <QAbstractItemModelTester>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>

// The search bar's state: when a search starts (the debounce), which result
// is shown when searches overlap, what opening a hit records and opens, and
// queries that must neither fail nor hang.
class TestSearchBarController : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void debounce_data();
    void debounce();
    void staleResultsNeverReplaceNewer_data();
    void staleResultsNeverReplaceNewer();
    void awkwardQueries_data();
    void awkwardQueries();
    void openingAHitRecordsTheQueryThenOpens_data();
    void openingAHitRecordsTheQueryThenOpens();
    void submitOpensTheFirstHitAndKeepsTheHistory();
    void submitWithoutHitsDoesNothing();
    void failedHistoryWriteOpensNothing();
    void removingAHistoryEntryShowsWhatIsStored();
    void keyboardChoiceStaysWithinTheHits_data();
    void keyboardChoiceStaysWithinTheHits();

private:
    // Types the query and waits until its hits are shown.
    void searchFor(const QString &query);

    std::unique_ptr<CardFixture> m_fixture;
    // Declared after the fixture so that it is also destroyed first: it keeps pointers to the
    // fixture's cards and settings.
    std::unique_ptr<SearchBarController> m_controller;
};

namespace {
// Long enough for the debounce to run out and a quick search to deliver its hits. The short pauses
// in the debounce rows (60 and 120) must stay below debounceMs, or those rows would start extra
// searches.
constexpr int settleMs = SearchBarController::debounceMs + 250;

// Flattens the hits to strings in row order. Tags get a leading #, so a tag and a card with the
// same text stay distinguishable in the expected lists.
QStringList hitTexts(const SearchHitListModel &model)
{
    QStringList texts;
    for (const SearchItem &item : model.hits()) {
        texts << (item.tag() ? QStringLiteral("#") + *item.tag() : item.card()->title());
    }
    return texts;
}

// A card search that records the queries it was given and, for the query
// "slow", waits until released or told to stop.
struct ScriptedSearch {
    // Guards queries, which the search appends to on a worker thread while the test reads it.
    QMutex mutex;
    QStringList queries;
    // Set by the test thread while the search polls it. It is not set back, so a later "slow"
    // search would return at once.
    std::atomic<bool> released{false};

    // The returned function captures this, so the ScriptedSearch must outlive every search that
    // uses it.
    CardSearchRunner::CardSearch function()
    {
        return [this](const QList<KeloCard> &, const QString &query,
                      const Search::StopRequest &stopped) {
            {
                // The lock ends before the waiting loop; otherwise searched() would block for as
                // long as "slow" runs.
                QMutexLocker lock(&mutex);
                queries << query;
            }
            while (query == QLatin1String("slow") && !released && !stopped()) {
                QThread::msleep(1);
            }
            // One card titled with the query, so the shown hit tells which search it came from.
            return QList<KeloCard>{KeloCard(query, query)};
        };
    }

    QStringList searched()
    {
        QMutexLocker lock(&mutex);
        return queries;
    }
};
} // namespace

void TestSearchBarController::init()
{
    m_fixture = std::make_unique<CardFixture>();
    // The registry gets the address of a fixture member, so cleanup has to remove it before the
    // fixture is destroyed.
    ServiceRegistry::instance().put(&m_fixture->cards);
    m_controller =
        std::make_unique<SearchBarController>(&m_fixture->cards, m_fixture->settings.get());
    // The cards are read each time the source is called, so cards a test saves after init are
    // found too.
    m_controller->setCardSource(
        [this] { return m_fixture->cards.watchListAllKeloCards().first(); });
    // Parented to the controller, which deletes it. It checks the hit model's consistency on its
    // changes and reports a violation as a test failure.
    new QAbstractItemModelTester(m_controller->hits(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 m_controller.get());
}

// Takes things down in the reverse order of use: the controller first, the fixture that it and the
// registry point into last. Resetting the router brings the depth back to 1, which later tests
// compare against.
void TestSearchBarController::cleanup()
{
    m_controller.reset();
    Router::instance().reset();
    ServiceRegistry::instance().remove<KeloCardRepository>();
    m_fixture.reset();
}

void TestSearchBarController::searchFor(const QString &query)
{
    // wait() counts just the signals emitted while it runs. That works because the debounce delays
    // the search until after setQuery has returned. The timeout also turns a hanging query into a
    // failure.
    QSignalSpy replaced(m_controller.get(), &SearchBarController::hitsReplaced);
    m_controller->setQuery(query);
    QVERIFY(replaced.wait(5000));
}

void TestSearchBarController::debounce_data()
{
    QTest::addColumn<QStringList>("typed"); // the texts of the field, one after the other
    // Needs one entry per text. The last is settleMs, so that a pending search has started before
    // the queries are compared.
    QTest::addColumn<QList<int>>("pauses"); // milliseconds after each
    QTest::addColumn<QStringList>("searched");

    // The texts come at about 0, 60 and 120 ms and each restarts the wait, so the single search
    // starts debounceMs after "abc".
    QTest::newRow("quick typing: one search, for the last text")
        << QStringList{"a", "ab", "abc"} << QList<int>{60, 60, settleMs} << QStringList{"abc"};
    QTest::newRow("pauses longer than the debounce: each text")
        << QStringList{"a", "ab"} << QList<int>{settleMs, settleMs} << QStringList{"a", "ab"};
    QTest::newRow("a pause shorter than the debounce")
        << QStringList{"a", "ab"} << QList<int>{120, settleMs} << QStringList{"ab"};
    QTest::newRow("field emptied before the debounce: nothing")
        << QStringList{"a", ""} << QList<int>{60, settleMs} << QStringList{};
    QTest::newRow("typed and taken back: the text once")
        << QStringList{"a", "ab", "a"} << QList<int>{60, 60, settleMs} << QStringList{"a"};
    QTest::newRow("a lone space is searched")
        << QStringList{" "} << QList<int>{settleMs} << QStringList{" "};
}

void TestSearchBarController::debounce()
{
    QFETCH(QStringList, typed);
    QFETCH(QList<int>, pauses);
    QFETCH(QStringList, searched);
    ScriptedSearch search;
    m_controller->runner().setCardSearch(search.function());

    for (qsizetype i = 0; i < typed.size(); ++i) {
        m_controller->setQuery(typed.at(i));
        // qWait keeps the event loop running, without which the debounce could not end.
        QTest::qWait(pauses.at(i));
    }

    QCOMPARE(search.searched(), searched);
}

void TestSearchBarController::staleResultsNeverReplaceNewer_data()
{
    // Steps: "type:TEXT", "settle" (wait past the debounce), "release" (the
    // search of "slow" ends).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("hits");
    // How often hitsReplaced is emitted over all the steps.
    QTest::addColumn<int>("replacements");

    QTest::newRow("a newer query while the older one runs: the newer wins")
        << QStringList{"type:slow", "settle", "type:fast", "settle", "release", "settle"}
        << QStringList{"fast"} << 1;
    // There is no settle before the release, so "slow" ends within the debounce of "slowe", when
    // no newer search has started yet. "slowe" is not held back, as the scripted search waits for
    // the exact text "slow".
    QTest::newRow("older search ends while the next text is typed: dropped")
        << QStringList{"type:slow", "settle", "type:slowe", "release", "settle"}
        << QStringList{"slowe"} << 1;
    // The one replacement comes from "fast". Emptying the field clears the hits without emitting
    // hitsReplaced.
    QTest::newRow("field emptied while searching: no hits, the late ones dropped")
        << QStringList{"type:fast", "settle", "type:slow", "settle", "type:", "release", "settle"}
        << QStringList{} << 1;
    QTest::newRow("the current search ends: shown")
        << QStringList{"type:slow", "settle", "release", "settle"} << QStringList{"slow"} << 1;
}

void TestSearchBarController::staleResultsNeverReplaceNewer()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, hits);
    QFETCH(int, replacements);
    ScriptedSearch search;
    m_controller->runner().setCardSearch(search.function());
    QSignalSpy replaced(m_controller.get(), &SearchBarController::hitsReplaced);

    for (const QString &step : std::as_const(steps)) {
        if (step.startsWith(QLatin1String("type:"))) {
            // Skips the five characters of "type:"; a bare "type:" empties the field.
            m_controller->setQuery(step.mid(5));
        } else if (step == QLatin1String("settle")) {
            QTest::qWait(settleMs);
        } else {
            search.released = true;
        }
    }

    QCOMPARE(hitTexts(*m_controller->hits()), hits);
    QCOMPARE(replaced.size(), replacements);
}

void TestSearchBarController::awkwardQueries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("hits");

    QTest::newRow("percent") << "50%" << QStringList{"Discount"};
    // The underscore matches any one character, so "ayb" is found as well as "a_b". Ayb comes
    // first because it was updated at 12:02 and Snake at 12:01.
    QTest::newRow("underscore") << "a_b" << QStringList{"Ayb", "Snake"};
    QTest::newRow("bracket") << "[" << QStringList{"Brackets"};
    QTest::newRow("quotes") << "'\"" << QStringList{"Quotes"};
    // All six cards carry the tag, yet it is listed once. Cards with a space in their title or
    // text are not hits.
    QTest::newRow("lone space: tags with a space, no card") << " " << QStringList{"#two words"};
    QTest::newRow("mixed chinese and latin") << "卡片card" << QStringList{"卡片card 笔记"};
    // The words match in any order and regardless of case: the title has "card" before "笔记".
    QTest::newRow("mixed, several words") << "笔记 CARD" << QStringList{"卡片card 笔记"};
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('x')) << QStringList{};
    QTest::newRow("10,000 chinese characters") << QString(10000, QChar(0x5361)) << QStringList{};
    QTest::newRow("10,000 characters of several words")
        << QStringLiteral("z ").repeated(5000) << QStringList{};
}

void TestSearchBarController::awkwardQueries()
{
    QFETCH(QString, query);
    QFETCH(QStringList, hits);
    // Newest last.
    const QList<std::pair<QString, QString>> cards{{"Discount", "50% off"}, {"Snake", "a_b"},
                                                   {"Ayb", "ayb"},          {"Brackets", "[x]"},
                                                   {"Quotes", "'\""},       {"卡片card 笔记", ""}};
    const QDateTime base(QDate(2023, 5, 1), QTime(12, 0));
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const KeloCard card =
            m_fixture->save(cards.at(i).first, cards.at(i).second, {QStringLiteral("two words")});
        // Sets update times one minute apart, so the order of the hits does not depend on how fast
        // the cards were saved.
        m_fixture->db->updateKeloCardRowUpdatedAt(card.id(), base.addSecs(60 * i));
    }
    QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);

    searchFor(query);

    QCOMPARE(hitTexts(*m_controller->hits()), hits);
    QCOMPARE(m_controller->hits()->query(), query);
    QCOMPARE(messages.size(), 0);
}

void TestSearchBarController::openingAHitRecordsTheQueryThenOpens_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("shown");

    QTest::newRow("tag hit: the cards of the tag")
        << "net" << 0 << RouteNames::cardsOfTag << "network";
    QTest::newRow("card hit: the card's view") << "net" << 1 << RouteNames::cardView << "Net";
    QTest::newRow("last hit") << "net" << 2 << RouteNames::cardView << "Other";
    // No tag contains both words, so row 0 is a card here. The history entry loses the outer
    // spaces but keeps the double space inside: "net  NOTES".
    QTest::newRow("several words") << " net  NOTES " << 0 << RouteNames::cardView << "Other";
}

void TestSearchBarController::openingAHitRecordsTheQueryThenOpens()
{
    QFETCH(QString, query);
    QFETCH(int, row);
    QFETCH(QString, route);
    QFETCH(QString, shown);
    m_fixture->save(QStringLiteral("Other"), QStringLiteral("notes on the net"));
    m_fixture->save(QStringLiteral("Net"), QString(), {QStringLiteral("network")});
    searchFor(query);

    m_controller->openHit(row);

    // Reads through a new SearchHistory on the same settings, so it sees what was stored, not the
    // controller's copy.
    QCOMPARE(SearchHistory(m_fixture->settings.get()).get(), QStringList{query.trimmed()});
    Router &router = Router::instance();
    QCOMPARE(router.currentRoute(), route);
    // Index 0 is the screen the router starts with; the opened one is at 1. A card's view takes a
    // CardViewScreenArguments, the cards of a tag a plain string.
    const QVariant argument = router.argumentAt(1);
    QCOMPARE(route == RouteNames::cardView
                 ? argument.value<CardViewScreenArguments>().keloCard.title()
                 : argument.toString(),
             shown);
}

void TestSearchBarController::submitOpensTheFirstHitAndKeepsTheHistory()
{
    m_fixture->save(QStringLiteral("Net"), QString(), {QStringLiteral("network")});
    searchFor(QStringLiteral("net"));

    m_controller->submit();

    QCOMPARE(Router::instance().currentRoute(), RouteNames::cardsOfTag);
    QCOMPARE(Router::instance().argumentAt(1).toString(), QStringLiteral("network"));
    // Unlike openHit, submit adds nothing to the history.
    QCOMPARE(SearchHistory(m_fixture->settings.get()).get(), QStringList{});
}

void TestSearchBarController::submitWithoutHitsDoesNothing()
{
    searchFor(QStringLiteral("nothing"));

    m_controller->submit();

    QCOMPARE(Router::instance().depth(), 1);
}

void TestSearchBarController::failedHistoryWriteOpensNothing()
{
    m_fixture->save(QStringLiteral("Net"));
    searchFor(QStringLiteral("net"));
    QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);
    {
        // Put in force after the card is saved and the search is done, so the history write is
        // what fails. The block ends before the checks.
        const FileSizeLimit full(0);
        m_controller->openHit(0);
    }
    QCOMPARE(Router::instance().depth(), 1);
    QCOMPARE(messages.size(), 1);
}

void TestSearchBarController::removingAHistoryEntryShowsWhatIsStored()
{
    SearchHistory history(m_fixture->settings.get());
    history.add(QStringLiteral("b"));
    history.add(QStringLiteral("a"));
    // The entries were added through a separate SearchHistory, so the controller has to load them.
    // The newest comes first: "b" then "a" gives a, b.
    m_controller->loadHistory();
    QCOMPARE(m_controller->history(), (QStringList{"a", "b"}));

    m_controller->removeHistoryEntry(QStringLiteral("a"));

    QCOMPARE(m_controller->history(), QStringList{"b"});
    QCOMPARE(history.get(), QStringList{"b"});
}

void TestSearchBarController::keyboardChoiceStaysWithinTheHits_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("current");

    QTest::newRow("none chosen at first") << QList<int>{} << -1;
    QTest::newRow("down: the first hit") << QList<int>{1} << 0;
    // Three hits allow the values -1 to 2: the steps give 0, 1, 2 and then stay at 2, with no wrap
    // to the top.
    QTest::newRow("down past the last hit: the last") << QList<int>{1, 1, 1, 1} << 2;
    QTest::newRow("up from the first: none") << QList<int>{1, -1} << -1;
    QTest::newRow("up from none: none") << QList<int>{-1} << -1;
}

void TestSearchBarController::keyboardChoiceStaysWithinTheHits()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, current);
    for (const char *title : {"net 1", "net 2", "net 3"}) {
        m_fixture->save(QString::fromUtf8(title));
    }
    searchFor(QStringLiteral("net"));

    for (int step : std::as_const(steps)) {
        m_controller->moveCurrent(step);
    }

    QCOMPARE(m_controller->currentIndex(), current);
}

// Supplies main() with an application object, which the event loop and timers need. The moc
// include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSearchBarController)
#include "test_search_bar_controller.moc"
