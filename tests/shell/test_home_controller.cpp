/*
 * Follows a card from the repository through HomeController into the CardListModel, and from there
 * to GlobalState. Each test has its own CardFixture, whose repository is also put into the
 * ServiceRegistry, because MyAppState is made without arguments. Tests write through the fixture
 * and watch the model's signals, since the way a change arrives matters as much as the final list.
 * GlobalState and the registry outlive each test, so whatever a test enters there has to be taken
 * out again.
 */
#include "app/service_registry.h"
#include "cards/card_fixture.h"
#include "ui/home/global_state.h"
#include "ui/home/home_controller.h"
#include "ui/home/my_app_state.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// The home controller keeps the list of all cards equal to the database, by
// rows; the root state makes it the list every screen shares.
class TestHomeController : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listStartsWithTheStoredCards();
    void savesAndDeletesReachTheListByRows();
    void longListShowsItsNewestCardsWhileTheRestIsRead();
    void rootStateSharesItsList();
    void rebuiltRootKeepsTheNewList();

private:
    // Owns the repository that the registry only points to.
    std::unique_ptr<CardFixture> m_fixture;
};

namespace {
QStringList titles(const CardListModel &model)
{
    return CardFixture::titles(model.cards());
}
} // namespace

void TestHomeController::init()
{
    m_fixture = std::make_unique<CardFixture>();
    ServiceRegistry::instance().put(&m_fixture->cards);
}

void TestHomeController::cleanup()
{
    // The registry was given an address inside the fixture, so the entry goes before the fixture
    // does.
    ServiceRegistry::instance().remove<KeloCardRepository>();
    m_fixture.reset();
}

void TestHomeController::listStartsWithTheStoredCards()
{
    m_fixture->save(QStringLiteral("first"));

    HomeController home(&m_fixture->cards);

    // Compared without waiting: a short list has to be there when the constructor returns.
    QCOMPARE(titles(*home.cards()), QStringList{QStringLiteral("first")});
}

void TestHomeController::savesAndDeletesReachTheListByRows()
{
    const KeloCard first = m_fixture->save(QStringLiteral("first"));
    HomeController home(&m_fixture->cards);
    CardListModel &model = *home.cards();
    // Checks the model's consistency at every change and reports a breach as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    m_fixture->save(QStringLiteral("second"));
    QTRY_COMPARE(model.count(), 2);
    QCOMPARE(inserted.size(), 1);

    m_fixture->cards.deleteKeloCardById(first.id());
    QTRY_COMPARE(titles(model), QStringList{QStringLiteral("second")});
    QCOMPARE(removed.size(), 1);
    // A reset could end in the same titles, but a view would drop its tiles and its place, so the
    // signals are counted too.
    QCOMPARE(reset.size(), 0);
}

void TestHomeController::longListShowsItsNewestCardsWhileTheRestIsRead()
{
    QList<KeloCard> saved;
    // Enough cards that the first portion cannot hold them all, which the count check below relies
    // on.
    for (int i = 0; i < 60; ++i) {
        saved << m_fixture->save(QStringLiteral("card %1").arg(i));
    }
    // The full order before the controller starts, against which the first portion is compared as
    // an exact prefix.
    const QList<KeloCard> stored = m_fixture->cards.watchListAllKeloCards().first();
    GlobalState &state = GlobalState::instance();

    HomeController home(&m_fixture->cards);
    state.setHomeController(&home);
    CardListModel &model = *home.cards();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // The newest screenful at once; no screen takes it for the list of all cards.
    QVERIFY(!home.isComplete());
    QVERIFY(model.count() > 0 && model.count() < stored.size());
    QCOMPARE(model.cards(), stored.first(model.count()));
    QVERIFY(!state.keloCardsModel());

    // Written while the rest is read.
    m_fixture->save(QStringLiteral("newer"));
    m_fixture->cards.deleteKeloCardById(saved.first().id());

    QTRY_VERIFY(home.isComplete());
    QCOMPARE(state.keloCardsModel(), &model);
    // Being complete does not yet mean that both writes have arrived, so the contents are waited
    // for separately.
    QTRY_COMPARE(model.cards(), m_fixture->cards.watchListAllKeloCards().first());
    // 60 stored, one added and one deleted make 60 again.
    QCOMPARE(model.count(), stored.size());
    QCOMPARE(reset.size(), 0);
    // The controller is a local and the state a singleton, so the pointer is withdrawn before the
    // controller goes.
    state.setHomeController(nullptr);
}

void TestHomeController::rootStateSharesItsList()
{
    m_fixture->save(QStringLiteral("shared"));
    GlobalState &state = GlobalState::instance();
    QSignalSpy replaced(&state, &GlobalState::keloCardsChanged);

    auto root = std::make_unique<MyAppState>();

    QVERIFY(root->homeController());
    QCOMPARE(ServiceRegistry::instance().find<HomeController>(), root->homeController());
    QCOMPARE(state.keloCardsModel(), root->homeController()->cards());
    QCOMPARE(CardFixture::titles(state.keloCardsModel()->cards()), QStringList{"shared"});
    // Making the root announces the list once, already filled.
    QCOMPARE(replaced.size(), 1);

    m_fixture->save(QStringLiteral("another"));
    QTRY_COMPARE(state.keloCardsModel()->cards().size(), 2);

    root.reset();
    QVERIFY(!ServiceRegistry::instance().find<HomeController>());
    QVERIFY(!state.keloCardsModel());
    // One signal for setting the list and one for clearing it; the save in between changed rows of
    // the same model and added none.
    QCOMPARE(replaced.size(), 2);
}

// For a while two roots exist, and the newer has taken over the registry and the state. The old
// one may withdraw only its own entries when it goes; clearing them regardless would leave the new
// interface without a list.
void TestHomeController::rebuiltRootKeepsTheNewList()
{
    m_fixture->save(QStringLiteral("kept"));
    auto oldRoot = std::make_unique<MyAppState>();
    auto newRoot = std::make_unique<MyAppState>();

    // The old root goes after the new one is made, as when the interface restarts.
    oldRoot.reset();

    QCOMPARE(ServiceRegistry::instance().find<HomeController>(), newRoot->homeController());
    QCOMPARE(GlobalState::instance().keloCardsModel(), newRoot->homeController()->cards());
    QCOMPARE(CardFixture::titles(GlobalState::instance().keloCardsModel()->cards()),
             QStringList{"kept"});
}

QTEST_GUILESS_MAIN(TestHomeController)
#include "test_home_controller.moc"
