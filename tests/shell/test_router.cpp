/*
 * Checks the page stack of Router by calling its navigation methods and reading back depth,
 * routes, arguments, controllers and signals, with no view attached. One CardFixture and the card
 * saved in it serve the whole run, while init() builds a new Router over the fixture's cards for
 * each test. The home layout sits at index 0, so the first page a test opens is read at index 1. A
 * navigation call returns a PendingResult, which finishes when its page is popped or replaced, and
 * fails when the page could not be opened.
 */
#include "cards/card_fixture.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"
#include "ui/shell/shell_services.h"

#include <QJSEngine>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// Drives the router without a screen.
class TestRouter : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, and init() and cleanup() around each test and
    // each data row.
    void initTestCase();
    void init();
    void cleanup();
    // A slot named like a test plus _data fills the table for that test, which then runs once for
    // each row.
    void stackFollowsTheOperations_data();
    void stackFollowsTheOperations();
    void operationsPushTheirArgument_data();
    void operationsPushTheirArgument();
    void editorOptionsFromQml();
    void poppedPageHandsBackItsResult();
    void replacedPageGetsNoResult();
    void scriptCallbackGetsTheResult();
    void viewByTitlePushesTheCard();
    void viewByMissingTitlePushesNothing();
    void controllerLivesWhileItsPageIsOnTheStack_data();
    void controllerLivesWhileItsPageIsOnTheStack();
    void adoptedControllerGoesWithItsPage();
    void pageTheViewCouldNotMakeIsDropped();
    void viewIsToldOfEveryChange();
    void unknownRouteOpensNothing();

private:
    void run(const QString &step);

    // Must outlive m_router, which is given a pointer to the fixture's cards. Members are
    // destroyed in reverse order, so keep this one declared first.
    std::unique_ptr<CardFixture> m_fixture;
    std::unique_ptr<Router> m_router;
    // Saved once in initTestCase() and shared. Tests compare its id with what the router pushed,
    // so none of them should change it.
    KeloCard m_card;
};

void TestRouter::initTestCase()
{
    // Cards saved by one test stay for the later ones, because the fixture is never rebuilt. A
    // title that a test expects to be missing must therefore not be saved anywhere else in this
    // class.
    m_fixture = std::make_unique<CardFixture>();
    m_card = m_fixture->save(QStringLiteral("Zettelkasten"), QStringLiteral("content"));
}

void TestRouter::init()
{
    // A new router holds only the home layout, so a test can count on depth 1 at its start,
    // whatever the test before it pushed.
    m_router = std::make_unique<Router>(&m_fixture->cards);
}

void TestRouter::cleanup()
{
    m_router.reset();
}

// One step of a navigation script.
void TestRouter::run(const QString &step)
{
    // The step names are the vocabulary of the rows in stackFollowsTheOperations_data(), so a new
    // step needs a branch here as well.
    if (step == QLatin1String("edit")) {
        m_router->toEditCardScreen(EditScreenArguments{});
    } else if (step == QLatin1String("view")) {
        m_router->toCardViewScreen(m_card);
    } else if (step == QLatin1String("offAndToView")) {
        // The last argument asks for pop-and-push: the current page is replaced instead of being
        // covered.
        m_router->toCardViewScreen(m_card, {}, true);
    } else if (step == QLatin1String("children")) {
        m_router->toCardChildrenScreen(m_card);
    } else if (step == QLatin1String("cloud")) {
        m_router->toCloudSyncScreen();
    } else if (step == QLatin1String("trash")) {
        m_router->toNamed(RouteNames::trash);
    } else if (step == QLatin1String("back")) {
        m_router->back();
    } else {
        // QFAIL records the failure and returns from run() only, so the caller's loop goes on with
        // its next step.
        QFAIL(qPrintable("unknown step " + step));
    }
}

void TestRouter::stackFollowsTheOperations_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("routes");

    const QString root = RouteNames::root;
    QTest::newRow("view, children, view")
        << QStringList{"view", "children", "view"}
        << QStringList{root, RouteNames::cardView, RouteNames::cardChildren, RouteNames::cardView};
    // Three pushes give depth 4 and two pops leave depth 2, the home layout and the first card
    // view.
    QTest::newRow("back through each page")
        << QStringList{"view", "children", "view", "back", "back"}
        << QStringList{root, RouteNames::cardView};
    // The home layout is the floor of the stack, so popping at depth 1 changes nothing.
    QTest::newRow("back on the home layout stays")
        << QStringList{"back", "back"} << QStringList{root};
    // After "view" and "edit" the stack is root, cardView, editCard. The last step takes editCard
    // away and puts cardView there, so two card views follow each other.
    QTest::newRow("pop-and-push replaces the editor")
        << QStringList{"view", "edit", "offAndToView"}
        << QStringList{root, RouteNames::cardView, RouteNames::cardView};
    // With only the home layout on the stack there is no page to replace, so the new page goes on
    // top and the depth becomes 2.
    QTest::newRow("pop-and-push keeps the home layout")
        << QStringList{"offAndToView"} << QStringList{root, RouteNames::cardView};
    // Pushing by name does not look for duplicates, in contrast to the cloud backup rows below.
    QTest::newRow("same route twice")
        << QStringList{"trash", "trash"} << QStringList{root, RouteNames::trash, RouteNames::trash};
    // toCloudSyncScreen() opens no second page while its own page is on top.
    QTest::newRow("cloud backup twice in a row")
        << QStringList{"cloud", "cloud"} << QStringList{root, RouteNames::cloudSync};
    // Only the top page counts for that rule. With a card view in between, the route appears a
    // second time.
    QTest::newRow("cloud backup again further up")
        << QStringList{"cloud", "view", "cloud"}
        << QStringList{root, RouteNames::cloudSync, RouteNames::cardView, RouteNames::cloudSync};
}

void TestRouter::stackFollowsTheOperations()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, routes);

    for (const QString &step : std::as_const(steps)) {
        run(step);
    }

    // Read from the bottom up, so the list has the same order as the expected routes, with the
    // home layout first.
    QStringList stack;
    for (int index = 0; index < m_router->depth(); ++index) {
        stack.append(m_router->routeAt(index));
    }
    QCOMPARE(stack, routes);
    QCOMPARE(m_router->currentRoute(), routes.constLast());
}

void TestRouter::operationsPushTheirArgument_data()
{
    // The operation is a key into the hash in the test itself. The argument is what the router
    // should have stored, and a null QString says that it should have stored none.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("argument");

    QTest::newRow("cards of tag") << "tag" << RouteNames::cardsOfTag << "books";
    QTest::newRow("cards of project") << "project" << RouteNames::cardsOfProject << "p1";
    QTest::newRow("search") << "search" << RouteNames::search << "";
    // The two privacy operations have separate routes: the one with the user agreement opens
    // privacyPolicy, the plain one opens privacy.
    QTest::newRow("privacy with agreement")
        << "privacyPolicy" << RouteNames::privacyPolicy << QString();
    QTest::newRow("privacy") << "privacy" << RouteNames::privacy << QString();
    QTest::newRow("user agreement") << "agreement" << RouteNames::userAgreement << QString();
}

void TestRouter::operationsPushTheirArgument()
{
    QFETCH(QString, operation);
    QFETCH(QString, route);
    QFETCH(QString, argument);
    // A key missing here yields an empty std::function, and calling that throws. Keep the keys in
    // step with the operation column.
    const QHash<QString, std::function<PendingResult *()>> operations{
        {"tag", [this] { return m_router->toCardsOfTagScreen(QStringLiteral("books")); }},
        {"project", [this] { return m_router->toCardsOfProjectScreen(QStringLiteral("p1")); }},
        {"search", [this] { return m_router->toSearchScreen(); }},
        {"privacyPolicy", [this] { return m_router->toPrivacyWithUserAgreementScreen(); }},
        {"privacy", [this] { return m_router->toPrivacyScreen(); }},
        {"agreement", [this] { return m_router->toUserAgreementScreen(); }},
    };

    QVERIFY(operations.value(operation)());

    QCOMPARE(m_router->currentRoute(), route);
    const QVariant pushed = m_router->argumentAt(1);
    // An invalid QVariant also converts to an empty string, so comparing the text alone could not
    // tell "no argument" from an empty one.
    QCOMPARE(pushed.isValid(), !argument.isNull());
    QCOMPARE(pushed.toString(), argument);
}

void TestRouter::editorOptionsFromQml()
{
    // QML hands the editor's options over as a map. The router must turn it into the same
    // EditScreenArguments that C++ callers pass, with cards unwrapped from their KeloCardValue.
    const KeloCard parent = m_fixture->save(QStringLiteral("Parent"));
    const QVariantMap options{
        {QStringLiteral("from"), KeloCardValue::toVariantList({parent})},
        {QStringLiteral("toEditedCardView"), true},
    };

    m_router->toEditCardScreen(options);

    const auto arguments = m_router->argumentAt(1).value<EditScreenArguments>();
    QCOMPARE(m_router->currentRoute(), RouteNames::editCard);
    // A key left out of the map leaves its field unset, which is how the editor is opened for a
    // new card.
    QVERIFY(!arguments.keloCard);
    QCOMPARE(arguments.from.size(), 1);
    QCOMPARE(arguments.from[0].id(), parent.id());
    QVERIFY(arguments.toEditedCardView);

    // The first editor is still on the stack at index 1, so this one is read at index 2. It covers
    // the opposite case, with a card given and the other keys left out.
    m_router->toEditCardScreen(
        QVariantMap{{QStringLiteral("keloCard"), QVariant::fromValue(KeloCardValue(m_card))}});
    const auto edit = m_router->argumentAt(2).value<EditScreenArguments>();
    QVERIFY(edit.keloCard);
    QCOMPARE(edit.keloCard->id(), m_card.id());
    QVERIFY(edit.from.isEmpty());
    QVERIFY(!edit.toEditedCardView);
}

void TestRouter::poppedPageHandsBackItsResult()
{
    PendingResult *pending = m_router->toEditCardScreen(EditScreenArguments{});
    // The spy and the callback are attached before back(), since the result is handed over during
    // that call.
    QSignalSpy finished(pending, &PendingResult::finished);
    QVariant received;
    pending->onFinished([&received](const QVariant &result) { received = result; });
    QPointer<PendingResult> guard(pending);

    m_router->back(true);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(received, QVariant(true));
    // The pending result must not outlive its use. QTRY_VERIFY runs the event loop, which gives a
    // deferred deletion the chance to happen.
    QTRY_VERIFY(!guard);
}

void TestRouter::replacedPageGetsNoResult()
{
    PendingResult *editor = m_router->toEditCardScreen(EditScreenArguments{});
    QSignalSpy finished(editor, &PendingResult::finished);

    // Replacing the editor still finishes its PendingResult, so a waiting caller is not left
    // hanging, but with an invalid QVariant. The pending result of the new page stays open.
    PendingResult *view = m_router->toCardViewScreen(m_card, {}, true);

    QCOMPARE(finished.size(), 1);
    QVERIFY(!finished[0][0].isValid());
    QVERIFY(view);
    QVERIFY(!view->isDone());
}

void TestRouter::scriptCallbackGetsTheResult()
{
    QJSEngine engine;
    PendingResult *pending = m_router->toCardViewScreen(m_card);
    engine.globalObject().setProperty(QStringLiteral("pending"), engine.newQObject(pending));
    // "saved" stays undefined, which reads as false, until then() calls the function. The check
    // after back() does not run the event loop, so the script must be called within back().
    engine.evaluate(QStringLiteral("var saved; pending.then(function (r) { saved = r; });"));

    m_router->back(true);

    QCOMPARE(engine.globalObject().property(QStringLiteral("saved")).toBool(), true);
}

void TestRouter::viewByTitlePushesTheCard()
{
    m_router->toCardViewScreenByTitle(QStringLiteral("Zettelkasten"), QStringLiteral("r"));

    QCOMPARE(m_router->currentRoute(), RouteNames::cardView);
    const auto arguments = m_router->argumentAt(1).value<CardViewScreenArguments>();
    // Only a title was passed in, so the card's id shows that the router looked it up in the
    // repository.
    QCOMPARE(arguments.keloCard.id(), m_card.id());
    QCOMPARE(arguments.heroPrefix, QStringLiteral("r"));
}

void TestRouter::viewByMissingTitlePushesNothing()
{
    // Both spies must exist before the call, because the message may be sent while the title is
    // being looked up.
    QSignalSpy pushed(m_router.get(), &Router::pushed);
    QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);

    PendingResult *pending = m_router->toCardViewScreenByTitle(QStringLiteral("No such card"));
    QSignalSpy failed(pending, &PendingResult::failed);

    // The failure has to arrive from the event loop, after the call has returned. Otherwise a
    // caller could not connect to the PendingResult in time, and this wait would time out.
    QVERIFY(failed.wait());
    QCOMPARE(m_router->depth(), 1);
    QCOMPARE(pushed.size(), 0);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.constFirst().at(0).toString(), QStringLiteral("Card not found"));
    // Argument 0 of the signal is the text and argument 2 the colour, which marks the message as
    // an error.
    QCOMPARE(messages.constFirst().at(2).value<QColor>(), ShellServices::errorColor());
}

void TestRouter::controllerLivesWhileItsPageIsOnTheStack_data()
{
    QTest::addColumn<QString>("leave");

    QTest::newRow("back") << "back";
    QTest::newRow("pop-and-push") << "offAndTo";
    QTest::newRow("restart") << "reset";
}

void TestRouter::controllerLivesWhileItsPageIsOnTheStack()
{
    QFETCH(QString, leave);
    QVariant madeFrom;
    // The factory keeps a reference to the local madeFrom, so it may run only while this test
    // does. It records the argument to show that the controller is made from the one being pushed.
    m_router->routes().setControllerFactory(RouteNames::cardsOfTag,
                                            [&madeFrom](const QVariant &tag) {
                                                madeFrom = tag;
                                                return std::make_unique<QObject>();
                                            });

    m_router->toCardsOfTagScreen(QStringLiteral("books"));
    // QPointer turns null when the object is deleted, so the test can watch a controller that it
    // does not own.
    const QPointer<QObject> controller = m_router->controllerAt(1);
    QVERIFY(controller);
    QCOMPARE(madeFrom, QVariant(QStringLiteral("books")));

    if (leave == QLatin1String("back")) {
        m_router->back();
    } else if (leave == QLatin1String("offAndTo")) {
        m_router->offAndToNamed(RouteNames::search, QString());
    } else {
        m_router->reset();
    }
    // No view has adopted a page here, so the router itself deletes the controller, at once and in
    // each of the three ways of leaving.
    QVERIFY(!controller);
}

void TestRouter::adoptedControllerGoesWithItsPage()
{
    m_router->routes().setControllerFactory(
        RouteNames::cardView, [](const QVariant &) { return std::make_unique<QObject>(); });
    m_router->toCardViewScreen(m_card);
    const QPointer<QObject> controller = m_router->controllerAt(1);
    auto page = std::make_unique<QObject>();
    // Stands for the view reporting the item it built. From here on the controller's life is tied
    // to that page and no longer to the stack entry.
    m_router->adoptPage(page.get());

    m_router->back();
    QVERIFY(controller); // the page still shows while it leaves
    page.reset();

    QVERIFY(!controller);
}

void TestRouter::pageTheViewCouldNotMakeIsDropped()
{
    m_router->toSearchScreen();
    PendingResult *pending = m_router->toPrivacyScreen();
    QSignalSpy failed(pending, &PendingResult::failed);
    QSignalSpy popped(m_router.get(), &Router::popped);

    // A null page tells the router that the view could not build the screen for the top entry.
    // That entry is dropped and its PendingResult fails, but popped is not emitted, as the view
    // has nothing to take away.
    m_router->adoptPage(nullptr);

    QCOMPARE(failed.size(), 1);
    QCOMPARE(popped.size(), 0);
    QCOMPARE(m_router->currentRoute(), RouteNames::search);
}

void TestRouter::viewIsToldOfEveryChange()
{
    QSignalSpy pushed(m_router.get(), &Router::pushed);
    QSignalSpy replaced(m_router.get(), &Router::replaced);
    QSignalSpy popped(m_router.get(), &Router::popped);

    // Each step must reach the view as exactly one signal: the push as pushed, the pop-and-push as
    // replaced rather than a pop and a push, and back() as popped.
    m_router->toCardsOfTagScreen(QStringLiteral("books"));
    m_router->toCardViewScreen(m_card, {}, true);
    m_router->back();

    QCOMPARE(pushed.size(), 1);
    QCOMPARE(pushed[0][0].toUrl(), RouteTable::placeholderScreen());
    // The signal carries the screen's URL first and then the properties for the new page, among
    // them the route's name, title and argument.
    const QVariantMap properties = pushed[0][1].toMap();
    QCOMPARE(properties.value("routeName").toString(), RouteNames::cardsOfTag);
    QCOMPARE(properties.value("routeTitle").toString(), QStringLiteral("Tag"));
    QCOMPARE(properties.value("routeArgument").toString(), QStringLiteral("books"));
    QCOMPARE(replaced.size(), 1);
    QCOMPARE(replaced[0][1].toMap().value("routeName").toString(), RouteNames::cardView);
    QCOMPARE(popped.size(), 1);
}

void TestRouter::unknownRouteOpensNothing()
{
    PendingResult *pending = m_router->toNamed(QStringLiteral("/nowhere"));
    QSignalSpy failed(pending, &PendingResult::failed);

    // As with a missing title, the failure comes later through the event loop and the stack stays
    // as it was.
    QVERIFY(failed.wait());
    QCOMPARE(m_router->depth(), 1);
}

QTEST_GUILESS_MAIN(TestRouter)
#include "test_router.moc"
