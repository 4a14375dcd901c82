/*
 * Drives TrashController and follows what it sends through ShellServices. An ask call leads to a
 * dialog request, acceptDialog() answers it by the id it carried, and the outcome is read from the
 * trash list, the home list and the info and close signals. Cards get into the trash through
 * deleteCard(), which uses the same repositories as the controller. Lists and dialogs may arrive
 * after the call that causes them, so the tests wait for them with QTRY_COMPARE.
 */
#include "cards/card_fixture.h"
#include "projects/card_deletion.h"
#include "projects/project_repository.h"
#include "storage/app_paths.h"
#include "ui/home/home_controller.h"
#include "ui/lists/card_waterfall_controller.h"
#include "ui/lists/trash_controller.h"
#include "ui/shell/shell_services.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The trash page without a screen: each action asks first, and "Ok" runs
// it, tells the user and closes the dialog; the list follows the trash and
// nothing is lost on the way (the last card, an empty trash, a restore into
// a title that exists again).
class TestTrashController : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void confirmedActions_data();
    void confirmedActions();
    void emptyTrashAsksNothing();
    void lastCardGoesAndComesBack();
    void restoreIntoATakenTitleKeepsBothCards();

private:
    // Returns the card as it was before the deletion. The title is looked up among the saved
    // cards, so save the card first.
    KeloCard deleteCard(const QString &title)
    {
        const KeloCard card = m_fixture->byTitle(title);
        ProjectRepository projects(m_fixture->db.get());
        CardDeletion::deleteKeloCard(card, m_fixture->cards, m_fixture->trash, projects);
        return card;
    }
    // Answers the dialog the last action opened with "Ok".
    static void acceptDialog(QSignalSpy &dialogs)
    {
        // The spy must exist before the action, or the request goes unrecorded. Taking the entry
        // out leaves the spy empty for a next dialog. Argument 0 is the dialog's id; the tests
        // read the title from 1 and the content from 2.
        QTRY_COMPARE(dialogs.size(), 1);
        ShellServices::instance().acceptDialog(dialogs.takeFirst().at(0).toInt());
    }
    QStringList allTitles() const { return CardFixture::titles(m_home->cards()->cards()); }

    // Has to outlive the home controller, which keeps a pointer to its cards.
    std::unique_ptr<CardFixture> m_fixture;
    std::unique_ptr<HomeController> m_home;
};

void TestTrashController::init()
{
    // Unlike the tags test, no card is saved here: each test saves the ones it needs, and one
    // relies on the trash being empty.
    m_fixture = std::make_unique<CardFixture>();
    AppPaths::setDataDirectory(m_fixture->dir.path());
    SettingsStore::resetInstance();
    m_home = std::make_unique<HomeController>(&m_fixture->cards);
}

void TestTrashController::cleanup()
{
    // The home controller goes while the cards it points to still exist, and the data directory is
    // cleared before the fixture's directory goes.
    m_home.reset();
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
    m_fixture.reset();
}

void TestTrashController::confirmedActions_data()
{
    // action picks the call to make, and the next two columns are what the dialog must show. The
    // last two hold the titles left in the trash and on the home page, in list order.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<QString>("dialogContent");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("trashAfter");
    QTest::addColumn<QStringList>("cardsAfter");

    // "first" was deleted before "second": the trash lists "second" first.
    QTest::newRow("restore the last row")
        << "restore"
        << "Restore card?"
        << "first"
        << "Restore successfully" << QStringList{"second"} << QStringList{"first", "kept"};
    // The dialog names the card it is about, so acting on the wrong row shows up before anything
    // is deleted. Here row 0 is "second"; the restore above acts on row 1, "first", and expects
    // that card ahead of "kept" although it was saved earlier.
    QTest::newRow("delete the first row forever")
        << "delete"
        << "Delete forever?"
        << "second"
        << "Delete successfully" << QStringList{"first"} << QStringList{"kept"};
    // Clearing concerns no single card, so the dialog has no content. "kept" shows that cards
    // outside the trash survive.
    QTest::newRow("clear") << "clear"
                           << "Clear trash forever?"
                           << ""
                           << "Clear successfully" << QStringList{} << QStringList{"kept"};
}

void TestTrashController::confirmedActions()
{
    QFETCH(QString, action);
    QFETCH(QString, dialogTitle);
    QFETCH(QString, dialogContent);
    QFETCH(QString, message);
    QFETCH(QStringList, trashAfter);
    QFETCH(QStringList, cardsAfter);
    // "kept" is never deleted, so the home page has a card to show after each action.
    for (const char *title : {"first", "second", "kept"}) {
        m_fixture->save(QString::fromLatin1(title),
                        QStringLiteral("text of ") + QLatin1String(title));
    }
    // The two deletions happen moments apart, too close to rely on for their order. Moving the
    // trash time of "first" back by 60 settles it. The update is plain SQL and runs before the
    // controller is built, so the controller reads the changed time from the start.
    deleteCard(QStringLiteral("first"));
    // Deleted a minute earlier.
    m_fixture->db->execute(QStringLiteral("UPDATE kelo_card_trash_rows SET updated_at = "
                                          "updated_at - 60 WHERE title = 'first'"));
    deleteCard(QStringLiteral("second"));
    TrashController trash(&m_fixture->cards, &m_fixture->trash);
    QAbstractItemModelTester tester(trash.cards());
    QTRY_COMPARE(CardFixture::titles(trash.cards()->cards()), (QStringList{"second", "first"}));
    ShellServices &shell = ShellServices::instance();
    // The shell is shared by the whole process, so the spies are attached right before the action
    // and count only what happens from here on.
    QSignalSpy dialogs(&shell, &ShellServices::dialogRequested);
    QSignalSpy infos(&shell, &ShellServices::infoRequested);
    QSignalSpy closes(&shell, &ShellServices::dialogCloseRequested);

    if (action == QLatin1String("restore")) {
        trash.askRestore(trash.cards()->at(1));
    } else if (action == QLatin1String("delete")) {
        trash.askDeleteForever(trash.cards()->at(0));
    } else {
        trash.askClear();
    }
    // Looks at the request without taking it, so that acceptDialog() below still finds it.
    QTRY_COMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first().at(1).toString(), dialogTitle);
    QCOMPARE(dialogs.first().at(2).toString(), dialogContent);
    QCOMPARE(CardFixture::titles(trash.cards()->cards()).size(), 2); // nothing before "Ok"
    acceptDialog(dialogs);

    QTRY_COMPARE(CardFixture::titles(trash.cards()->cards()), trashAfter);
    QTRY_COMPARE(allTitles(), cardsAfter);
    // Exactly one message and one close request: the action must not report twice, and it has to
    // close its dialog itself.
    QCOMPARE(infos.size(), 1);
    QCOMPARE(infos.first().at(0).toString(), message);
    QCOMPARE(closes.size(), 1);
}

void TestTrashController::emptyTrashAsksNothing()
{
    TrashController trash(&m_fixture->cards, &m_fixture->trash);
    QSignalSpy dialogs(&ShellServices::instance(), &ShellServices::dialogRequested);

    trash.askClear();
    // There is no signal to wait for when nothing should happen. Running the event loop for 50 ms
    // gives a delayed dialog the time to show up and fail the test.
    QTest::qWait(50);

    QCOMPARE(dialogs.size(), 0);
    QCOMPARE(trash.cards()->count(), 0);
}

void TestTrashController::lastCardGoesAndComesBack()
{
    m_fixture->save(QStringLiteral("only"), QStringLiteral("the one card"), {"t"});
    // Shows the home controller's cards, so the deletion and the restore both have to reach it
    // through that list.
    CardWaterfallController surfing(m_home->cards());
    TrashController trash(&m_fixture->cards, &m_fixture->trash);

    deleteCard(QStringLiteral("only"));
    // Waits until the card has left the page before restoring it. Without this, the later check
    // for "only" could pass on a list that had never changed.
    QTRY_COMPARE(surfing.cards()->count(), 0);
    QTRY_COMPARE(trash.cards()->count(), 1);

    // Calls restore() directly, so no dialog is involved, and gets the restored card back.
    const KeloCard restored = trash.restore(trash.cards()->cards().first());

    QTRY_COMPARE(trash.cards()->count(), 0);
    QTRY_COMPARE(CardFixture::titles(surfing.cards()->cards()), QStringList{"only"});
    QCOMPARE(restored.content(), QStringLiteral("the one card"));
    QCOMPARE(m_fixture->byTitle(QStringLiteral("only")).tags(), QStringList{"t"});
}

void TestTrashController::restoreIntoATakenTitleKeepsBothCards()
{
    // Kept for its id: after the restore the card can no longer be found under its old title.
    const KeloCard old = m_fixture->save(QStringLiteral("Topic"), QStringLiteral("old words"));
    // Frees the title, so that the next save makes a second card named "Topic" while the first is
    // in the trash.
    deleteCard(QStringLiteral("Topic"));
    const KeloCard newer = m_fixture->save(QStringLiteral("Topic"), QStringLiteral("new words"));
    TrashController trash(&m_fixture->cards, &m_fixture->trash);
    QSignalSpy dialogs(&ShellServices::instance(), &ShellServices::dialogRequested);
    QSignalSpy infos(&ShellServices::instance(), &ShellServices::infoRequested);

    // The row has to be there before at(0) is read.
    QTRY_COMPARE(trash.cards()->count(), 1);
    trash.askRestore(trash.cards()->at(0));
    acceptDialog(dialogs);

    // Found by id, which the restore keeps. It is read without waiting, so the restore has to be
    // done by the time acceptDialog() returns.
    const KeloCard restored = *m_fixture->cards.retrieveKeloCardById(old.id());
    // Only the start of the new title is fixed; what follows the underscore is left open. The
    // message below is therefore compared with the title the card really got.
    QVERIFY(restored.title().startsWith(QStringLiteral("Topic_")));
    QCOMPARE(restored.content(), QStringLiteral("old words"));
    // The card that took the title in the meantime keeps its title, id and content.
    QCOMPARE(m_fixture->byTitle(QStringLiteral("Topic")).id(), newer.id());
    QCOMPARE(m_fixture->byTitle(QStringLiteral("Topic")).content(), QStringLiteral("new words"));
    QTRY_COMPARE(trash.cards()->count(), 0);
    QCOMPARE(infos.first().at(0).toString(),
             QStringLiteral("Restored under the title ") + restored.title());
}

QTEST_GUILESS_MAIN(TestTrashController)
#include "test_trash_controller.moc"
