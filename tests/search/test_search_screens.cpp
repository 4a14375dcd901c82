/*
 * Drives the real main window with mouse and key events and checks the search bar, its hit list,
 * its history panel and the pages it opens. The services and three cards are set up once in a
 * temporary directory; the window, router state and history start anew for each test and each data
 * row. Tests find items by name, act on them and mostly poll with the QTRY macros, since results,
 * focus and page changes may come later than the event that caused them. Expected counts and rows
 * rest on the three cards, so changing a card affects many tests.
 */
#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "search/search_history.h"
#include "shell/quick_test_support.h"
#include "ui/shell/card_view_screen_arguments.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The real search bar of the home page and the search screen: typing shows
// the hits, a hit opens its page, the keyboard moves through them, the
// history panel.
class TestSearchScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typedQueryShowsMarkedHits_data();
    void typedQueryShowsMarkedHits();
    void tappingAHitRecordsTheQueryAndOpensIt();
    void keyboardFindsChoosesAndOpens();
    void escapeClosesThePanelAndClearsTheQuery();
    void historyEntriesFillTheFieldAndCanBeDeleted();
    void clicksInsideTheBarKeepTheFieldTyping_data();
    void clicksInsideTheBarKeepTheFieldTyping();
    void searchScreenOpensWithItsInitialQuery();

private:
    QQuickItem *item(const char *name) const
    {
        return findItem(m_window->contentItem(), QString::fromLatin1(name));
    }
    QObject *controller() const
    {
        return item("searchBar")->property("controller").value<QObject *>();
    }
    QQuickItem *hitRow(int row) const;
    void typeIntoTheBar(const QString &text);

    // Lives as long as the test object, because the services started in it are shared by all
    // tests.
    QTemporaryDir m_dataDir;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestSearchScreens::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    // Set before the services and the window exist, so that code reading it at start-up sees it.
    qputenv("VINTREL_OS", "linux");
    startServicesIn(m_dataDir.path());
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    // With these cards, alpha gives three hits in this order: the tag alphabet, the title Alpha
    // notes and the content of Beta. Beta thus counts twice, through its tag and through its
    // content. The query gamma gives one hit, a title.
    const QList<std::tuple<QString, QString, QStringList>> corpus{
        {"Alpha notes", "first line\nsecond alpha line", {}},
        {"Beta", "mentions alpha in passing", {"alphabet"}},
        {"Gamma", "nothing here", {}},
    };
    for (const auto &[title, content, tags] : corpus) {
        KeloCard card;
        card.setTitle(title);
        card.setContent(content);
        card.setTags(tags);
        cards.createOrUpdateKeloCard(card);
    }
}

void TestSearchScreens::init()
{
    // Entries outlive the temporary SearchHistory objects, and the services run on between tests,
    // so what an earlier test recorded has to be removed here.
    for (const QString &entry : SearchHistory().get()) {
        SearchHistory().remove(entry);
    }
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = showMainWindow(*m_engine, QSize(400, 800));
    QVERIFY(m_window);
}

void TestSearchScreens::cleanup()
{
    Router::instance().reset();
    // The window pointer is cleared together with the engine, so nothing can use the old window
    // before init() sets a new one.
    m_engine.reset();
    m_window = nullptr;
}

QQuickItem *TestSearchScreens::hitRow(int row) const
{
    // A list view creates items just for rows in or near its visible part, so the row is scrolled
    // in first. The result is null while the row has no item; callers wait for a non-null one
    // before using it.
    auto *list = item("searchHitList");
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
    QQuickItem *found = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, found),
                              Q_ARG(int, row));
    return found;
}

void TestSearchScreens::typeIntoTheBar(const QString &text)
{
    clickItem(m_window, item("searchField"));
    // Keys go to the item with active focus, so typing before this point could lose letters.
    QTRY_VERIFY(item("searchField")->hasActiveFocus());
    typeText(m_window, text);
}

void TestSearchScreens::typedQueryShowsMarkedHits_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");

    // HIT and MARK stand for the theme's red and green.
    const QString red = QStringLiteral("<font color=\"HIT\">%1</font>");
    // A tag hit shows the tag in the title text and has no content. The name alphabet splits into
    // the mark, a red alpha and a plain bet.
    QTest::newRow("one word: the tag first")
        << "alpha" << 0 << "<font color=\"MARK\"># </font>" + red.arg("alpha") + "bet"
        << QString();
    QTest::newRow("one word: title hits next") << "alpha" << 1 << red.arg("Alpha") + " notes"
                                               << "first line second " + red.arg("alpha") + " line";
    QTest::newRow("one word: content hits last") << "alpha" << 2 << "Beta"
                                                 << "mentions " + red.arg("alpha") + " in passing";
    // Alpha notes is the one card holding both words. Two words keep its content on two lines,
    // where the one-word row above shows the same content on one.
    QTest::newRow("several words: the lines holding them")
        << "line alpha" << 0 << red.arg("Alpha") + " notes"
        << "first " + red.arg("line") + "<br>second " + red.arg("alpha") + " " + red.arg("line");
}

void TestSearchScreens::typedQueryShowsMarkedHits()
{
    QFETCH(QString, query);
    QFETCH(int, row);
    QFETCH(QString, title);
    QFETCH(QString, content);
    const QObject *hits = controller()->property("hits").value<QObject *>();
    // The loop takes pointers so that it changes the fetched strings themselves. The replacement
    // is case-sensitive, so no card text used here may contain HIT or MARK in capitals.
    for (QString *text : {&title, &content}) {
        text->replace("HIT", hits->property("hitColour").value<QColor>().name());
        text->replace("MARK", hits->property("tagMarkColour").value<QColor>().name());
    }

    typeIntoTheBar(query);

    QTRY_COMPARE(item("searchHitList")->property("count").toInt() > row, true);
    // The count can be right before the row's item has been created, so this needs its own wait.
    QTRY_VERIFY(hitRow(row));
    QQuickItem *shown = hitRow(row);
    QCOMPARE(findItem(shown, QStringLiteral("hitTitle"))->property("text").toString(), title);
    QQuickItem *contentText = findItem(shown, QStringLiteral("hitContent"));
    QCOMPARE(contentText->property("text").toString(), content);
    // An empty content must hide its text item, as for the tag hit, and not just leave it blank.
    QCOMPARE(contentText->isVisible(), !content.isEmpty());
}

void TestSearchScreens::tappingAHitRecordsTheQueryAndOpensIt()
{
    typeIntoTheBar(QStringLiteral("gamma"));
    QTRY_COMPARE(item("searchHitList")->property("count").toInt(), 1);
    QTRY_VERIFY(hitRow(0));

    clickItem(m_window, hitRow(0));

    QTRY_COMPARE(Router::instance().currentRoute(), RouteNames::cardView);
    QCOMPARE(Router::instance().argumentAt(1).value<CardViewScreenArguments>().keloCard.title(),
             QStringLiteral("Gamma"));
    // The history keeps the query as typed, in lower case, not the title of the opened card.
    QCOMPARE(SearchHistory().get(), QStringList{QStringLiteral("gamma")});
}

void TestSearchScreens::keyboardFindsChoosesAndOpens()
{
    QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(item("searchField")->hasActiveFocus());
    typeText(m_window, QStringLiteral("alpha"));
    // The moves below need all three rows in place to end on the expected one.
    QTRY_COMPARE(item("searchHitList")->property("count").toInt(), 3);

    // Three steps down and one up must end on row 1, the title hit, between the tag at 0 and the
    // content hit at 2. The title checked after Return shows that the chosen row was opened and
    // not the first.
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Up);
    QCOMPARE(item("searchHitList")->property("currentIndex").toInt(), 1);
    QTest::keyClick(m_window, Qt::Key_Return);

    QTRY_COMPARE(Router::instance().currentRoute(), RouteNames::cardView);
    QCOMPARE(Router::instance().argumentAt(1).value<CardViewScreenArguments>().keloCard.title(),
             QStringLiteral("Alpha notes"));
}

void TestSearchScreens::escapeClosesThePanelAndClearsTheQuery()
{
    typeIntoTheBar(QStringLiteral("alpha"));
    QTRY_VERIFY(item("searchPanel")->isVisible());

    QTest::keyClick(m_window, Qt::Key_Escape);

    // These checks do not poll: the panel must be closed and the query gone as soon as keyClick
    // returns. The controller's query and the field's text are read separately, so clearing just
    // one of them fails.
    QVERIFY(!item("searchPanel")->isVisible());
    QCOMPARE(controller()->property("query").toString(), QString());
    QCOMPARE(item("searchField")->property("text").toString(), QString());
}

void TestSearchScreens::historyEntriesFillTheFieldAndCanBeDeleted()
{
    SearchHistory().add(QStringLiteral("gamma"));
    SearchHistory().add(QStringLiteral("beta"));
    clickItem(m_window, item("searchField"));
    QTRY_COMPARE(item("searchHistoryList")->property("count").toInt(), 2);

    // beta was added last and is listed first, so the first delete button found removes beta, and
    // gamma stays.
    clickItem(m_window, findItem(item("searchHistoryList"), QStringLiteral("historyDelete")));
    QTRY_COMPARE(item("searchHistoryList")->property("count").toInt(), 1);
    QCOMPARE(SearchHistory().get(), QStringList{QStringLiteral("gamma")});

    clickItem(m_window, findItem(item("searchHistoryList"), QStringLiteral("historyRow")));
    QCOMPARE(item("searchField")->property("text").toString(), QStringLiteral("gamma"));
    QTRY_COMPARE(item("searchHitList")->property("count").toInt(), 1);
    // Choosing an entry runs its search but must not add it a second time.
    QCOMPARE(SearchHistory().get(), QStringList{QStringLiteral("gamma")});
}

void TestSearchScreens::clicksInsideTheBarKeepTheFieldTyping_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("textAfterTyping");
    // The typed x shows what the click left in the field: nothing after clear or delete, and the
    // newest entry, beta, after a history row, with the cursor at its end.
    QTest::newRow("clear button") << QStringLiteral("searchBarAction") << QStringLiteral("x");
    QTest::newRow("history entry") << QStringLiteral("historyRow") << QStringLiteral("betax");
    QTest::newRow("history delete button")
        << QStringLiteral("historyDelete") << QStringLiteral("x");
}

// After a click on the bar's own buttons and rows the field still takes the
// keys: typing goes on, Escape closes the bar.
void TestSearchScreens::clicksInsideTheBarKeepTheFieldTyping()
{
    QFETCH(QString, clicked);
    QFETCH(QString, textAfterTyping);
    SearchHistory().add(QStringLiteral("gamma"));
    SearchHistory().add(QStringLiteral("beta"));
    if (clicked == QLatin1String("searchBarAction")) {
        typeIntoTheBar(QStringLiteral("alpha"));
    } else {
        clickItem(m_window, item("searchField"));
    }
    QTRY_COMPARE(item("searchHistoryList")->property("count").toInt(), 2);
    QQuickItem *target = clicked == QLatin1String("searchBarAction")
                             ? item("searchBarAction")
                             : findItem(item("searchHistoryList"), clicked);
    clickItem(m_window, target);

    // The key is sent to the window, not to the field, so it arrives there only if the click left
    // the focus in place.
    QTest::keyClick(m_window, Qt::Key_X);
    QTRY_COMPARE(item("searchField")->property("text").toString(), textAfterTyping);
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!item("searchPanel")->isVisible());
}

void TestSearchScreens::searchScreenOpensWithItsInitialQuery()
{
    Router::instance().toNamed(RouteNames::search, QStringLiteral("gamma"));
    QQuickItem *page = nullptr;
    // The page is read again at each poll, because currentItem may still be the home page right
    // after toNamed(); the route name tells them apart.
    QTRY_VERIFY((page = m_window->findChild<QQuickItem *>(QStringLiteral("pageStack"))
                            ->property("currentItem")
                            .value<QQuickItem *>()) &&
                page->property("routeName").toString() == RouteNames::search);
    // Searched under the page, since the bar on the home page has items of the same names.
    QQuickItem *field = findItem(page, QStringLiteral("searchField"));

    QTRY_COMPARE(field->property("text").toString(), QStringLiteral("gamma"));
    // No click comes before this, so the screen has to give its field the focus by itself.
    QTRY_VERIFY(field->hasActiveFocus());
    QTRY_COMPARE(findItem(page, QStringLiteral("searchHitList"))->property("count").toInt(), 1);
}

VINTREL_QUICK_TEST_MAIN(TestSearchScreens)
#include "test_search_screens.moc"
