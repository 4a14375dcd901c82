/*
 * Works the application's main window with clicks, key presses and a few direct QML calls, then
 * checks the router, the page controllers and the repositories. The services start once and keep
 * their data folder for the whole run, while each test gets three new cards and a new engine and
 * window. Settings are not put back between tests, so a test that needs a certain layout sets it
 * itself. Pages, drawers and dialogs change over several turns of the event loop, which is why
 * most steps wait for a state before the next click.
 */
#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "engine_setup.h"
#include "projects/card_deletion.h"
#include "projects/project_repository.h"
#include "shell/quick_test_support.h"
#include "ui/lists/card_waterfall_controller.h"
#include "ui/lists/trash_controller.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The list screens in the application's window: the trash opened from the
// settings drawer (restore, empty with confirmation), a tag's list opened
// from the tags tab, and the Surfing tab's menu and buttons.
class TestListScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void restoreFromTheTrash();
    void emptyTheTrashWithConfirmation();
    void openATagsList();
    void addAllListedCardsToAProject();
    void surfingMenuAndButtons();
    void fullCardsShowTheirTagsWhole();
    void renameTagButtonsReadAsWritten();
    void tabAndEnterOpenChipsAndTagRows_data();
    void tabAndEnterOpenChipsAndTagRows();
    void titleChipsStartBelowTheMargin_data();
    void titleChipsStartBelowTheMargin();

private:
    // Follows QObject ownership and gives null when nothing has the name. Asking for plain QObject
    // also finds popups and dialogs, which aren't items.
    template<typename T = QQuickItem> T *find(const QString &name) const
    {
        return m_window->findChild<T *>(name);
    }
    // Also items that are children of their parent item only (made by a
    // Repeater or a view).
    QQuickItem *findShown(const QString &name) const
    {
        return findItem(m_window->contentItem(), name);
    }
    // The visible items of that name.
    QList<QQuickItem *> visibleItems(const QString &name) const
    {
        // Walks the item tree level by level: taken from the front, children added at the back.
        // Visibility includes that of the parents, so items on a hidden tab are left out.
        QList<QQuickItem *> found;
        QList<QQuickItem *> items{m_window->contentItem()};
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (item->objectName() == name && item->isVisible()) {
                found << item;
            }
            items.append(item->childItems());
        }
        return found;
    }
    QQuickItem *currentPage() const
    {
        return find<QObject>(QStringLiteral("pageStack"))
            ->property("currentItem")
            .value<QQuickItem *>();
    }
    // Searching only the top page keeps items of the same name on the pages below out of the
    // result.
    QQuickItem *inPage(const QString &name) const { return findItem(currentPage(), name); }
    void click(QQuickItem *item) { clickItem(m_window, item); }
    void waitForStack() const
    {
        // The stack is busy while a page slides in or out; a click during that time could miss its
        // moving target.
        QTRY_VERIFY(!find<QObject>(QStringLiteral("pageStack"))->property("busy").toBool());
    }
    void deleteCard(const QString &title);
    void openTrashFromTheDrawer();
    void confirmDialog();
    void openTheReadingTag();
    // Shows the Surfing tab with title chips.
    void showSurfingTitles();

    QTemporaryDir m_dataDir;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned here; `cleanup` clears it as soon as the engine is gone.
    QQuickWindow *m_window = nullptr;
};

void TestListScreens::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    // Set before services and window exist, so that their first look at it already finds this
    // value.
    qputenv("VINTREL_OS", "linux");
    startServicesIn(m_dataDir.path());
}

void TestListScreens::init()
{
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    // All three cards share one tag, so the tags tab starts with a single row and that tag's list
    // holds three cards.
    for (const char *title : {"alpha", "beta", "gamma"}) {
        KeloCard card;
        card.setTitle(QString::fromLatin1(title));
        card.setContent(QStringLiteral("Words of ") + QLatin1String(title));
        card.setTags({QStringLiteral("reading")});
        cards.createOrUpdateKeloCard(card);
    }
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // A narrow window in the shape of a phone; the tests of the tag row and the chip columns
    // depend on this width.
    m_window = showMainWindow(*m_engine, QSize(400, 800));
    QVERIFY(m_window);
}

void TestListScreens::cleanup()
{
    // The router outlives the window as a single instance, so its pages must be dropped or the
    // next test would start on them.
    Router::instance().reset();
    m_engine.reset();
    m_window = nullptr;
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    for (const KeloCard &card : cards.watchListAllKeloCards().first()) {
        // Removes the card through the repository alone. The trash is cleared afterwards, so
        // nothing is left there whichever way a card was deleted.
        cards.deleteKeloCardById(card.id());
    }
    ServiceRegistry::instance().find<TrashRepository>()->clear();
}

void TestListScreens::deleteCard(const QString &title)
{
    auto &registry = ServiceRegistry::instance();
    auto &cards = *registry.find<KeloCardRepository>();
    ProjectRepository projects;
    // Takes the application's own way of deleting, which needs the trash repository to keep the
    // card for restoring.
    CardDeletion::deleteKeloCard(cards.retrieveKeloCardByTitle(title), cards,
                                 *registry.find<TrashRepository>(), projects);
}

void TestListScreens::openTrashFromTheDrawer()
{
    QVERIFY(QMetaObject::invokeMethod(find<QObject>(QStringLiteral("settingsDrawer")), "open"));
    // `opened` turns true only when the drawer has finished sliding in; before that its row is
    // still moving.
    QTRY_VERIFY(find<QObject>(QStringLiteral("settingsDrawer"))->property("opened").toBool());
    click(find(QStringLiteral("trashRow")));
    QCOMPARE(Router::instance().currentRoute(), RouteNames::trash);
    waitForStack();
    // `visible` stays true until the closing animation ends, and until then the drawer would cover
    // the page and take the next click.
    QTRY_VERIFY(!find<QObject>(QStringLiteral("settingsDrawer"))->property("visible").toBool());
}

void TestListScreens::confirmDialog()
{
    QObject *dialog = find<QObject>(QStringLiteral("simpleDialog"));
    // Waits for the dialog to be fully open before the click and fully gone after it, so the
    // caller can use the page at once.
    QTRY_VERIFY(dialog->property("opened").toBool());
    click(dialog->findChild<QQuickItem *>(QStringLiteral("dialogOk")));
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

void TestListScreens::restoreFromTheTrash()
{
    deleteCard(QStringLiteral("beta"));
    openTrashFromTheDrawer();
    // Index 0 is the page the window starts with, so the trash just opened is at 1.
    auto *trash = qobject_cast<TrashController *>(Router::instance().controllerAt(1));
    QVERIFY(trash);
    QCOMPARE(trash->cards()->count(), 1);

    QQuickItem *tile = inPage(QStringLiteral("trashTile"));
    QVERIFY(tile);
    click(findItem(tile, QStringLiteral("restoreAction")));
    confirmDialog();

    QTRY_COMPARE(trash->cards()->count(), 0);
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    // The first `first()` takes the current list, the second its top card. Beta was saved between
    // the other two, so being on top shows that restoring moved it up.
    QCOMPARE(cards.watchListAllKeloCards().first().first().title(), QStringLiteral("beta"));
    // The tile may outlast its entry in the model for a moment, so its removal is waited for
    // separately.
    QTRY_VERIFY(!inPage(QStringLiteral("trashTile")));
}

void TestListScreens::emptyTheTrashWithConfirmation()
{
    deleteCard(QStringLiteral("alpha"));
    deleteCard(QStringLiteral("gamma"));
    openTrashFromTheDrawer();
    QQuickItem *clear = inPage(QStringLiteral("clearTrashButton"));
    // The button is enabled only while the trash holds cards; the end of the test checks the other
    // half.
    QVERIFY(clear->isEnabled());

    click(clear);
    // The restore question uses a dialog of the same name, so the title proves which question is
    // about to be confirmed.
    QTRY_COMPARE(find<QObject>(QStringLiteral("simpleDialog"))->property("title").toString(),
                 QStringLiteral("Clear trash forever?"));
    confirmDialog();

    auto *trash = qobject_cast<TrashController *>(Router::instance().controllerAt(1));
    QTRY_COMPARE(trash->cards()->count(), 0);
    QTRY_VERIFY(!clear->isEnabled());
}

void TestListScreens::openTheReadingTag()
{
    // The tab buttons have to be looked up in the item tree, as they are not QObject children that
    // `find` could reach.
    click(findShown(QStringLiteral("tab2")));
    QQuickItem *tags = find(QStringLiteral("tagsScreen"));
    QTRY_VERIFY(tags->isVisible());
    QQuickItem *row = findItem(tags, QStringLiteral("tagRow"));
    QVERIFY(row);
    // Every card carries the same single tag, so the first row must be this one.
    QCOMPARE(row->property("name").toString(), QStringLiteral("reading"));
    click(row);
    QCOMPARE(Router::instance().currentRoute(), RouteNames::cardsOfTag);
    waitForStack();
}

void TestListScreens::showSurfingTitles()
{
    click(findShown(QStringLiteral("tab1")));
    QQuickItem *surfing = nullptr;
    // The assignment is repeated with each try, so `surfing` holds the screen once the wait ends.
    // Asking for visibility alone would use a null pointer if the screen isn't there yet.
    QTRY_VERIFY((surfing = find(QStringLiteral("cardWaterfallScreen"))) && surfing->isVisible());
    // The layout is remembered from earlier tests, some of which leave full cards on, so it is set
    // rather than assumed.
    surfing->property("controller").value<CardWaterfallController *>()->setDetailMode(false);
    QTRY_VERIFY(findItem(surfing, QStringLiteral("titleChipGrid")));
}

void TestListScreens::openATagsList()
{
    openTheReadingTag();

    QCOMPARE(currentPage()->objectName(), QStringLiteral("cardsOfTagScreen"));
    auto *lists = Router::instance().controllerAt(1)->property("cards").value<QObject *>();
    QCOMPARE(lists->property("count").toInt(), 3);
    // Either layout will do, since the one left by an earlier test applies here too.
    QTRY_VERIFY(inPage(QStringLiteral("titleChip")) || inPage(QStringLiteral("cardTile")));
}

void TestListScreens::addAllListedCardsToAProject()
{
    ProjectRepository projects;
    const Project shelf = Project::fromName(QStringLiteral("Shelf"));
    projects.createOrUpdateProject(shelf);
    openTheReadingTag();

    click(inPage(QStringLiteral("addAllToProjectButton")));
    auto *dialog = find<QObject>(QStringLiteral("addToProjectDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    // Stands for picking the project in the dialog: `chosen` is called with its id, and the cards
    // are filed before the call returns.
    QVERIFY(QMetaObject::invokeMethod(dialog, "chosen", Q_ARG(QString, shelf.id)));

    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    for (const char *title : {"alpha", "beta", "gamma"}) {
        const KeloCard card = cards.retrieveKeloCardByTitle(QString::fromLatin1(title));
        // Compares the whole list, so each card must be in this project and in no other.
        QCOMPARE(projects.listProjectIdsOfKeloCard(card.id()), QStringList{shelf.id});
    }
    // `cleanup` leaves projects alone, so the test takes its own one away.
    projects.deleteProject(shelf.id);
}

void TestListScreens::surfingMenuAndButtons()
{
    click(findShown(QStringLiteral("tab1")));
    QQuickItem *surfing = find(QStringLiteral("cardWaterfallScreen"));
    QTRY_VERIFY(surfing->isVisible());
    auto *controller = surfing->property("controller").value<CardWaterfallController *>();
    QVERIFY(controller);
    QCOMPARE(controller->cards()->count(), 3);
    // Remembered from earlier tests, so the check below expects the opposite of the starting
    // value, not a fixed one.
    const bool detailed = controller->detailMode();

    // "Only Title" flips the layout.
    click(findItem(surfing, QStringLiteral("sortMenuButton")));
    QQuickItem *onlyTitle = find(QStringLiteral("onlyTitleRow"));
    QTRY_VERIFY(onlyTitle && onlyTitle->isVisible());
    click(findItem(onlyTitle, QStringLiteral("switch")));
    QTRY_COMPARE(controller->detailMode(), !detailed);

    // A sort mode shows the direction button, which flips the direction.
    QQuickItem *byLength = findShown(QStringLiteral("sortMode7"));
    QVERIFY(byLength);
    click(byLength);
    // Ties the number in the row's name to the mode it is expected to select.
    QCOMPARE(controller->sortMode(), CardSortMode::contentLength);
    QQuickItem *direction = nullptr;
    QTRY_VERIFY((direction = findItem(surfing, QStringLiteral("sortDirectionButton"))));
    click(direction);
    // A newly chosen mode starts largest first, so one flip makes it ascending.
    QVERIFY(controller->ascending());
}

// At phone width a full card's tag row keeps its room: the numbers of links,
// backlinks and characters go under the tile, not into that row.
void TestListScreens::fullCardsShowTheirTagsWhole()
{
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    for (KeloCard card : cards.watchListAllKeloCards().first()) {
        // Replaces the single tag with two, one of them long, to fill the row.
        card.setTags({QStringLiteral("reading"), QStringLiteral("mathematics")});
        cards.createOrUpdateKeloCard(card);
    }
    click(findShown(QStringLiteral("tab1")));
    QQuickItem *surfing = nullptr;
    QTRY_VERIFY((surfing = find(QStringLiteral("cardWaterfallScreen"))) && surfing->isVisible());
    surfing->property("controller").value<CardWaterfallController *>()->setDetailMode(true);

    QQuickItem *tags = nullptr;
    QTRY_VERIFY((tags = findItem(surfing, QStringLiteral("cardTags"))) && tags->isVisible());
    // Before the layout has run both widths can be 0, and the comparison below would pass without
    // showing anything.
    QTRY_VERIFY(tags->width() > 0);
    // Content no wider than the row means that no tag is cut off or has to be scrolled to.
    QVERIFY2(tags->property("contentWidth").toReal() <= tags->width(),
             qPrintable(QStringLiteral("tag row %1 wide in %2")
                            .arg(tags->property("contentWidth").toReal())
                            .arg(tags->width())));
}

void TestListScreens::renameTagButtonsReadAsWritten()
{
    click(findShown(QStringLiteral("tab2")));
    QTRY_VERIFY(find(QStringLiteral("tagsScreen")));
    // The dialog exists along with the tags screen, so its buttons can be checked without opening
    // it.
    auto *dialog = find<QObject>(QStringLiteral("renameTagDialog"));
    QVERIFY(dialog);
    for (const char *button : {"renameOk", "renameCancel"}) {
        QVERIFY2(showsTextAsWritten(dialog, QString::fromLatin1(button)), button);
    }
}

void TestListScreens::tabAndEnterOpenChipsAndTagRows_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("route");
    QTest::newRow("Surfing's title chips") << "tab1"
                                           << "titleChip" << RouteNames::cardView;
    QTest::newRow("tag rows") << "tab2"
                              << "tagRow" << RouteNames::cardsOfTag;
}

// From the first chip or row Tab reaches the next one, and Enter opens it.
void TestListScreens::tabAndEnterOpenChipsAndTagRows()
{
    QFETCH(QString, tab);
    QFETCH(QString, name);
    QFETCH(QString, route);
    // Surfing shows title chips; a second tag gives the tags tab two rows.
    showSurfingTitles();
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    KeloCard alpha = cards.retrieveKeloCardByTitle(QStringLiteral("alpha"));
    // Alpha keeps the first tag, so the tab lists "reading" and "story", while Surfing still has
    // its three chips.
    alpha.setTags({QStringLiteral("reading"), QStringLiteral("story")});
    cards.createOrUpdateKeloCard(alpha);
    click(findShown(tab));

    QList<QQuickItem *> shown;
    // Two are needed, one to start from and one for Tab to reach. The list is taken afresh with
    // each try.
    QTRY_VERIFY((shown = visibleItems(name)).size() >= 2);
    shown.constFirst()->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window, Qt::Key_Tab);
    QQuickItem *next = m_window->activeFocusItem();
    // Any other item of the same name will do, because the order of the walk needn't be the Tab
    // order.
    QVERIFY(next && next != shown.constFirst());
    QCOMPARE(next->objectName(), name);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE(Router::instance().currentRoute(), route);
}

void TestListScreens::titleChipsStartBelowTheMargin_data()
{
    // The three cards spread over three columns with one chip each, so every row of the data finds
    // a chip to measure.
    QTest::addColumn<int>("column");
    QTest::newRow("first column") << 0;
    QTest::newRow("middle column") << 1;
    QTest::newRow("last column") << 2;
}

// As the cards of the detailed list, the first chips keep the grid's top
// margin below the bar.
void TestListScreens::titleChipsStartBelowTheMargin()
{
    QFETCH(int, column);
    showSurfingTitles();
    QQuickItem *grid = findShown(QStringLiteral("titleChipGrid"));
    // The number completes the object name: 0 gives "chipColumn0".
    QQuickItem *chips = findItem(grid, QStringLiteral("chipColumn") + QString::number(column));
    QVERIFY(chips);
    QQuickItem *chip = nullptr;
    QTRY_VERIFY((chip = findItem(chips, QStringLiteral("titleChip"))));
    // The chip's top left corner is converted to the grid's coordinates, so offsets of the column
    // in between are counted in.
    QCOMPARE(chip->mapToItem(grid, QPointF(0, 0)).y(), grid->property("topMargin").toReal());
}

VINTREL_QUICK_TEST_MAIN(TestListScreens)
#include "test_list_screens.moc"
