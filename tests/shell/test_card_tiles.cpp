/*
 * Creates card tiles and tag chips from short QML texts, places them in a real window and checks
 * what they show and where a click leads. initTestCase() starts the services once, stores a card
 * and prepares the one engine and window that all tests share. Each test builds its item with
 * make(), finds inner items by object name with child(), and after a click reads the result from
 * the shared Router. cleanup() puts back the router and the platform variable, the state that
 * would otherwise pass from one row to the next.
 */
#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "engine_setup.h"
#include "quick_test_support.h"
#include "support/test_cards.h"
#include "ui/shell/kelo_card_value.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The card tile and its chips, made from QML as the lists make them.
class TestCardTiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void contentShowsOnlyWhenThereIsSome_data();
    void contentShowsOnlyWhenThereIsSome();
    void contentLinesDependOnThePlatform_data();
    void contentLinesDependOnThePlatform();
    void linkRowsShowParentsAndOtherChildren();
    void actionsShowWithTheirHandlers();
    void tagChipOpensItsCardsOrDeletes_data();
    void tagChipOpensItsCardsOrDeletes();
    void parentChipOpensTheCard();

private:
    std::unique_ptr<QObject> make(const QString &qml, const QVariantMap &properties);
    static QQuickItem *child(QObject *root, const char *name);
    // The click goes to the window at the item's position, so it reaches only items that make()
    // has placed in that window.
    void click(QQuickItem *item) { clickItem(m_window.get(), item); }

    QTemporaryDir m_dataDir;
    // Owned by this object through its QObject parent, so it is not deleted by hand. Members are
    // destroyed before QObject deletes its children, so the engine outlives the window and the
    // items in it.
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
};

void TestCardTiles::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    // Comes before everything else here: the repository used below is found in the registry that
    // this call fills.
    startServicesIn(m_dataDir.path());
    KeloCard parent;
    parent.setTitle(QStringLiteral("Parent"));
    // Puts a card with the same title as the link in parentChipOpensTheCard() into the database
    // before any test runs.
    ServiceRegistry::instance().find<KeloCardRepository>()->createOrUpdateKeloCard(parent);
    auto *engine = new QQmlApplicationEngine(this);
    prepareEngine(*engine);
    m_engine = engine;
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(400, 800);
    m_window->show();
    // Waits until the window is really on screen. Being exposed is enough, because these tests use
    // the mouse and no keyboard focus.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Runs after every row, also after a failed one. Without it the row that expects the root route
// could find the route opened by the row before, and a platform set for one row would apply to the
// next.
void TestCardTiles::cleanup()
{
    Router::instance().reset();
    qunsetenv("VINTREL_OS");
}

// Returns null when the QML can't be compiled or created, so callers check the result first. The
// properties are set during creation, before the component is completed, so the item doesn't first
// appear with default values.
std::unique_ptr<QObject> TestCardTiles::make(const QString &qml, const QVariantMap &properties)
{
    QQmlComponent component(m_engine);
    // The imports are put in front here, so that each test has to give only the item itself.
    component.setData(("import QtQuick\nimport Vintrel\n" + qml).toUtf8(), QUrl());
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    if (auto *item = qobject_cast<QQuickItem *>(object.get())) {
        // An item without a visual parent belongs to no scene: it would not be drawn and no click
        // could reach it. The parent set here only places the item; the returned pointer still
        // owns it.
        item->setParentItem(m_window->contentItem());
    } else {
        qWarning() << component.errors();
    }
    return object;
}

QQuickItem *TestCardTiles::child(QObject *root, const char *name)
{
    return findItem(qobject_cast<QQuickItem *>(root), QString::fromLatin1(name));
}

namespace {
// The QML property takes a KeloCardValue, so the card is wrapped in one and then in a QVariant.
QVariantMap cardProperty(const KeloCard &card)
{
    return {{QStringLiteral("keloCard"), QVariant::fromValue(KeloCardValue(card))}};
}

// As wide as the window, which initTestCase() makes 400 wide.
const QString tile = QStringLiteral("WCard { width: 400 }");
} // namespace

void TestCardTiles::contentShowsOnlyWhenThereIsSome_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("shown");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("text") << QStringLiteral("text") << true;
}

void TestCardTiles::contentShowsOnlyWhenThereIsSome()
{
    QFETCH(QString, content);
    QFETCH(bool, shown);

    auto card =
        make(tile, cardProperty(KeloCard(QStringLiteral("id"), QStringLiteral("t"), content)));
    QVERIFY(card);

    // Looks at the item around the text, since that is the one shown or hidden as a whole.
    // isVisible() also depends on all items above it.
    QCOMPARE(child(card.get(), "cardContent")->parentItem()->isVisible(), shown);
}

// Each row asks for one content line. Android and iOS keep that 1, Linux and Windows show 3, and a
// selectable card has no limit, which is expected as 0.
void TestCardTiles::contentLinesDependOnThePlatform_data()
{
    QTest::addColumn<QByteArray>("os");
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<int>("lines");

    QTest::newRow("android") << QByteArray("android") << false << 1;
    QTest::newRow("ios") << QByteArray("ios") << false << 1;
    QTest::newRow("linux") << QByteArray("linux") << false << 3;
    QTest::newRow("windows") << QByteArray("windows") << false << 3;
    QTest::newRow("selectable shows all") << QByteArray("linux") << true << 0;
}

void TestCardTiles::contentLinesDependOnThePlatform()
{
    QFETCH(QByteArray, os);
    QFETCH(bool, selectable);
    QFETCH(int, lines);
    // Must be set before make(), so that the tile is created under this platform. cleanup()
    // removes it again.
    qputenv("VINTREL_OS", os);
    QVariantMap properties = cardProperty(
        KeloCard(QStringLiteral("id"), QStringLiteral("t"), QStringLiteral("a\nb\nc\nd")));
    // The same request in all rows, so a different line count can come only from the platform or
    // from selectable.
    properties.insert(QStringLiteral("contentLines"), 1);
    properties.insert(QStringLiteral("selectable"), selectable);

    auto card = make(tile, properties);
    QVERIFY(card);

    QCOMPARE(child(card.get(), "cardContent")->property("maximumLineCount").toInt(), lines);
}

void TestCardTiles::linkRowsShowParentsAndOtherChildren()
{
    KeloCard card(QStringLiteral("id"), QStringLiteral("card"));
    // The card "both" is linked in the two directions. It is listed among the parents and left out
    // of the child titles, so that it doesn't appear twice.
    card.setFrom(shallowCards({"both"}));
    card.setTo(shallowCards({"both", "child"}));
    QVariantMap properties = cardProperty(card);
    properties.insert(QStringLiteral("showLinkCount"), true);

    auto tileItem = make(tile, properties);
    QVERIFY(tileItem);

    QQuickItem *parents = child(tileItem.get(), "parentRow");
    QQuickItem *children = child(tileItem.get(), "childRow");
    QCOMPARE(parents->property("titles").toStringList(), QStringList{"both"});
    QCOMPARE(children->property("titles").toStringList(), QStringList{"child"});
    // The count covers all children, "both" included, so it is 2 although just one title is
    // listed.
    QCOMPARE(children->property("count").toInt(), 2);
    QVERIFY(children->property("showCount").toBool());
}

void TestCardTiles::actionsShowWithTheirHandlers()
{
    // Only the edit handler is given, so its action must be visible while the link and children
    // actions, which have none, stay hidden.
    auto card = make(QStringLiteral("WCard { width: 400; pressedEdit: () => {} }"),
                     cardProperty(KeloCard(QStringLiteral("id"), QStringLiteral("t"))));
    QVERIFY(card);

    QVERIFY(child(card.get(), "editAction")->isVisible());
    QVERIFY(!child(card.get(), "linkAction")->isVisible());
    QVERIFY(!child(card.get(), "childrenAction")->isVisible());
}

// A chip deletes only when it is deletable and also has a handler; in the other two rows a click
// opens the cards of the tag. The extra property "deleted" gives the handler a place to leave the
// tag it received, where the test can read it.
void TestCardTiles::tagChipOpensItsCardsOrDeletes_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("deleted");

    QTest::newRow("opens the cards of the tag")
        << QStringLiteral("WCardTag { property string deleted; tag: 'books' }")
        << RouteNames::cardsOfTag << QString();
    QTest::newRow("deletable without a handler opens too")
        << QStringLiteral("WCardTag { property string deleted; tag: 'books'; deletable: true }")
        << RouteNames::cardsOfTag << QString();
    // The chip needs an id here so that its handler can write to its own property. The expected
    // route is the root, because deleting must not open a screen as well.
    QTest::newRow("deletes with a handler")
        << QStringLiteral("WCardTag { id: chip; property string deleted; tag: 'books'; "
                          "deletable: true; deleteHandler: tag => chip.deleted = tag }")
        << RouteNames::root << QStringLiteral("books");
}

void TestCardTiles::tagChipOpensItsCardsOrDeletes()
{
    QFETCH(QString, qml);
    QFETCH(QString, route);
    QFETCH(QString, deleted);
    auto chip = make(qml, {});
    QVERIFY(chip);

    click(qobject_cast<QQuickItem *>(chip.get()));

    QCOMPARE(Router::instance().currentRoute(), route);
    QCOMPARE(chip->property("deleted").toString(), deleted);
    // The opened route lies above the root, at position 1, and carries the tag. In the deleting
    // row nothing was opened, so there is no argument to check.
    if (route == RouteNames::cardsOfTag) {
        QCOMPARE(Router::instance().argumentAt(1).toString(), QStringLiteral("books"));
    }
}

void TestCardTiles::parentChipOpensTheCard()
{
    KeloCard card(QStringLiteral("id"), QStringLiteral("card"));
    // The link is a shallow card, made from just an id and a title. It is the only link, so there
    // is only one chip to find.
    card.setFrom({KeloCard::shallow(QStringLiteral("p"), QStringLiteral("Parent"))});
    auto tileItem = make(tile, cardProperty(card));
    QVERIFY(tileItem);
    click(child(tileItem.get(), "linkChip"));

    QCOMPARE(Router::instance().currentRoute(), RouteNames::cardView);
    // The route carries a typed argument object, so the test can check which card was opened and
    // not just that the card screen was.
    const auto arguments = Router::instance().argumentAt(1).value<CardViewScreenArguments>();
    QCOMPARE(arguments.keloCard.title(), QStringLiteral("Parent"));
}

// Items and windows need a QGuiApplication; this main makes one and sets the Material style before
// any QML is loaded.
VINTREL_QUICK_TEST_MAIN(TestCardTiles)
#include "test_card_tiles.moc"
