/*
 * Each test works on its own fixture database with a HomeController over it, saves cards, and
 * builds a list controller on the home controller's list of all cards. What a test compares is
 * mostly the titles in the order of the list controller's model. Later writes reach that model
 * through the home list, so a test waits for the home list to catch up before it looks again. The
 * home controller points into the fixture and therefore has to be destroyed first.
 */
#include "cards/card_fixture.h"
#include "cards/card_sorting.h"
#include "settings/display_preferences.h"
#include "settings/local_config_service.h"
#include "storage/app_paths.h"
#include "ui/home/home_controller.h"
#include "ui/lists/card_children_controller.h"
#include "ui/lists/card_waterfall_controller.h"
#include "ui/lists/cards_of_tag_controller.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The sorted card lists without a screen: Surfing's stable shuffle, the sort
// modes and directions, the layout setting, a card's children (with and
// without references) and the cards of a tag, each following the list of
// all cards.
class TestListControllers : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void surfingStartsShuffledWithSeedZero();
    void surfingOrderSurvivesARestart();
    void refreshGivesANewOrderThatEditsKeep();
    void sortSteps_data();
    void sortSteps();
    void emptySurfingList();
    void layoutIsRememberedForTheNextList();
    void children_data();
    void children();
    void includeReferencesIsRemembered();
    void childrenOfADeletedRoot();
    void cardsOfTagFollowTheCards();

private:
    // The list of all cards has caught up with the database (the live list
    // hears of writes on the next turn of the event loop).
    void waitForAllCards()
    {
        // Compares with a fresh query and lets the event loop run between tries. A timeout fails
        // the test but returns only from this helper.
        QTRY_VERIFY(m_home->cards()->cards() == m_fixture->cards.watchListAllKeloCards().first());
    }
    QStringList titles(CardListSorterController &controller) const
    {
        return CardFixture::titles(controller.cards()->cards());
    }
    // The returned card shows the state at this save. Links made later by saving other cards call
    // for reading it again with `byTitle`.
    KeloCard save(const QString &title, const QString &content = {}, const QStringList &tags = {},
                  const QList<KeloCard> &from = {}, const QList<KeloCard> &references = {})
    {
        return m_fixture->save(title, content, tags, from, references);
    }

    // Declared before the home controller, so that even without `cleanup` the members are
    // destroyed in the order the pointer between them needs.
    std::unique_ptr<CardFixture> m_fixture;
    std::unique_ptr<HomeController> m_home;
};

void TestListControllers::init()
{
    m_fixture = std::make_unique<CardFixture>();
    // The fixture's folder must exist by now, and the settings are reset only after the switch, so
    // they start empty for each test.
    AppPaths::setDataDirectory(m_fixture->dir.path());
    SettingsStore::resetInstance();
    m_home = std::make_unique<HomeController>(&m_fixture->cards);
}

void TestListControllers::cleanup()
{
    // Undoes `init` backwards: the user of the repository goes first, the folder and database
    // last.
    m_home.reset();
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
    m_fixture.reset();
}

void TestListControllers::surfingStartsShuffledWithSeedZero()
{
    for (int i = 0; i < 12; ++i) {
        save(QStringLiteral("card %1").arg(i));
    }
    waitForAllCards();
    CardWaterfallController surfing(m_home->cards());
    // Watches the model for as long as it lives and fails the test when a change breaks the rules
    // of Qt's item models, such as rows announced wrongly.
    QAbstractItemModelTester tester(surfing.cards());

    QList<KeloCard> expected = m_home->cards()->cards();
    // The expectation comes from the same shuffle, so this shows which seed and input the
    // controller uses; the exact orders are fixed in the card sorting test.
    CardSorting::stableShuffle(expected, 0);
    QCOMPARE(titles(surfing), CardFixture::titles(expected));
    QCOMPARE(surfing.shuffleSeed(), 0);
    QVERIFY(!surfing.detailMode()); // the layout setting is unset: title chips
}

void TestListControllers::surfingOrderSurvivesARestart()
{
    for (int i = 0; i < 12; ++i) {
        save(QStringLiteral("card %1").arg(i));
    }
    waitForAllCards();
    // The temporary controller lasts until the titles are copied out, and is gone before the home
    // list it follows is replaced.
    const QStringList before = titles(*std::make_unique<CardWaterfallController>(m_home->cards()));

    // The next start: the same database read anew.
    m_home = std::make_unique<HomeController>(&m_fixture->cards);
    waitForAllCards();
    CardWaterfallController restarted(m_home->cards());

    QCOMPARE(titles(restarted), before);
}

void TestListControllers::refreshGivesANewOrderThatEditsKeep()
{
    for (int i = 0; i < 12; ++i) {
        save(QStringLiteral("card %1").arg(i));
    }
    waitForAllCards();
    CardWaterfallController surfing(m_home->cards());
    QAbstractItemModelTester tester(surfing.cards());
    // Attached after construction, so it counts only the jumps asked for from here on.
    QSignalSpy jumps(&surfing, &CardListSorterController::jumpToTopRequested);
    const QStringList first = titles(surfing);

    surfing.refresh();
    const QStringList refreshed = titles(surfing);
    QVERIFY(refreshed != first);
    // One refresh raises the seed from 0 to 1 and asks for one jump to the top.
    QCOMPARE(surfing.shuffleSeed(), 1);
    QCOMPARE(jumps.size(), 1);

    // The sixth card shown is edited. Its update time becomes the newest, yet it must keep its
    // place because the shuffle goes by ids and seed.
    KeloCard edited = m_fixture->byTitle(refreshed[5]);
    edited.setContent(QStringLiteral("new words"));
    m_fixture->cards.createOrUpdateKeloCard(edited);
    waitForAllCards();
    QCOMPARE(titles(surfing), refreshed);

    save(QStringLiteral("added"));
    waitForAllCards();
    // Twelve cards plus the new one. Its position is left open, as the shuffle may put it
    // anywhere.
    QCOMPARE(surfing.cards()->count(), 13);
    QVERIFY(titles(surfing).contains(QStringLiteral("added")));
}

void TestListControllers::sortSteps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<int>("jumps");

    // Contents of lengths 1, 3 and 2, saved in this order (so "long" is
    // neither the newest nor the oldest).
    QTest::newRow("content length, longest first")
        << QStringList{"length"} << QStringList{"long", "middle", "short"} << false << 1;
    // Each step asks for one jump to the top, so the last number of a row equals its number of
    // steps.
    QTest::newRow("sort button: shortest first")
        << QStringList{"length", "flip"} << QStringList{"short", "middle", "long"} << true << 2;
    // The flip turns ascending on and the change of mode turns it off again. By update time the
    // newest is "middle", then "long", then "short".
    QTest::newRow("another mode starts largest first again")
        << QStringList{"length", "flip", "edited"} << QStringList{"middle", "long", "short"}
        << false << 3;
    QTest::newRow("edited, oldest first")
        << QStringList{"edited", "flip"} << QStringList{"short", "long", "middle"} << true << 2;
}

void TestListControllers::sortSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(bool, ascending);
    QFETCH(int, jumps);
    // The three cards get times 90, 80 and 70 seconds ago, so their order doesn't hang on how fast
    // they are saved.
    QDateTime time = QDateTime::currentDateTime().addSecs(-100);
    for (const auto &[title, content] :
         {std::pair{"short", "a"}, {"long", "abc"}, {"middle", "ab"}}) {
        const KeloCard card = save(QString::fromUtf8(title), QString::fromUtf8(content));
        // The assignment inside the call moves the clock on by ten seconds and passes the new
        // value.
        m_fixture->db->updateKeloCardRowUpdatedAt(card.id(), time = time.addSecs(10));
    }
    // The times went straight into the database rows, so a new home controller is made to start
    // from them.
    m_home = std::make_unique<HomeController>(&m_fixture->cards);
    waitForAllCards();
    CardWaterfallController surfing(m_home->cards());
    QAbstractItemModelTester tester(surfing.cards());
    QSignalSpy jumped(&surfing, &CardListSorterController::jumpToTopRequested);

    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("flip")) {
            surfing.setAscending(!surfing.ascending());
        } else {
            // A step other than "flip" and "length" means the update time.
            surfing.setSortMode(step == QLatin1String("length") ? CardSortMode::contentLength
                                                                : CardSortMode::updatedAt);
        }
    }

    QCOMPARE(titles(surfing), expected);
    QCOMPARE(surfing.ascending(), ascending);
    QCOMPARE(jumped.size(), jumps);
}

void TestListControllers::emptySurfingList()
{
    waitForAllCards();
    CardWaterfallController surfing(m_home->cards());
    QCOMPARE(surfing.cards()->count(), 0);
    // Refreshing without cards must leave the list empty rather than fail.
    surfing.refresh();
    QCOMPARE(surfing.cards()->count(), 0);
}

void TestListControllers::layoutIsRememberedForTheNextList()
{
    const KeloCard root = save(QStringLiteral("root"));
    waitForAllCards();
    CardWaterfallController surfing(m_home->cards());
    QSignalSpy changed(&surfing, &CardListSorterController::detailModeChanged);

    surfing.setDetailMode(true);

    QCOMPARE(changed.size(), 1);
    QVERIFY(DisplayPreferences::instance().detailCardMode());
    // The other two kinds of list are built after the change and read the layout from the shared
    // preferences, so they start out detailed too.
    QVERIFY(CardChildrenController(root, m_home->cards()).detailMode());
    QVERIFY(
        CardsOfTagController(QStringLiteral("t"), &m_fixture->cards, m_home->cards()).detailMode());
}

void TestListControllers::children_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("includeReferences");
    QTest::addColumn<QStringList>("expected");

    // The root itself heads the list, so a card without children still gives one entry. "alone"
    // matches no branch in the test and adds no cards.
    QTest::newRow("no children") << "alone" << false << QStringList{"root"};
    // Both children come before the grandchildren; depth first would give root, a, a1, b, b1.
    QTest::newRow("breadth first") << "tree" << false << QStringList{"root", "a", "b", "a1", "b1"};
    // The root is also the child of a, and the second visit adds nothing.
    QTest::newRow("a cycle lists each card once") << "cycle" << false << QStringList{"root", "a"};
    // a1 links to "referred" and "referrer" links to b1: links in both directions count, and those
    // of descendants as well as the root's.
    QTest::newRow("references after the descendants")
        << "tree" << true << QStringList{"root", "a", "b", "a1", "b1", "referred", "referrer"};
}

void TestListControllers::children()
{
    QFETCH(QString, shape);
    QFETCH(bool, includeReferences);
    QFETCH(QStringList, expected);
    KeloCard root = save(QStringLiteral("root"));
    if (shape == QLatin1String("tree")) {
        // Saved before the cards that point to it, since a link needs a card that exists. In the
        // calls below the fourth argument names the parents and the fifth the linked cards.
        const KeloCard referred = save(QStringLiteral("referred"));
        const KeloCard a = save(QStringLiteral("a"), {}, {}, {root});
        const KeloCard b = save(QStringLiteral("b"), {}, {}, {root});
        save(QStringLiteral("a1"), QStringLiteral("[[referred]]"), {}, {a}, {referred});
        const KeloCard b1 = save(QStringLiteral("b1"), {}, {}, {b});
        save(QStringLiteral("referrer"), QStringLiteral("[[b1]]"), {}, {}, {b1});
    } else if (shape == QLatin1String("cycle")) {
        const KeloCard a = save(QStringLiteral("a"), {}, {}, {root});
        // Closes the loop: a already has root as its parent, and now root gets a as its parent.
        root.setFrom({a});
        m_fixture->cards.createOrUpdateKeloCard(root);
    }
    // Written before the controller is built, because the controller takes its starting value from
    // the setting.
    LocalConfigService::writeListChildrenWithReferences(includeReferences);
    // The local copy dates from before its children were saved, so the root is read again with its
    // links.
    root = m_fixture->byTitle(QStringLiteral("root"));

    waitForAllCards();
    CardChildrenController children(root, m_home->cards());
    QAbstractItemModelTester tester(children.cards());

    QCOMPARE(titles(children), expected);
    QCOMPARE(children.includeReferences(), includeReferences);
}

void TestListControllers::includeReferencesIsRemembered()
{
    const KeloCard referred = save(QStringLiteral("referred"));
    const KeloCard root =
        save(QStringLiteral("root"), QStringLiteral("[[referred]]"), {}, {}, {referred});
    waitForAllCards();
    CardChildrenController children(root, m_home->cards());
    // With fresh settings references are left out, so the linked card is missing at first.
    QCOMPARE(titles(children), QStringList{QStringLiteral("root")});

    children.setIncludeReferences(true);

    // No wait is needed here: the switch rebuilds the list at once, without a write to the cards.
    QCOMPARE(titles(children), (QStringList{"root", "referred"}));
    QVERIFY(LocalConfigService::readListChildrenWithReferences());
    QVERIFY(CardChildrenController(root, m_home->cards()).includeReferences());
}

void TestListControllers::childrenOfADeletedRoot()
{
    const KeloCard root = save(QStringLiteral("root"));
    save(QStringLiteral("child"), {}, {}, {root});
    waitForAllCards();
    CardChildrenController children(m_fixture->byTitle(QStringLiteral("root")), m_home->cards());
    QCOMPARE(titles(children), (QStringList{"root", "child"}));

    m_fixture->cards.deleteKeloCardById(root.id());
    waitForAllCards();

    // Only the deleted card leaves. The open list keeps the descendants it reached through the
    // root.
    QCOMPARE(titles(children), QStringList{QStringLiteral("child")});
}

void TestListControllers::cardsOfTagFollowTheCards()
{
    save(QStringLiteral("old"), {}, {QStringLiteral("reading")});
    save(QStringLiteral("other"), {}, {QStringLiteral("music")});
    KeloCard newer = save(QStringLiteral("new"), {}, {QStringLiteral("reading")});
    waitForAllCards();
    CardsOfTagController ofTag(QStringLiteral("reading"), &m_fixture->cards, m_home->cards());
    QAbstractItemModelTester tester(ofTag.cards());
    // Newest first, and the card tagged "music" stays out.
    QCOMPARE(titles(ofTag), (QStringList{"new", "old"}));

    newer.setTitle(QStringLiteral("renamed"));
    m_fixture->cards.createOrUpdateKeloCard(newer);
    waitForAllCards();
    // The controller sees the new title without being rebuilt, and the edited card stays ahead as
    // the latest change.
    QCOMPARE(titles(ofTag), (QStringList{"renamed", "old"}));

    for (const QString &title : {QStringLiteral("renamed"), QStringLiteral("old")}) {
        // Read anew by its current title, so that saving changes the tags and doesn't put back
        // older data.
        KeloCard card = m_fixture->byTitle(title);
        card.setTags({QStringLiteral("music")});
        m_fixture->cards.createOrUpdateKeloCard(card);
    }
    waitForAllCards();
    // Losing its last card empties the list, while the controller stays usable.
    QCOMPARE(ofTag.cards()->count(), 0);
}

QTEST_GUILESS_MAIN(TestListControllers)
#include "test_list_controllers.moc"
