/*
 * Runs the application's QML in a real window and checks that it stays in step with the Router and
 * ShellServices singletons. initTestCase() starts the services in a temporary directory and saves
 * the cards, and init() then loads a new engine and window for each test. Tests act through clicks
 * or through the singletons and read the outcome from QML items found by name. Since the
 * singletons outlive the engine, cleanup() has to undo what a test did to the router. Checks that
 * depend on an animation or a later deletion use the QTRY macros, which keep the event loop
 * running.
 */
#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "engine_setup.h"
#include "quick_test_support.h"
#include "ui/home/global_state.h"
#include "ui/shell/kelo_card_value.h"
#include "ui/shell/restart_wrapper.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"
#include "ui/shell/shell_services.h"
#include "ui/theme/theme_service.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The application's QML in a window: the page stack follows the router, the
// home layout's tabs and drawer, the add button and the restart wrapper.
class TestShellScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageStackFollowsTheRouter_data();
    void pageStackFollowsTheRouter();
    void pageOwnsItsController();
    void cardActionsOpenTheirPages_data();
    void cardActionsOpenTheirPages();
    void backButtonReturns();
    void tabClosesTheDrawerFirst();
    void drawerLeavesTheAddButtonWhole_data();
    void drawerLeavesTheAddButtonWhole();
    void addButtonJumpsToTopOnSave_data();
    void addButtonJumpsToTopOnSave();
    void restartRebuildsScreensAndKeepsData();
    void themeChangeKeepsTheScreens();
    void errorShowsInTheMessageBar();
    void dialogAsksBeforeTheAction();

private:
    template<typename T = QObject> T *find(const char *name) const
    {
        // Searches the window's QObject children by objectName and gives null when none matches.
        // Many callers use the result unchecked, so renaming an item in QML can crash a test
        // instead of failing it.
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }
    QQuickItem *currentPage() const;
    void click(QQuickItem *item) { clickItem(m_window, item); }

    QTemporaryDir m_dataDir;
    // The last card saved by initTestCase(), "Card 15".
    KeloCard m_card;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned here. It is valid only as long as the engine that loaded it.
    QQuickWindow *m_window = nullptr;
};

void TestShellScreens::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    qputenv("VINTREL_OS", "linux");
    // The services are started once for the whole class, so the cards outlast the engines that
    // come and go with each test.
    startServicesIn(m_dataDir.path());
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    // Fifteen cards of three lines make the home list longer than the 800 pixel high window. The
    // tests that scroll the list depend on that, and restartRebuildsScreensAndKeepsData() expects
    // this count.
    for (int number = 1; number <= 15; ++number) {
        KeloCard card;
        card.setTitle(QStringLiteral("Card %1").arg(number));
        card.setContent(QStringLiteral("Line one\nLine two\nLine three"));
        cards.createOrUpdateKeloCard(card);
        m_card = card;
    }
}

void TestShellScreens::init()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = showMainWindow(*m_engine, QSize(400, 800));
    QVERIFY(m_window);
}

void TestShellScreens::cleanup()
{
    // Takes the router back to the home layout while the engine still exists, so the next window
    // starts from depth 1.
    Router::instance().reset();
    // Drops controller factories that a test has installed, such as the one in
    // pageOwnsItsController(), which would otherwise stay in the shared route table.
    Router::instance().routes() = RouteTable::standard();
    m_engine.reset();
    m_window = nullptr;
}

QQuickItem *TestShellScreens::currentPage() const
{
    // Looked up anew on each call, because the current item changes with each push and pop.
    return find("pageStack")->property("currentItem").value<QQuickItem *>();
}

void TestShellScreens::pageStackFollowsTheRouter_data()
{
    QTest::addColumn<QStringList>("steps");
    // Counts the home layout, so a single push gives 2.
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("route");

    QTest::newRow("push") << QStringList{"view"} << 2 << RouteNames::cardView;
    QTest::newRow("push three") << QStringList{"view", "children", "view"} << 4
                                << RouteNames::cardView;
    QTest::newRow("push and pop") << QStringList{"view", "children", "back"} << 2
                                  << RouteNames::cardView;
    // The depth goes 2, 3, 3: the last step replaces the editor and leaves the children page below
    // it.
    QTest::newRow("pop-and-push") << QStringList{"children", "edit", "offAndToView"} << 3
                                  << RouteNames::cardView;
}

void TestShellScreens::pageStackFollowsTheRouter()
{
    QFETCH(QStringList, steps);
    QFETCH(int, depth);
    QFETCH(QString, route);
    Router &router = Router::instance();

    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("view")) {
            router.toCardViewScreen(m_card);
        } else if (step == QLatin1String("offAndToView")) {
            router.toCardViewScreen(m_card, {}, true);
        } else if (step == QLatin1String("children")) {
            router.toCardChildrenScreen(m_card);
        } else if (step == QLatin1String("edit")) {
            // Any step name not handled above counts as "back", so a misspelt name in a row pops a
            // page without a warning.
            router.toEditCardScreen(EditScreenArguments{});
        } else {
            router.back();
        }
    }

    // Read without waiting, so the QML stack must have followed the router by the time the calls
    // return. The name of the current page may take a little longer.
    QCOMPARE(find("pageStack")->property("depth").toInt(), depth);
    QTRY_COMPARE(currentPage()->property("routeName").toString(), route);
    QCOMPARE(router.depth(), depth);
}

void TestShellScreens::pageOwnsItsController()
{
    Router &router = Router::instance();
    router.routes().setControllerFactory(
        RouteNames::cardsOfTag, [](const QVariant &) { return std::make_unique<QObject>(); });

    router.toCardsOfTagScreen(QStringLiteral("books"));
    const QPointer<QObject> controller = router.controllerAt(1);
    QVERIFY(controller);
    QCOMPARE(currentPage()->property("controller").value<QObject *>(), controller.data());
    // The router creates the controller, but the page becomes its parent and so deletes it
    // together with itself.
    QCOMPARE(controller->parent(), currentPage());
    QCOMPARE(currentPage()->property("routeArgument").toString(), QStringLiteral("books"));

    router.back();
    // The page may remain until its leaving transition is over, and the controller with it, hence
    // the wait.
    QTRY_VERIFY(!controller);
}

void TestShellScreens::cardActionsOpenTheirPages_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("route");

    // A null action means a click on the tile itself instead of one of its buttons.
    QTest::newRow("tap on the tile") << QString() << RouteNames::cardView;
    QTest::newRow("children") << "childrenAction" << RouteNames::cardChildren;
    QTest::newRow("edit") << "editAction" << RouteNames::editCard;
    // Opens the same route as "edit", so only the pushed argument tells the two apart.
    QTest::newRow("new child") << "linkAction" << RouteNames::editCard;
}

void TestShellScreens::cardActionsOpenTheirPages()
{
    QFETCH(QString, action);
    QFETCH(QString, route);
    QQuickItem *tile = findItem(m_window->contentItem(), QStringLiteral("cardTile"));
    QVERIFY(tile);
    // Which card the first tile shows depends on the order of the list, so it is read from the
    // tile rather than assumed to be m_card. It has to be read before the click opens another
    // page.
    const KeloCard shown = tile->property("keloCard").value<KeloCardValue>().card();

    if (action.isEmpty()) {
        // The mouse event takes window coordinates, so the point in the tile, centred and 20
        // pixels below its top edge, is mapped to the scene first.
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          tile->mapToScene(QPointF(tile->width() / 2, 20)).toPoint());
    } else {
        click(findItem(tile, action));
    }

    Router &router = Router::instance();
    // Checked at once, so the click handler must have called the router before the click returns.
    QCOMPARE(router.currentRoute(), route);
    const QVariant argument = router.argumentAt(1);
    if (route == RouteNames::cardView) {
        QCOMPARE(argument.value<CardViewScreenArguments>().keloCard, shown);
    } else if (route == RouteNames::cardChildren) {
        QCOMPARE(argument.value<KeloCard>(), shown);
    } else if (action == QLatin1String("editAction")) {
        QCOMPARE(argument.value<EditScreenArguments>().keloCard, shown);
    } else {
        const auto arguments = argument.value<EditScreenArguments>();
        // A new child has no card of its own yet. The shown card is passed as the one it starts
        // from.
        QVERIFY(!arguments.keloCard);
        QCOMPARE(arguments.from, QList<KeloCard>{shown});
    }
}

void TestShellScreens::backButtonReturns()
{
    Router::instance().toSearchScreen();
    QTRY_COMPARE(currentPage()->property("routeName").toString(), RouteNames::search);
    // The stack is busy while a transition runs. A click before its end could miss the button,
    // which may still be moving or not take input.
    QTRY_VERIFY(!find("pageStack")->property("busy").toBool());

    // Searched within the current page, so that a button of the same name on a page below cannot
    // be picked.
    click(currentPage()->findChild<QQuickItem *>(QStringLiteral("appBarBack")));

    // The router pops at once, while the QML stack is given time to follow.
    QCOMPARE(Router::instance().depth(), 1);
    QTRY_COMPARE(find("pageStack")->property("depth").toInt(), 1);
}

void TestShellScreens::tabClosesTheDrawerFirst()
{
    QObject *drawer = find("settingsDrawer");
    QVERIFY(drawer);
    QVERIFY(QMetaObject::invokeMethod(drawer, "open"));
    // The position runs from 0.0 for closed to 1.0 for fully open, so this waits until the drawer
    // has stopped moving.
    QTRY_COMPARE(drawer->property("position").toReal(), 1.0);

    click(findItem(m_window->contentItem(), QStringLiteral("tab2")));

    QTRY_COMPARE(drawer->property("position").toReal(), 0.0);
    // The one click both closes the drawer and changes the tab. The layout and the tab bar each
    // hold an index, and the two must agree.
    QCOMPARE(find("homeLayout")->property("currentIndex").toInt(), 2);
    QCOMPARE(find("homeTabs")->property("currentIndex").toInt(), 2);
}

void TestShellScreens::drawerLeavesTheAddButtonWhole_data()
{
    QTest::addColumn<QByteArray>("os");
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << QByteArray("android") << QSize(400, 800);
    QTest::newRow("narrow desktop window") << QByteArray("linux") << QSize(400, 800);
    QTest::newRow("desktop") << QByteArray("linux") << QSize(1280, 800);
}

// The open drawer covers no part of the add button, which stays usable.
void TestShellScreens::drawerLeavesTheAddButtonWhole()
{
    QFETCH(QByteArray, os);
    QFETCH(QSize, size);
    // Replaces the engine that init() made, since the platform and size of this row must be in
    // place when the window is built. Until the next assignment m_window points to the old window
    // and must not be used.
    m_engine = std::make_unique<QQmlApplicationEngine>();
    qputenv("VINTREL_OS", os);
    m_window = showMainWindow(*m_engine, size);
    // Put back before the check below, because a failing QVERIFY returns at once and would leave
    // "android" set for the tests that follow.
    qputenv("VINTREL_OS", "linux");
    QVERIFY(m_window);
    QObject *drawer = find("settingsDrawer");
    QVERIFY(QMetaObject::invokeMethod(drawer, "open"));
    QTRY_COMPARE(drawer->property("position").toReal(), 1.0);

    auto *panel = drawer->property("contentItem").value<QQuickItem *>();
    // Both rectangles are mapped to the scene, as the panel and the button have different parents
    // and their own coordinates cannot be compared.
    const QRectF covered = panel->mapRectToScene(panel->boundingRect());
    auto *button = find<QQuickItem>("addButton");
    const QRectF buttonArea = button->mapRectToScene(button->boundingRect());
    // An empty rectangle intersects nothing, so without this check a drawer that never appeared
    // would pass. At a height of 800 the panel must be taller than 400.
    QVERIFY(covered.height() > size.height() / 2);
    QVERIFY2(!covered.intersects(buttonArea),
             qPrintable(QStringLiteral("drawer %1,%2 %3x%4, button %5,%6")
                            .arg(covered.x())
                            .arg(covered.y())
                            .arg(covered.width())
                            .arg(covered.height())
                            .arg(buttonArea.x())
                            .arg(buttonArea.y())));

    // The drawer is still open here, so the click also shows that it does not block input to the
    // button.
    click(button);
    QCOMPARE(Router::instance().currentRoute(), RouteNames::editCard);
}

void TestShellScreens::addButtonJumpsToTopOnSave_data()
{
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<bool>("atTop");

    // Only a result of true, as for a saved card, sends the list to the top. An invalid or false
    // result must leave it where it is.
    QTest::newRow("saved") << QVariant(true) << true;
    QTest::newRow("cancelled") << QVariant() << false;
    QTest::newRow("not saved") << QVariant(false) << false;
}

void TestShellScreens::addButtonJumpsToTopOnSave()
{
    QFETCH(QVariant, result);
    QFETCH(bool, atTop);
    QObject *list = find("homeCardList");
    QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtEnd"));
    // The list has to be away from the top first, or the "atTop" rows would prove nothing.
    QTRY_VERIFY(!list->property("atYBeginning").toBool());

    click(find<QQuickItem>("addButton"));
    QCOMPARE(Router::instance().currentRoute(), RouteNames::editCard);
    // Stands for the editor closing itself: the result goes to whoever opened the page, here the
    // add button's handler.
    Router::instance().back(result);

    QTRY_COMPARE(find("pageStack")->property("depth").toInt(), 1);
    // For the rows that expect no jump there is nothing to wait for, so a short pause gives a
    // wrong, late jump time to show.
    QTest::qWait(50);
    QCOMPARE(list->property("atYBeginning").toBool(), atTop);
}

void TestShellScreens::restartRebuildsScreensAndKeepsData()
{
    const QPointer<QObject> oldList = find("homeCardList");
    const int cards = oldList->property("count").toInt();
    QCOMPARE(cards, 15);
    Router::instance().toCardViewScreen(m_card);

    RestartWrapper::instance().restartApp();

    // The old list must be gone before the next lookup, which could otherwise find it again
    // instead of its replacement.
    QTRY_VERIFY(!oldList);
    QObject *newList = find("homeCardList");
    QVERIFY(newList);
    // The new list has to load the same 15 cards from the services, which the restart leaves
    // running.
    QTRY_COMPARE(newList->property("count").toInt(), cards);
    // The card view opened above is gone too: a restart returns both the router and the QML stack
    // to the home layout.
    QCOMPARE(Router::instance().depth(), 1);
    QCOMPARE(find("pageStack")->property("depth").toInt(), 1);
}

// A theme change re-binds the colours of the screens as they are: the search
// bar is the same item in the new colour and the list keeps its place.
void TestShellScreens::themeChangeKeepsTheScreens()
{
    QObject *list = find("homeCardList");
    // Scrolls away from the start, so that a list built anew would show itself by a different
    // contentY.
    QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 5), Q_ARG(int, 0)));
    const qreal position = list->property("contentY").toReal();
    const QPointer<QObject> searchBar = find("searchBar");
    auto *surface = searchBar->property("background").value<QObject *>();
    QVERIFY(surface);
    const QColor before = surface->property("color").value<QColor>();
    const QPointer<QObject> page = currentPage();

    // Switches to the opposite of the current mode, so the colour must change whichever mode the
    // run began with. The enum values are inserted as numbers: when Theme.dark is true, the script
    // passes the value of Light.
    const QString setMode = QStringLiteral("Theme.setMode(Theme.dark ? %1 : %2)")
                                .arg(int(ThemeService::Light))
                                .arg(int(ThemeService::Dark));
    // Evaluated in the window's own context, where the name Theme can be resolved as it is for the
    // screens.
    QQmlExpression change(qmlContext(m_window), m_window, setMode);
    change.evaluate();
    QVERIFY2(!change.hasError(), qPrintable(change.error().toString()));

    // These come before the colour is read, because a failed check returns and the background is
    // not touched after its search bar has gone.
    QVERIFY(searchBar);
    QVERIFY(page);
    QVERIFY(surface->property("color").value<QColor>() != before);
    QCOMPARE(list->property("contentY").toReal(), position);
}

void TestShellScreens::errorShowsInTheMessageBar()
{
    ShellServices::instance().showError(QStringLiteral("Cloud backup failed"));

    auto *bar = find<QQuickItem>("messageBar");
    QVERIFY(bar->isVisible());
    QCOMPARE(find("messageText")->property("text").toString(),
             QStringLiteral("Cloud backup failed"));
    QCOMPARE(bar->property("color").value<QColor>(), ShellServices::errorColor());
    // The lower edge of the bar must lie exactly on the bottom of the window, 800 here.
    QCOMPARE(bar->mapToScene(QPointF(0, bar->height())).y(), m_window->height());
}

void TestShellScreens::dialogAsksBeforeTheAction()
{
    QObject *dialog = find("simpleDialog");
    bool confirmed = false;
    // The callback closes the dialog itself, and it holds a reference to the local flag, so it
    // must not run after this test has returned.
    ShellServices::instance().showSimpleDialog(QStringLiteral("Delete Card?"), {}, [&confirmed] {
        confirmed = true;
        ShellServices::instance().closeDialog();
    });
    // The dialog does not appear within the call but opens from the event loop, so the caller's
    // code finishes first.
    QVERIFY(!dialog->property("visible").toBool());
    // "opened" turns true only after the opening transition, when the buttons are in place for the
    // click below.
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Delete Card?"));
    for (const char *name : {"dialogOk", "dialogCancel"}) {
        QVERIFY2(showsTextAsWritten(dialog, QString::fromLatin1(name)), name);
    }

    click(dialog->findChild<QQuickItem *>(QStringLiteral("dialogOk")));

    // The action runs within the click, while the closing it asks for may take a transition.
    QVERIFY(confirmed);
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

VINTREL_QUICK_TEST_MAIN(TestShellScreens)
#include "test_shell_screens.moc"
