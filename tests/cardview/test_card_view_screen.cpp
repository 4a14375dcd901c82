/*
 * Tests the card view page by running the application's main window and acting on it with clicks
 * and key presses. The services, the database and the seeded cards are set up once and shared by
 * the whole run, while each test gets a new QML engine and window and starts from a reset router.
 * A test usually saves the cards it needs through the repository, opens one through the router,
 * waits for the page stack to settle, then acts and checks the controller, the visible items or
 * the router depth. Depth 1 is the home layout, 2 the first card opened from it, and 3 a page on
 * top of that. Cards saved by one test stay in the database for the tests after it.
 */
#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "engine_setup.h"
#include "projects/project_repository.h"
#include "quick_test_support.h"
#include "ui/cardview/card_view_controller.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"
#include "ui/shell/shell_services.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The card view in the application's window, driven by mouse and keyboard.
class TestCardViewScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tileOpensTheCardView();
    void enterOnAFocusedTileOpensIt();
    void tappedReferenceOpensItsCard();
    void referenceToAMissingCardOpensNothing();
    void showDuplicatesListsThemLast();
    void deleteAsksThenLeaves();
    void menuAddsTheCardToAProject();
    void escapeClosesTheMenuThenThePage();
    void savedElsewhereShowsAtOnce();
    void addedChildShowsInPlaceOfTheEditor();

private:
    QQuickItem *page() const;
    CardViewController *view() const;
    // Searches the page on top of the stack at the moment of the call, so a pointer taken before a
    // navigation belongs to the old page.
    QQuickItem *item(const char *name) const { return findItem(page(), QLatin1String(name)); }
    void openView(const QString &title);
    void waitForStack() const;
    void click(QQuickItem *target) { clickItem(m_window, target); }
    // Clicks the card text at the document position.
    void clickTextAt(int position);
    KeloCard save(const QString &title, const QString &content, const QList<KeloCard> &from = {});

    QTemporaryDir m_dataDir;
    KeloCardRepository *m_cards = nullptr;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Valid only between init() and cleanup(), which clears it together with the engine.
    QQuickWindow *m_window = nullptr;
};

void TestCardViewScreen::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    // Set before the services start, so that code reading it during startup already sees the
    // value.
    qputenv("VINTREL_OS", "linux");
    startServicesIn(m_dataDir.path());
    m_cards = ServiceRegistry::instance().find<KeloCardRepository>();
    const KeloCard parent = save(QStringLiteral("Parent"), QStringLiteral("Top card"));
    // Saved before "Middle", because save() links only references whose cards already exist.
    save(QStringLiteral("Target"), QStringLiteral("The card a reference opens"));
    // A child that is also referenced in the content: a duplicate.
    KeloCard twin = save(QStringLiteral("Twin"), QStringLiteral("Child and reference"));
    const KeloCard middle =
        save(QStringLiteral("Middle"), QStringLiteral("[[Target]] and [[Twin]]"), {parent});
    // "Middle" refers to "Twin" and "Twin" has "Middle" as its parent, so neither can be complete
    // on its first save. "Twin" is saved without a parent, "Middle" then finds it by title, and
    // this second save of "Twin" adds the parent.
    twin.addFrom(middle);
    m_cards->createOrUpdateKeloCard(twin);
    // The one child of "Middle" that its content does not mention, so it is listed even while
    // duplicates are hidden.
    save(QStringLiteral("Only child"), QString(), {middle});
}

void TestCardViewScreen::init()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = showMainWindow(*m_engine, QSize(1280, 800));
    QVERIFY(m_window);
}

void TestCardViewScreen::cleanup()
{
    // The router is a single instance that outlives the window. Without the reset the next test
    // would start at this test's depth, and the depth checks would fail.
    Router::instance().reset();
    m_engine.reset();
    m_window = nullptr;
}

KeloCard TestCardViewScreen::save(const QString &title, const QString &content,
                                  const QList<KeloCard> &from)
{
    KeloCard card;
    card.setTitle(title);
    card.setContent(content);
    card.setFrom(from);
    // Has to follow setContent(), as the titles are taken from the card itself. A title without a
    // card yields nothing here: the text keeps its [[...]] but the card is saved without that
    // reference.
    card.setReferences(m_cards->listKeloCardsByTitles(card.referenceTitles()));
    m_cards->createOrUpdateKeloCard(card);
    return card;
}

QQuickItem *TestCardViewScreen::page() const
{
    auto *stack = m_window->findChild<QObject *>(QStringLiteral("pageStack"));
    return stack->property("currentItem").value<QQuickItem *>();
}

CardViewController *TestCardViewScreen::view() const
{
    // The cast gives null when the current page has no controller of this type, which is how
    // openView() notices that it is on the wrong kind of page.
    return qobject_cast<CardViewController *>(page()->property("controller").value<QObject *>());
}

void TestCardViewScreen::waitForStack() const
{
    auto *stack = m_window->findChild<QObject *>(QStringLiteral("pageStack"));
    // The stack is busy while a page transition runs. A click position computed during it could
    // belong to an item that is still moving.
    QTRY_VERIFY(!stack->property("busy").toBool());
}

void TestCardViewScreen::openView(const QString &title)
{
    // Goes through the router rather than a tile, so a test can open any saved card without it
    // being visible on the home layout. The title must name an existing card.
    Router::instance().toCardViewScreenByTitle(title);
    QTRY_COMPARE(page()->objectName(), QStringLiteral("cardViewScreen"));
    QVERIFY(view());
    waitForStack();
}

void TestCardViewScreen::clickTextAt(int position)
{
    QQuickItem *text = item("cardText");
    QVERIFY(text);
    QQuickItem *edit = nullptr;
    for (QQuickItem *candidate : text->findChildren<QQuickItem *>()) {
        // The text edit's C++ class is private to Qt Quick, so it is recognised by class name and
        // its method below is invoked by name.
        if (candidate->inherits("QQuickTextEdit")) {
            edit = candidate;
        }
    }
    QVERIFY(edit);
    QRectF rect;
    QVERIFY(QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                                      Q_ARG(int, position)));
    // The rectangle is that of the cursor in front of the character at this position, in the
    // edit's own coordinates. Two pixels to the right lands on the character itself instead of on
    // the border with the one before it.
    const QPointF point = edit->mapToScene(rect.center() + QPointF(2, 0));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, point.toPoint());
}

void TestCardViewScreen::tileOpensTheCardView()
{
    QQuickItem *tile = findItem(m_window->contentItem(), QStringLiteral("cardTile"));
    QVERIFY(tile);
    // The test takes whichever tile the search returns, so the expected title is read from that
    // tile instead of being fixed.
    const QString title = tile->property("keloCard").value<KeloCardValue>().title();
    QTest::mouseClick(m_window, Qt::LeftButton, {},
                      tile->mapToScene(QPointF(tile->width() / 2, 20)).toPoint());
    QTRY_COMPARE(page()->objectName(), QStringLiteral("cardViewScreen"));
    QCOMPARE(view()->card().title(), title);
}

void TestCardViewScreen::enterOnAFocusedTileOpensIt()
{
    QQuickItem *tile = findItem(m_window->contentItem(), QStringLiteral("cardTile"));
    QVERIFY(tile);
    // An item has active focus only in an active window, so without this the focus check would
    // fail and Return would not reach the tile.
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    tile->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(tile->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE(page()->objectName(), QStringLiteral("cardViewScreen"));
    QCOMPARE(view()->card().title(), tile->property("keloCard").value<KeloCardValue>().title());
}

void TestCardViewScreen::tappedReferenceOpensItsCard()
{
    openView(QStringLiteral("Middle"));
    // The heading "Middle", its break and the gap, then "[[Target]]".
    clickTextAt(QStringLiteral("Middle").size() + 2 + 3);
    // Home, "Middle" and "Target" make three. The click position was 6 + 2 + 3 = 11: the content
    // starts at 8, and 3 further is the "a" of "[[Target]]", well inside the link.
    QTRY_COMPARE(Router::instance().depth(), 3);
    waitForStack();
    QCOMPARE(view()->card().title(), QStringLiteral("Target"));
    Router::instance().back();
    QTRY_COMPARE(view()->card().title(), QStringLiteral("Middle"));
}

void TestCardViewScreen::referenceToAMissingCardOpensNothing()
{
    // "Gone" was deleted or renamed since the reference was written.
    save(QStringLiteral("Dangling"), QStringLiteral("[[Gone]] is no more"));
    openView(QStringLiteral("Dangling"));
    // Has to exist before the click, since a spy records only signals emitted after its creation.
    QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);

    clickTextAt(QStringLiteral("Dangling").size() + 2 + 3);

    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.constFirst().at(0).toString(), QStringLiteral("Card not found"));
    // Checked after the message has arrived, so the tap has been handled by now. The card view is
    // still on top, and the next line shows that the tap did not create the missing card either.
    QCOMPARE(Router::instance().depth(), 2);
    QVERIFY(m_cards->listKeloCardsByTitles({QStringLiteral("Gone")}).isEmpty());
}

void TestCardViewScreen::showDuplicatesListsThemLast()
{
    openView(QStringLiteral("Middle"));
    QQuickItem *children = item("childRow");
    // "Twin" is a child too, but is left out at first because the content already links to it.
    QCOMPARE(findItem(children, QStringLiteral("referenceChip"))->property("title").toString(),
             QStringLiteral("Only child"));
    QQuickItem *more = item("showDuplicates");
    QVERIFY(more->isVisible());
    click(more);
    QTRY_VERIFY(!more->isVisible());
    QCOMPARE(view()->childTitles(),
             (QStringList{QStringLiteral("Only child"), QStringLiteral("Twin")}));
    int chips = 0;
    for (QQuickItem *chip : children->childItems()) {
        // The row may hold child items that are not chips, so only those with the chip's name are
        // counted.
        chips += chip->objectName() == QLatin1String("referenceChip") ? 1 : 0;
    }
    QCOMPARE(chips, 2);
}

void TestCardViewScreen::deleteAsksThenLeaves()
{
    // A card of its own, so that the shared cards survive for the other tests.
    const KeloCard card = save(QStringLiteral("Short lived"), QStringLiteral("bye"));
    openView(card.title());
    click(item("menuAction"));
    auto *deleteItem = m_window->findChild<QQuickItem *>(QStringLiteral("deleteItem"));
    QVERIFY(deleteItem);
    // The menu item can be found before the menu is shown, so finding it is not enough: it must be
    // visible, laid out and in a fully opened menu before a click can hit it.
    QTRY_VERIFY(deleteItem->isVisible() && deleteItem->height() > 0);
    // A property that does not exist reads as a null variant, which toBool() would turn into
    // false. Checking this first separates a missing property from a menu that does not open.
    QTRY_VERIFY(!page()->property("menu").value<QObject *>()->property("opened").isNull());
    QTRY_VERIFY(page()->property("menu").value<QObject *>()->property("opened").toBool());
    click(deleteItem);
    auto *ok = m_window->findChild<QObject *>(QStringLiteral("simpleDialog"))
                   ->findChild<QQuickItem *>(QStringLiteral("dialogOk"));
    QVERIFY(ok);
    QTRY_VERIFY(ok->isVisible());
    // A popup is visible from the start of its opening transition but counts as opened only at the
    // end. The button is clicked once it has come to rest.
    QTRY_VERIFY(m_window->findChild<QObject *>(QStringLiteral("simpleDialog"))
                    ->property("opened")
                    .toBool());
    click(ok);
    QTRY_COMPARE(Router::instance().depth(), 1);
    QVERIFY(!m_cards->retrieveKeloCardById(card.id()));
    auto *trash = ServiceRegistry::instance().find<TrashRepository>();
    QCOMPARE(trash->watchListDeletedKeloCard().first().first().title(), card.title());
}

void TestCardViewScreen::menuAddsTheCardToAProject()
{
    ProjectRepository projects;
    const Project reading = Project::fromName(QStringLiteral("Reading"));
    projects.createOrUpdateProject(reading);
    const KeloCard card = save(QStringLiteral("Worth keeping"), QStringLiteral("kept"));
    openView(card.title());
    click(item("menuAction"));
    auto *addItem = m_window->findChild<QQuickItem *>(QStringLiteral("addToProjectItem"));
    QVERIFY(addItem);
    QTRY_VERIFY(addItem->isVisible() && addItem->height() > 0);
    QTRY_VERIFY(page()->property("menu").value<QObject *>()->property("opened").toBool());
    click(addItem);
    auto *dialog = m_window->findChild<QObject *>(QStringLiteral("addToProjectDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    // Reports the choice directly instead of clicking a row, so this covers what the page does
    // with a chosen project and not the dialog's list. The next line checks without waiting, so
    // the card must be added before this call returns.
    QVERIFY(QMetaObject::invokeMethod(dialog, "chosen", Q_ARG(QString, reading.id)));
    QCOMPARE(projects.listProjectIdsOfKeloCard(card.id()), QStringList{reading.id});
}

void TestCardViewScreen::escapeClosesTheMenuThenThePage()
{
    openView(QStringLiteral("Target"));
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *menu = page()->property("menu").value<QObject *>();
    click(item("menuAction"));
    QTRY_VERIFY(menu->property("opened").toBool());
    QTest::keyClick(m_window, Qt::Key_Escape);
    // Waits for visible and not for opened, because opened turns false as soon as closing starts.
    // The second Esc must come when the menu is entirely gone, or it might not reach the page.
    QTRY_VERIFY(!menu->property("visible").toBool());
    QCOMPARE(Router::instance().depth(), 2);
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_COMPARE(Router::instance().depth(), 1);
    // On the home layout Esc has nothing to leave.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QCOMPARE(Router::instance().depth(), 1);
}

void TestCardViewScreen::savedElsewhereShowsAtOnce()
{
    const KeloCard card = save(QStringLiteral("Changing"), QStringLiteral("before"));
    openView(card.title());
    // The copy keeps the card's id, so saving it updates the card on screen instead of creating
    // another.
    KeloCard edited = m_cards->retrieveKeloCardById(card.id()).value();
    edited.setTitle(QStringLiteral("Changed"));
    edited.setContent(QStringLiteral("after"));
    m_cards->createOrUpdateKeloCard(edited);
    QTRY_COMPARE(view()->card().title(), QStringLiteral("Changed"));
    // Polled separately from the controller, as the text item may follow a moment later.
    QTRY_COMPARE(item("cardText")->property("heading").toString(), QStringLiteral("Changed"));
    // Deleting the card behind the open page does not leave the page. It stays, shows the
    // not-found notice, and offers neither editing nor the old content.
    m_cards->deleteKeloCardById(card.id());
    QTRY_VERIFY(item("cardNotFound")->isVisible());
    QVERIFY(!item("editAction")->isEnabled());
    QVERIFY(!item("cardViewScroll")->isVisible());
}

void TestCardViewScreen::addedChildShowsInPlaceOfTheEditor()
{
    openView(QStringLiteral("Target"));
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    click(item("addChildAction"));
    QTRY_COMPARE(page()->objectName(), QStringLiteral("editCardScreen"));
    waitForStack();
    // Clicking the field gives it the focus that typeText() relies on.
    click(item("titleField"));
    typeText(m_window, QStringLiteral("Newborn"));
    click(item("doneAction"));

    QTRY_COMPARE(page()->objectName(), QStringLiteral("cardViewScreen"));
    // The editor was at depth 3 above "Target", and the new card's view is at 3 as well, so it
    // took the editor's place. That is why a single back() leads to "Target" and not to a finished
    // editor.
    QCOMPARE(Router::instance().depth(), 3);
    QCOMPARE(view()->card().title(), QStringLiteral("Newborn"));
    QCOMPARE(view()->parentTitles(), QStringList{QStringLiteral("Target")});
    Router::instance().back();
    QTRY_COMPARE(view()->card().title(), QStringLiteral("Target"));
    // "Newborn" stays a child of "Target" in the shared database, which a test added after this
    // one has to allow for.
    QCOMPARE(view()->childTitles(), QStringList{QStringLiteral("Newborn")});
}

VINTREL_QUICK_TEST_MAIN(TestCardViewScreen)
#include "test_card_view_screen.moc"
