/*
 * Drives a CardViewController without its screen and compares its titles, state and signals with
 * what the repositories hold. A test saves cards, opens one with viewOf(), then acts through the
 * view or writes behind its back through the fixture. Some results arrive through the event loop,
 * so the tests wait or process events before they check those. Messages and dialogs are observed
 * as signals of the ShellServices singleton, which outlives the single test, so each test sets up
 * its own spies.
 */
#include "cards/card_fixture.h"
#include "cards/card_lifecycle.h"
#include "projects/card_deletion.h"
#include "projects/project_repository.h"
#include "ui/cardview/card_view_controller.h"
#include "ui/shell/shell_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The card view's state and actions without a screen, over a real database.
class TestCardViewController : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void duplicatesAreListedLast_data();
    void duplicatesAreListedLast();
    void copyCommandsPutTheirText_data();
    void copyCommandsPutTheirText();
    void deletion_data();
    void deletion();
    void followsSavesElsewhere_data();
    void followsSavesElsewhere();

private:
    std::unique_ptr<CardViewController> viewOf(const KeloCard &card);
    KeloCard saveWithContent(const QString &title, const QString &content);

    // Declared before m_projects, which points into its database: members are destroyed in reverse
    // order, so the repository goes first.
    std::unique_ptr<CardFixture> m_fixture;
    std::unique_ptr<ProjectRepository> m_projects;
};

// Qt Test runs this before each data row, not just once per function, so rows can use the same
// titles without meeting each other's cards.
void TestCardViewController::init()
{
    m_fixture = std::make_unique<CardFixture>();
    m_projects = std::make_unique<ProjectRepository>(m_fixture->db.get());
}

void TestCardViewController::cleanup()
{
    // The repository goes before the fixture that owns its database.
    m_projects.reset();
    m_fixture.reset();
}

// The view receives plain pointers to the repositories, so it must be gone before cleanup() runs;
// the tests keep it in a local variable for that. onInit() is called by hand because there is no
// screen here to do it.
std::unique_ptr<CardViewController> TestCardViewController::viewOf(const KeloCard &card)
{
    auto view = std::make_unique<CardViewController>(
        CardViewScreenArguments{card, {}}, &m_fixture->cards, &m_fixture->trash, m_projects.get());
    view->onInit();
    return view;
}

// Saves the card with the title (made if needed) with the content, its
// references set from the content.
KeloCard TestCardViewController::saveWithContent(const QString &title, const QString &content)
{
    KeloCard card = m_fixture->byTitle(title);
    card.setContent(content);
    // Has to come after setContent(), since the titles are taken from the new text. A title
    // without a stored card finds nothing, so the cards referred to must be saved first.
    card.setReferences(m_fixture->cards.listKeloCardsByTitles(card.referenceTitles()));
    m_fixture->cards.createOrUpdateKeloCard(card);
    return card;
}

void TestCardViewController::duplicatesAreListedLast_data()
{
    // The first four columns set up the links of card X, the next two give what is shown at first,
    // and the last two what is shown once duplicates are asked for. A child is a duplicate when it
    // is also a parent or a referenced card; a back reference, when it is also a parent, a child
    // or a referenced card.
    QTest::addColumn<QStringList>("parents");
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QStringList>("referrers");
    QTest::addColumn<QStringList>("childrenShown");
    QTest::addColumn<QStringList>("backReferencesShown");
    QTest::addColumn<QStringList>("childrenWithDuplicates");
    QTest::addColumn<QStringList>("backReferencesWithDuplicates");

    const QStringList none;
    QTest::newRow("no links") << none << none << none << none << none << none << none << none;
    // P is both parent and child, so the children shown are just C. With duplicates P returns
    // behind C, although it was linked first.
    QTest::newRow("child also parent") << QStringList{"P"} << none << QStringList{"P", "C"} << none
                                       << QStringList{"C"} << none << QStringList{"C", "P"} << none;
    QTest::newRow("child also referenced in the content")
        << none << QStringList{"R"} << QStringList{"R", "C"} << none << QStringList{"C"} << none
        << QStringList{"C", "R"} << none;
    // The list of children is empty at first, yet duplicates must still be offered.
    QTest::newRow("every child a duplicate") << QStringList{"P"} << none << QStringList{"P"} << none
                                             << none << none << QStringList{"P"} << none;
    // C is a child and also refers to X. It stays among the children, and only its back reference
    // is held back: first B, then B and C.
    QTest::newRow("back reference also child")
        << none << none << QStringList{"C"} << QStringList{"C", "B"} << QStringList{"C"}
        << QStringList{"B"} << QStringList{"C"} << QStringList{"B", "C"};
    QTest::newRow("back reference also parent")
        << QStringList{"P"} << none << none << QStringList{"P"} << none << none << none
        << QStringList{"P"};
    QTest::newRow("back reference also referenced")
        << none << QStringList{"R"} << none << QStringList{"R", "B"} << none << QStringList{"B"}
        << none << QStringList{"B", "R"};
}

void TestCardViewController::duplicatesAreListedLast()
{
    QFETCH(QStringList, parents);
    QFETCH(QStringList, references);
    QFETCH(QStringList, children);
    QFETCH(QStringList, referrers);
    QFETCH(QStringList, childrenShown);
    QFETCH(QStringList, backReferencesShown);
    QFETCH(QStringList, childrenWithDuplicates);
    QFETCH(QStringList, backReferencesWithDuplicates);

    for (const QString &title : parents + references + children + referrers) {
        // A title may stand in several columns, as P does in "child also parent", and must still
        // become a single card.
        if (m_fixture->cards.listKeloCardsByTitles({title}).isEmpty()) {
            m_fixture->save(title);
        }
    }
    QStringList content;
    for (const QString &title : references) {
        content << QStringLiteral("[[%1]]").arg(title);
    }
    // The order matters: parents and references have to be stored before X can link to them, and X
    // before children and referrers can link to it.
    const KeloCard card = m_fixture->save(QStringLiteral("X"), content.join(u' '), {},
                                          m_fixture->cards.listKeloCardsByTitles(parents),
                                          m_fixture->cards.listKeloCardsByTitles(references));
    for (const QString &title : children) {
        KeloCard child = m_fixture->byTitle(title);
        // The link is stored from the child's side, by adding X to the cards it comes from.
        child.addFrom(card);
        m_fixture->cards.createOrUpdateKeloCard(child);
    }
    for (const QString &title : referrers) {
        // The card is read again and its text extended, so a referrer that became a child in the
        // loop above keeps that link.
        saveWithContent(title, m_fixture->byTitle(title).content() + QStringLiteral(" [[X]]"));
    }

    // card was returned before children and referrers were linked to it, so the view has to find
    // those links in the database.
    const auto view = viewOf(card);
    QCOMPARE(view->parentTitles(), parents);
    QCOMPARE(view->childTitles(), childrenShown);
    QCOMPARE(view->backReferenceTitles(), backReferencesShown);
    // Duplicates are to be offered exactly when asking for them would change at least one of the
    // two lists.
    const bool hidden = childrenShown != childrenWithDuplicates ||
                        backReferencesShown != backReferencesWithDuplicates;
    QCOMPARE(view->offersDuplicates(), hidden);

    // The spy starts after the view is open, so it counts only what showAllDuplicates() emits: one
    // signal, even when both lists change.
    QSignalSpy changed(view.get(), &CardViewController::linksChanged);
    view->showAllDuplicates();
    QCOMPARE(changed.size(), 1);
    QVERIFY(view->showDuplicates());
    QVERIFY(!view->offersDuplicates());
    QCOMPARE(view->childTitles(), childrenWithDuplicates);
    QCOMPARE(view->backReferenceTitles(), backReferencesWithDuplicates);
}

void TestCardViewController::copyCommandsPutTheirText_data()
{
    // Holds the name of a controller method, which the test calls through the meta-object.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");

    const QString markup = QStringLiteral("* **bold** [[Other]]\n$$x^2$$ end");
    QTest::newRow("card") << "copyCard" << markup << "# Title\n\n" + markup;
    // The heading keeps its blank line even when no content follows.
    QTest::newRow("card without content") << "copyCard"
                                          << ""
                                          << "# Title\n\n";
    QTest::newRow("title") << "copyTitle" << markup << "Title";
    QTest::newRow("content keeps its markup") << "copyContent" << markup << markup;
}

void TestCardViewController::copyCommandsPutTheirText()
{
    QFETCH(QString, command);
    QFETCH(QString, content);
    QFETCH(QString, expected);
    const auto view = viewOf(m_fixture->save(QStringLiteral("Title"), content));
    QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);

    // invokeMethod() finds only signals, slots and invokable methods, and returns false when the
    // name matches none, so a renamed command fails here and not at the clipboard.
    QVERIFY(QMetaObject::invokeMethod(view.get(), command.toLatin1().constData()));

    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.constFirst().at(0).toString(), QStringLiteral("Copy successfully"));
}

// meanwhile: what another writer does between the confirmation dialog and "Ok".
void TestCardViewController::deletion_data()
{
    QTest::addColumn<bool>("referenced");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");

    const QString refused = QStringLiteral(
        "Delete failed, please remove the reference to the card from other cards first");
    QTest::newRow("unreferenced") << false << ""
                                  << "Delete successfully" << true;
    QTest::newRow("referenced: refused without asking") << true << "" << refused << false;
    QTest::newRow("reference written meanwhile") << false << "refer" << refused << false;
    QTest::newRow("deleted meanwhile") << false << "delete"
                                       << "Card not found" << false;
}

// With a reference in place from the start, the request is refused at once. Otherwise a dialog
// opens, another writer may act while it is up, and the answer is given after that. In each row
// exactly one message must come out, and the view's deleted signal only when the card really went.
void TestCardViewController::deletion()
{
    QFETCH(bool, referenced);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    const KeloCard card = m_fixture->save(QStringLiteral("Doomed"), QStringLiteral("text"));
    m_fixture->save(QStringLiteral("Other"));
    if (referenced) {
        saveWithContent(QStringLiteral("Other"), QStringLiteral("[[Doomed]]"));
    }
    const auto view = viewOf(card);
    QSignalSpy dialogs(&ShellServices::instance(), &ShellServices::dialogRequested);
    QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);
    QSignalSpy leaving(view.get(), &CardViewController::deleted);

    view->requestDelete();
    if (!referenced) {
        // wait() succeeds only on a signal that arrives during the wait. The dialog must therefore
        // be requested from the event loop, after requestDelete() has returned; a request made
        // directly inside that call would run into the timeout.
        QVERIFY(dialogs.wait());
        QCOMPARE(dialogs.constFirst().at(1).toString(), QStringLiteral("Delete Card?"));
        QCOMPARE(dialogs.constFirst().at(2).toString(), QStringLiteral("Doomed"));
        if (meanwhile == QLatin1String("refer")) {
            // Written after the dialog has opened, so a check made only before asking would miss
            // it.
            saveWithContent(QStringLiteral("Other"), QStringLiteral("[[Doomed]]"));
        } else if (meanwhile == QLatin1String("delete")) {
            m_fixture->cards.deleteKeloCardById(card.id());
        }
        // The first argument of the signal is the number that acceptDialog() needs to find this
        // dialog. Nothing waits afterwards, so message and deletion must both be complete when the
        // call returns.
        ShellServices::instance().acceptDialog(dialogs.constFirst().at(0).toInt());
    } else {
        // Since dialogs come from the event loop, an immediate check would pass even if one were
        // on its way.
        QTest::qWait(10);
        QCOMPARE(dialogs.size(), 0);
    }

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.constFirst().at(0).toString(), message);
    QCOMPARE(leaving.size(), deleted ? 1 : 0);
    const QList<KeloCard> trash = m_fixture->trash.watchListDeletedKeloCard().first();
    // Also 0 in the row where the other writer deleted the card, as deleteKeloCardById() does not
    // put it into the trash.
    QCOMPARE(trash.size(), deleted ? 1 : 0);
    // The card is missing in two cases: the view deleted it, or the other writer did.
    QCOMPARE(m_fixture->cards.retrieveKeloCardById(card.id()).has_value(),
             !deleted && meanwhile != QLatin1String("delete"));
}

// Another writer (the editor, another program) changes the card while the
// view is open; the view shows each state of the stored card.
void TestCardViewController::followsSavesElsewhere_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("found");

    QTest::newRow("edited") << "edit"
                            << "Shown"
                            << "new text" << true;
    QTest::newRow("renamed") << "rename"
                             << "Renamed"
                             << "old text" << true;
    QTest::newRow("tag renamed") << "retag"
                                 << "Shown"
                                 << "old text" << true;
    // Title and text are still expected here: a view whose card is gone reports found() as false
    // but goes on showing the last state it had.
    QTest::newRow("deleted") << "delete"
                             << "Shown"
                             << "old text" << false;
    QTest::newRow("deleted and restored") << "restore"
                                          << "Shown"
                                          << "old text" << true;
}

void TestCardViewController::followsSavesElsewhere()
{
    QFETCH(QString, change);
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(bool, found);
    const KeloCard card = m_fixture->save(QStringLiteral("Shown"), QStringLiteral("old text"),
                                          {QStringLiteral("tag")});
    const auto view = viewOf(card);
    QSignalSpy changed(view.get(), &CardViewController::cardChanged);
    KeloCard stored = card;
    if (change == QLatin1String("edit")) {
        stored.setContent(QStringLiteral("new text"));
        m_fixture->cards.createOrUpdateKeloCard(stored);
    } else if (change == QLatin1String("rename")) {
        stored.setTitle(QStringLiteral("Renamed"));
        m_fixture->cards.createOrUpdateKeloCard(stored);
    } else if (change == QLatin1String("retag")) {
        // Changes the tag by name and does not save the card, yet the open view must notice. Title
        // and text stay as they were, so this row has a check of its own on the tags below.
        m_fixture->cards.updateNameOfTagRow(QStringLiteral("tag"), QStringLiteral("renamed tag"));
    } else {
        CardDeletion::deleteKeloCard(card, m_fixture->cards, m_fixture->trash, *m_projects);
        if (change == QLatin1String("restore")) {
            // Lets the view see the card missing before it returns; without this step, deletion
            // and restoring could reach it together and the state in between would go unchecked.
            QCoreApplication::processEvents();
            QVERIFY(!view->found());
            CardLifecycle::restoreKeloCard(
                m_fixture->trash.watchListDeletedKeloCard().first().first(), m_fixture->cards,
                m_fixture->trash);
        }
    }
    // The view takes up changes made elsewhere through the event loop, so nothing may be checked
    // before pending events have run.
    QCoreApplication::processEvents();

    QCOMPARE(view->found(), found);
    QCOMPARE(view->card().id(), card.id());
    QCOMPARE(view->card().title(), title);
    QCOMPARE(view->card().content(), content);
    if (change == QLatin1String("retag")) {
        QCOMPARE(view->card().tags(), QStringList{QStringLiteral("renamed tag")});
    }
    // The restored row is checked by its states instead: not found after the deletion, found again
    // with the same id, title and text here.
    if (found && change != QLatin1String("restore")) {
        QVERIFY(!changed.isEmpty());
    }
    // A card that is gone is not deleted again.
    if (!found) {
        QSignalSpy dialogs(&ShellServices::instance(), &ShellServices::dialogRequested);
        view->requestDelete();
        // Gives a dialog time to arrive, as it would come from the event loop and not from
        // requestDelete() itself.
        QTest::qWait(10);
        QCOMPARE(dialogs.size(), 0);
    }
}

// The clipboard needs a GUI application, which this macro creates and the guiless one does not.
QTEST_MAIN(TestCardViewController)
#include "test_card_view_controller.moc"
