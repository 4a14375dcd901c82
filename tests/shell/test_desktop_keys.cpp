/*
 * Sends real key events to the desktop main window and reads the outcome from named QML items and
 * the Router. One temporary database serves the whole run, while init() and cleanup() give each
 * test a new engine and window. Cards therefore outlive the test that saves them: the first test
 * needs the database empty and leaves the card "First" for the last one. The Router is shared by
 * the process too, so cleanup() resets it to keep one test's pages out of the next.
 */
#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "engine_setup.h"
#include "quick_test_support.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

#include <QIcon>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The desktop window on the real display: its keys, its title and what an
// empty database shows.
class TestDesktopKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void emptyDatabaseShowsAHint();
    void keysOfTheHomeLayout_data();
    void keysOfTheHomeLayout();
    void homeKeysRestOverAPage();
    void titleNamesTheOpenCard();

private:
    // The default type is enough for reading properties by name. The result is null when no object
    // has that name, and most callers use it unchecked.
    template<typename T = QObject> T *find(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }

    QTemporaryDir m_dataDir;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned here: it is valid only while m_engine lives, so cleanup() clears both together.
    QQuickWindow *m_window = nullptr;
};

void TestDesktopKeys::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    // Set before the first engine is made, because the window takes its desktop or phone form from
    // it.
    qputenv("VINTREL_OS", "linux");
    startServicesIn(m_dataDir.path());
}

void TestDesktopKeys::init()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = showMainWindow(*m_engine, QSize(1280, 800));
    QVERIFY(m_window);
}

void TestDesktopKeys::cleanup()
{
    Router::instance().reset();
    m_engine.reset();
    m_window = nullptr;
}

// Has to run first, as any stored card would hide the hint.
void TestDesktopKeys::emptyDatabaseShowsAHint()
{
    auto *hint = find<QQuickItem>("emptyHomeHint");
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->property("text").toString(),
             QStringLiteral("No cards yet — press + to write the first one"));

    // Saved straight through the repository, so the window has to learn of the card by itself. The
    // same hint pointer is read afterwards, which needs the item to be hidden and not destroyed.
    KeloCard card;
    card.setTitle(QStringLiteral("First"));
    ServiceRegistry::instance().find<KeloCardRepository>()->createOrUpdateKeloCard(card);
    QTRY_VERIFY(!hint->isVisible());
}

void TestDesktopKeys::keysOfTheHomeLayout_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("drawerOpen");
    QTest::addColumn<bool>("searchOpen");

    const QKeySequence newCard(Qt::CTRL | Qt::Key_N);
    const QKeySequence settings(Qt::CTRL | Qt::Key_Comma);
    // Hides the member template find() for the rest of this function.
    const QKeySequence find(Qt::CTRL | Qt::Key_F);
    QTest::newRow("Ctrl+N writes a card") << 0 << newCard << RouteNames::editCard << false << false;
    QTest::newRow("Ctrl+N on the last tab")
        << 3 << newCard << RouteNames::editCard << false << false;
    QTest::newRow("Ctrl+, opens the settings")
        << 0 << settings << RouteNames::root << true << false;
    // Starting at tab 2 shows that the key also leads back to tab 0, which a start at tab 0 could
    // not tell.
    QTest::newRow("Ctrl+, from the tags tab") << 2 << settings << RouteNames::root << true << false;
    QTest::newRow("Ctrl+F opens the search") << 0 << find << RouteNames::root << false << true;
}

void TestDesktopKeys::keysOfTheHomeLayout()
{
    QFETCH(int, tab);
    QFETCH(QKeySequence, key);
    QFETCH(QString, route);
    QFETCH(bool, drawerOpen);
    QFETCH(bool, searchOpen);
    QObject *layout = find("homeLayout");
    layout->setProperty("currentIndex", tab);

    QTest::keySequence(m_window, key);

    QTRY_COMPARE(Router::instance().currentRoute(), route);
    // The drawer slides, its position running from 0.0 (closed) to 1.0 (open), so the end value is
    // waited for.
    QTRY_COMPARE(find("settingsDrawer")->property("position").toReal(), drawerOpen ? 1.0 : 0.0);
    // Read without waiting: for Ctrl+F the route and the drawer already have their expected
    // values, so the search has to be open as soon as the key is handled.
    QCOMPARE(find("searchBar")->property("opened").toBool(), searchOpen);
    if (drawerOpen) {
        QCOMPARE(layout->property("currentIndex").toInt(), 0);
    }
}

void TestDesktopKeys::homeKeysRestOverAPage()
{
    Router::instance().toTrashScreen();
    // Lets the page transition end first, so that the keys meet a settled page.
    QTRY_COMPARE(find("pageStack")->property("busy").toBool(), false);

    QTest::keySequence(m_window, QKeySequence(Qt::CTRL | Qt::Key_N));
    QTest::keySequence(m_window, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // Home and the trash page make 2; a Ctrl+N that still worked would push the editor and make 3.
    QCOMPARE(Router::instance().depth(), 2);
    QCOMPARE(find("settingsDrawer")->property("position").toReal(), 0.0);

    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_COMPARE(Router::instance().depth(), 1);
}

void TestDesktopKeys::titleNamesTheOpenCard()
{
    // Saved by emptyDatabaseShowsAHint(), so this test cannot run alone.
    const KeloCard card =
        ServiceRegistry::instance().find<KeloCardRepository>()->retrieveKeloCardByTitle(
            QStringLiteral("First"));
    QCOMPARE(m_window->title(), QStringLiteral("Vintrel"));
    Router::instance().toCardViewScreen(card);
    QTRY_COMPARE(m_window->title(), QStringLiteral("First"));
    Router::instance().back();
    QTRY_COMPARE(m_window->title(), QStringLiteral("Vintrel"));
    // A missing resource or SVG plugin would give an empty image, which the size check catches;
    // the pixel near the top centre then shows that the picture itself was drawn.
    const QImage icon =
        QIcon(QStringLiteral(":/vintrel/vintrel.svg")).pixmap(QSize(64, 64)).toImage();
    QCOMPARE(icon.size(), QSize(64, 64));
    QCOMPARE(icon.pixelColor(32, 4), QColor(0x43, 0xA0, 0x47));
}

VINTREL_QUICK_TEST_MAIN(TestDesktopKeys)
#include "test_desktop_keys.moc"
