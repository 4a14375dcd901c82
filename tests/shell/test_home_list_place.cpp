#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "engine_setup.h"
#include "quick_test_support.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The home list keeps its place while other pages come and go over it.
class TestHomeListPlace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void listOpensAtItsTop_data();
    void listOpensAtItsTop();
    void placeIsKeptAcrossAPushedPage_data();
    void placeIsKeptAcrossAPushedPage();

private:
    // The first card at least partly in view, and how far its top lies
    // above the top of the list.
    struct Place {
        int index = -1;
        qreal offset = 0;
    };
    Place place() const;
    // The heights of the tiles the list has made around the one at `index`.
    QList<qreal> tileHeightsAround(int index) const;
    // The tile the list has made for the row, if any.
    QQuickItem *tile(int index) const;
    QQuickItem *list() const;
    // The application's window in the form of the system, once its list
    // holds every card; null if it does not come.
    QQuickItem *showFullList(const QString &os, const QSize &size);

    QTemporaryDir m_dataDir;
    KeloCard m_card;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestHomeListPlace::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    startServicesIn(m_dataDir.path());
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    // Tiles of many heights, as a real list has.
    for (int number = 1; number <= 120; ++number) {
        KeloCard card;
        card.setTitle(QStringLiteral("Card %1").arg(number));
        QStringList lines;
        for (int line = 0; line <= number % 7; ++line) {
            lines << QStringLiteral("Line %1 of card %2").arg(line).arg(number);
        }
        card.setContent(lines.join(QLatin1Char('\n')));
        if (number % 5 == 0) {
            card.setTags({QStringLiteral("tag")});
        }
        cards.createOrUpdateKeloCard(card);
        m_card = card;
    }
}

void TestHomeListPlace::cleanup()
{
    Router::instance().reset();
    m_engine.reset();
    m_window = nullptr;
}

QQuickItem *TestHomeListPlace::list() const
{
    return m_window->findChild<QQuickItem *>(QStringLiteral("homeCardList"));
}

TestHomeListPlace::Place TestHomeListPlace::place() const
{
    QQuickItem *view = list();
    const qreal top = view->property("contentY").toReal();
    Place found;
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, found.index),
                              Q_ARG(qreal, view->width() / 2), Q_ARG(qreal, top + 1));
    const QQuickItem *item = tile(found.index);
    found.offset = item ? top - item->y() : -1;
    return found;
}

QQuickItem *TestHomeListPlace::tile(int index) const
{
    QQuickItem *made = nullptr;
    QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, made),
                              Q_ARG(int, index));
    return made;
}

QList<qreal> TestHomeListPlace::tileHeightsAround(int index) const
{
    QList<qreal> heights;
    for (int around = index - 3; around <= index + 3; ++around) {
        QQuickItem *made = tile(around);
        heights.append(made ? made->height() : -1);
    }
    return heights;
}

QQuickItem *TestHomeListPlace::showFullList(const QString &os, const QSize &size)
{
    qputenv("VINTREL_OS", os.toLatin1());
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = showMainWindow(*m_engine, size);
    if (!m_window) {
        return nullptr;
    }
    QQuickItem *view = list();
    return QTest::qWaitFor([&] { return view->property("count").toInt() == 120; }) ? view : nullptr;
}

void TestHomeListPlace::listOpensAtItsTop_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QSize>("size");
    QTest::addRow("desktop") << "linux" << QSize(1280, 800);
    QTest::addRow("phone") << "android" << QSize(400, 800);
}

// The newest cards show first while the rest is read aside; the rest joins
// below them and leaves the list at its top.
void TestHomeListPlace::listOpensAtItsTop()
{
    QFETCH(QString, os);
    QFETCH(QSize, size);
    QQuickItem *view = showFullList(os, size);
    QVERIFY(view);
    QTest::qWait(100);
    QVERIFY(view->property("atYBeginning").toBool());
    QQuickItem *first = tile(0);
    QVERIFY(first);
    const qreal top = view->property("contentY").toReal();
    QVERIFY2(first->y() >= top && first->y() < top + view->height() / 2,
             qPrintable(QStringLiteral("first tile at %1, list at %2").arg(first->y()).arg(top)));
}

void TestHomeListPlace::placeIsKeptAcrossAPushedPage_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("route");
    // "tap": a card view opened by a click on a tile, growing out of it.
    for (const QString &route :
         {RouteNames::editCard, RouteNames::cardView, RouteNames::cardChildren, RouteNames::search,
          RouteNames::cardsOfTag, QStringLiteral("tap")}) {
        QTest::addRow("desktop, %s", qPrintable(route)) << "linux" << QSize(1280, 800) << route;
        QTest::addRow("phone, %s", qPrintable(route)) << "android" << QSize(400, 800) << route;
    }
}

void TestHomeListPlace::placeIsKeptAcrossAPushedPage()
{
    QFETCH(QString, os);
    QFETCH(QSize, size);
    QFETCH(QString, route);
    QQuickItem *view = showFullList(os, size);
    QVERIFY(view);
    // Far down, the top tile cut in the middle.
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, 90),
                              Q_ARG(int, 1 /* ListView.Beginning */));
    view->setProperty("contentY", view->property("contentY").toReal() + 23);
    QTest::qWait(50);
    const Place before = place();
    QVERIFY(before.index > 80);
    const QList<qreal> heights = tileHeightsAround(before.index);

    Router &router = Router::instance();
    if (route == QLatin1String("tap")) {
        QQuickItem *below = tile(before.index + 1);
        QVERIFY(below);
        clickItem(m_window, below);
    } else if (route == RouteNames::cardView) {
        router.toCardViewScreen(m_card);
    } else if (route == RouteNames::cardChildren) {
        router.toCardChildrenScreen(m_card);
    } else if (route == RouteNames::cardsOfTag) {
        router.toCardsOfTagScreen(QStringLiteral("tag"));
    } else {
        router.toNamed(route);
    }
    auto *stack = m_window->findChild<QObject *>(QStringLiteral("pageStack"));
    QTRY_VERIFY(!stack->property("busy").toBool());
    QTRY_COMPARE(router.depth(), 2);
    // Frames drawn while the page is on top lay out the hidden list too.
    for (int frame = 0; frame < 3; ++frame) {
        m_window->update();
        QTest::qWait(50);
    }
    QCOMPARE(tileHeightsAround(before.index), heights); // hidden, not folded up
    router.back();
    QTRY_VERIFY(!stack->property("busy").toBool());
    QTest::qWait(100);

    const Place after = place();
    QCOMPARE(after.index, before.index);
    QCOMPARE(after.offset, before.offset);
}

VINTREL_QUICK_TEST_MAIN(TestHomeListPlace)
#include "test_home_list_place.moc"
