/*
 * Stores a project of four cards in a temporary database for every test, opens the folder screen's
 * controller on it, carries out an action and compares the outcome. Two short notations carry most
 * checks: storedTree reads the project afresh from the repository and so shows what was really
 * written, while shownRows lists the rows of the controller's model. The project begins with
 * members but no folders; openArranged stores a tree of three folders before opening, and open
 * takes the project as it stands. Rows are addressed by their index in one flat list of folders,
 * cards and hints.
 */
#include "project_ui_fixture.h"
#include "ui/projects/add_to_project_controller.h"
#include "ui/projects/cards_of_project_controller.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

// A project's folder screen over a real database: dragging rows, folders,
// moving and removing cards, and what is saved and when a backup is asked.
class TestCardsOfProjectController : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstOpeningShowsOneNewAddedFolderAndWritesNothing();
    void droppingARow_data();
    void droppingARow();
    void folderWithCardsIsNotRemoved();
    void emptyFolderIsRemovedOnceConfirmed();
    void cardDeletedElsewhereLeavesItsFolderOnly();
    void movingACardPutsItFirstInTheChosenFolder();
    void removingACardAsksThenLeavesTheProject();
    void folderFormsRefuseBlankTitles_data();
    void folderFormsRefuseBlankTitles();
    void collapsedFolderStaysCollapsed();
    void copyAsMarkdownFillsTheClipboard();
    void cardsAddedThroughTheDialogShowInTheOpenPage();

private:
    // Opens the project: folders One [a, b, c], Two [d], Three [].
    std::unique_ptr<CardsOfProjectController> openArranged();
    // Opens the stored project without changing it, which is also how a test looks at what an
    // earlier controller left behind.
    std::unique_ptr<CardsOfProjectController> open();
    // "One:a,b,c|Two:d|Three:" from the stored project.
    QString storedTree() const;
    // The rows as shown: "One(3)", "a", ..., "-" for an empty folder's hint.
    QStringList shownRows(const CardsOfProjectController &controller) const;

    // Controllers keep a pointer to the fixture's repository, so they must be gone before cleanup;
    // in these tests they are locals, destroyed when the test function returns.
    std::unique_ptr<ProjectUiFixture> m_fixture;
    // The project as it was created. Its tree is not kept up to date here, so the helpers read the
    // project again by its id.
    Project m_project;
    // Keyed by title, so that tests can name a card "b" and look up its id.
    QHash<QString, KeloCard> m_cards;
};

void TestCardsOfProjectController::init()
{
    m_fixture = std::make_unique<ProjectUiFixture>();
    QList<KeloCard> members;
    for (const char *title : {"a", "b", "c", "d"}) {
        const KeloCard card = m_fixture->save(QString::fromLatin1(title), title + QString(" text"));
        m_cards.insert(card.title(), card);
        members << card;
    }
    m_project = m_fixture->create(QStringLiteral("Book"), members);
    // The list of all cards follows the database on the event loop.
    QTRY_COMPARE(m_fixture->home.cards()->count(), 4);
}

void TestCardsOfProjectController::cleanup()
{
    m_cards.clear();
    // Destroying the fixture also takes its home controller out of GlobalState, which would
    // otherwise keep a pointer to a deleted object.
    m_fixture.reset();
}

std::unique_ptr<CardsOfProjectController> TestCardsOfProjectController::open()
{
    auto controller =
        std::make_unique<CardsOfProjectController>(m_project.id, &m_fixture->projects);
    // Attached before onInit so that the first filling of the model is checked too. A broken model
    // signal or index fails the running test. The controller is its parent and deletes it.
    new QAbstractItemModelTester(controller->rows(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 controller.get());
    controller->onInit();
    return controller;
}

std::unique_ptr<CardsOfProjectController> TestCardsOfProjectController::openArranged()
{
    Project project = m_fixture->projects.retrieveProjectById(m_project.id);
    const auto folder = [this](const QString &title, const QStringList &cards) {
        TreeNode node = TreeNode::folder(title, QString());
        for (const QString &card : cards) {
            node.children.append(TreeNode::card(m_cards.value(card).id()));
        }
        return node;
    };
    // A folder with several cards, one with a single card and an empty one, so that reordering,
    // emptying and filling a folder can all be tried. The memberships were already stored by init.
    project.tree = {folder("One", {"a", "b", "c"}), folder("Two", {"d"}), folder("Three", {})};
    m_fixture->projects.createOrUpdateProject(project);
    return open();
}

QString TestCardsOfProjectController::storedTree() const
{
    QHash<QString, QString> titles;
    for (const KeloCard &card : m_cards) {
        titles.insert(card.id(), card.title());
    }
    QStringList folders;
    for (const TreeNode &folder : m_fixture->projects.retrieveProjectById(m_project.id).tree) {
        QStringList cards;
        for (const TreeNode &card : folder.children) {
            // An id that is not in m_cards gives an empty name, so a stray card shows up as in
            // "One:a,,c" and is not silently left out. A project without folders gives an empty
            // string.
            cards << titles.value(card.id);
        }
        folders << folder.folderName() + ':' + cards.join(',');
    }
    return folders.join('|');
}

QStringList
TestCardsOfProjectController::shownRows(const CardsOfProjectController &controller) const
{
    QStringList rows;
    // The cast is needed because rows() is not const; the model is only read here.
    for (const FolderRow &row : const_cast<CardsOfProjectController &>(controller).rows()->rows()) {
        // The number is the folder's own card count and not the number of rows below it, so a
        // collapsed folder still reads "One(3)".
        rows << (row.kind == FolderRow::Kind::folder
                     ? row.title + '(' + QString::number(row.cardCount) + ')'
                 : row.kind == FolderRow::Kind::card ? row.title
                                                     : QStringLiteral("-"));
    }
    return rows;
}

void TestCardsOfProjectController::firstOpeningShowsOneNewAddedFolderAndWritesNothing()
{
    const auto controller = open();

    QCOMPARE(controller->projectName(), QStringLiteral("Book"));
    QCOMPARE(controller->cardCount(), 4);
    QCOMPARE(shownRows(*controller).first(), QStringLiteral("New added(4)"));
    // One folder header and the four member cards.
    QCOMPARE(shownRows(*controller).size(), 5);
    // The folder exists only on the screen: the stored tree is still empty, and merely opening the
    // project does not count as a change.
    QCOMPARE(storedTree(), QString());
    QVERIFY(!controller->modified());
}

void TestCardsOfProjectController::droppingARow_data()
{
    // Rows: 0 One, 1 a, 2 b, 3 c, 4 Two, 5 d, 6 Three, 7 its hint.
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("tree");

    const QString unchanged = QStringLiteral("One:a,b,c|Two:d|Three:");
    // Within a folder the dragged card ends up at the target's old position: a dropped on c gives
    // b,c,a, and in the next row c dropped on a gives c,a,b.
    QTest::newRow("card down onto a card of its folder takes its place")
        << 1 << 3 << "One:b,c,a|Two:d|Three:";
    QTest::newRow("card up onto the first card") << 3 << 1 << "One:c,a,b|Two:d|Three:";
    // In another folder the card is inserted before the target, whichever way it was dragged: b
    // dropped on d gives "Two:b,d".
    QTest::newRow("card onto a card of another folder goes before it")
        << 2 << 5 << "One:a,c|Two:b,d|Three:";
    // A header stands for the top of its folder. The folder left behind stays in the tree although
    // it is now empty.
    QTest::newRow("last card onto another folder's header goes first")
        << 5 << 0 << "One:d,a,b,c|Two:|Three:";
    QTest::newRow("card onto an empty folder's hint") << 1 << 7 << "One:b,c|Two:d|Three:a";
    QTest::newRow("card onto its own folder's header goes first")
        << 2 << 0 << "One:b,a,c|Two:d|Three:";
    QTest::newRow("first folder onto the last") << 0 << 6 << "Two:d|Three:|One:a,b,c";
    // Row 2 is card b, which here stands for its folder One, so Three lands in front of One.
    QTest::newRow("last folder onto a card of the first") << 6 << 2 << "Three:|One:a,b,c|Two:d";
    // From here on an empty tree means that nothing may change. In this row a is already first in
    // One, so the drop must not count as a modification either.
    QTest::newRow("first card onto its own header: nothing") << 1 << 0 << QString();
    QTest::newRow("onto itself: nothing") << 2 << 2 << QString();
    // The rows run from 0 to 7, so -1 and 8 are the nearest indexes outside them.
    QTest::newRow("outside every row: nothing") << 2 << -1 << QString();
    QTest::newRow("past the last row: nothing") << 2 << 8 << QString();
    QTest::newRow("folder onto its own card: nothing") << 0 << 3 << QString();
    QTest::newRow("the hint is not dragged") << 7 << 1 << QString();
}

void TestCardsOfProjectController::droppingARow()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QString, tree);
    const auto controller = openArranged();
    const bool changes = !tree.isEmpty();
    // Taken from the database before the drop, so that a refused drop is compared with what was
    // really stored.
    const QString before = storedTree();

    controller->dropRow(source, target);

    QCOMPARE(storedTree(), changes ? tree : before);
    QCOMPARE(controller->modified(), changes);
}

void TestCardsOfProjectController::folderWithCardsIsNotRemoved()
{
    const auto controller = openArranged();
    QSignalSpy dialogs(&ShellServices::instance(), &ShellServices::dialogRequested);

    // Row 4 is the header of Two, which still holds d. The refusal is a message, with no question
    // asked first.
    controller->requestRemoveFolder(controller->rows()->at(4)->folderId);

    QCOMPARE(m_fixture->shown(), QStringList{"error:The folder is not empty"});
    QCOMPARE(dialogs.size(), 0);
    QCOMPARE(storedTree(), QStringLiteral("One:a,b,c|Two:d|Three:"));
}

void TestCardsOfProjectController::emptyFolderIsRemovedOnceConfirmed()
{
    const auto controller = openArranged();
    QSignalSpy dialogs(&ShellServices::instance(), &ShellServices::dialogRequested);

    controller->requestRemoveFolder(controller->rows()->at(6)->folderId);
    // wait() counts only signals emitted after it starts, so the dialog has to be requested from
    // the event loop and not inside the call above.
    QVERIFY(dialogs.wait(1000));
    QCOMPARE(dialogs.first().at(1).toString(), QStringLiteral("Remove folder"));
    QCOMPARE(dialogs.first().at(2).toString(), QStringLiteral("Three"));
    // The first argument of the signal identifies the dialog to accept. The tree is compared
    // straight afterwards, so the removal has to be finished when acceptDialog returns.
    ShellServices::instance().acceptDialog(dialogs.first().at(0).toInt());

    QCOMPARE(storedTree(), QStringLiteral("One:a,b,c|Two:d"));
}

void TestCardsOfProjectController::cardDeletedElsewhereLeavesItsFolderOnly()
{
    const auto controller = openArranged();

    // Two separate deletions, the card and its memberships, both made past the controller. It has
    // to notice them by itself, hence the retrying comparison below.
    m_fixture->cards.deleteKeloCardById(m_cards.value("b").id());
    m_fixture->projects.deleteKeloCardFromProjects(m_cards.value("b").id());

    QTRY_COMPARE(shownRows(*controller),
                 (QStringList{"One(2)", "a", "c", "Two(1)", "d", "Three(0)", "-"}));
    QCOMPARE(controller->cardCount(), 3);
}

void TestCardsOfProjectController::movingACardPutsItFirstInTheChosenFolder()
{
    const auto controller = openArranged();
    // A copy, because the move changes the model's rows and a pointer into them might no longer be
    // valid.
    const FolderRow b = *controller->rows()->at(2);
    const QString two = controller->rows()->at(4)->folderId;

    controller->prepareMove(b.folderId);
    ChoiceListModel *choices = controller->moveChoices();
    QCOMPARE(choices->count(), 3);
    // Choice 0 is One, the folder b is already in, so it is offered but cannot be chosen.
    QCOMPARE(choices->index(0).data(ChoiceListModel::EnabledRole).toBool(), false);
    QCOMPARE(choices->index(1).data(ChoiceListModel::EnabledRole).toBool(), true);
    controller->moveCardToFolder(b.cardId, b.folderId, two);

    QCOMPARE(storedTree(), QStringLiteral("One:a,c|Two:b,d|Three:"));
    QCOMPARE(m_fixture->shown(), QStringList{"info:Move successfully"});
}

void TestCardsOfProjectController::removingACardAsksThenLeavesTheProject()
{
    const auto controller = openArranged();
    QSignalSpy dialogs(&ShellServices::instance(), &ShellServices::dialogRequested);

    controller->requestRemoveCard(m_cards.value("d").id());
    QVERIFY(dialogs.wait(1000));
    QCOMPARE(dialogs.first().at(2).toString(), QStringLiteral("d"));
    ShellServices::instance().acceptDialog(dialogs.first().at(0).toInt());

    QCOMPARE(storedTree(), QStringLiteral("One:a,b,c|Two:|Three:"));
    QCOMPARE(controller->cardCount(), 3);
    // Leaving the tree is not enough: members that are in no folder are shown under "New added",
    // so a remaining membership would bring the card back there.
    QVERIFY(!m_fixture->projects.listProjectIdsOfKeloCard(m_cards.value("d").id())
                 .contains(m_project.id));
}

void TestCardsOfProjectController::folderFormsRefuseBlankTitles_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("tree");

    // The new folder goes before the others, and title and description both lose their outer
    // spaces: " Four " is stored as "Four" and " why " as "why".
    QTest::newRow("new folder first, trimmed") << false << " Four "
                                               << " why "
                                               << "Four:|One:a,b,c|Two:d|Three:";
    QTest::newRow("new folder with a blank title: nothing") << false << "  "
                                                            << "x" << QString();
    QTest::newRow("edited title, trimmed") << true << " Uno "
                                           << ""
                                           << "Uno:a,b,c|Two:d|Three:";
    QTest::newRow("edited to a blank title: nothing") << true << ""
                                                      << "" << QString();
}

void TestCardsOfProjectController::folderFormsRefuseBlankTitles()
{
    QFETCH(bool, edit);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, tree);
    const auto controller = openArranged();
    const QString before = storedTree();

    bool done = false;
    if (edit) {
        const QString one = controller->rows()->at(0)->folderId;
        // Fills the form with the folder's present title, so it has to come before the test sets
        // its own; afterwards it would overwrite it.
        controller->startEditFolder(one);
        QCOMPARE(controller->property("editTitle").toString(), QStringLiteral("One"));
        controller->setProperty("editTitle", title);
        done = controller->editFolder(one);
    } else {
        controller->setProperty("newFolderTitle", title);
        controller->setProperty("newFolderDescription", description);
        done = controller->addNewFolder();
    }

    // The returned value tells whether the form was accepted, and it has to agree with what was
    // stored.
    QCOMPARE(done, !tree.isEmpty());
    QCOMPARE(storedTree(), tree.isEmpty() ? before : tree);
    // storedTree leaves out descriptions, so the trimmed one is checked separately on the new
    // first folder.
    if (!edit && done) {
        QCOMPARE(m_fixture->projects.retrieveProjectById(m_project.id).tree.first().description(),
                 QStringLiteral("why"));
    }
}

void TestCardsOfProjectController::collapsedFolderStaysCollapsed()
{
    auto controller = openArranged();
    controller->setFolderExpansion(controller->rows()->at(0)->folderId, false);
    // Two(1) follows directly on One(3): the three card rows are gone, but the count stays.
    QCOMPARE(shownRows(*controller).mid(0, 2), (QStringList{"One(3)", "Two(1)"}));
    // The controller is destroyed so that the collapsed state cannot come from its memory. It is
    // reopened with open, because openArranged would store the tree anew.
    controller.reset();

    const auto reopened = open();

    QCOMPARE(shownRows(*reopened), (QStringList{"One(3)", "Two(1)", "d", "Three(0)", "-"}));
}

void TestCardsOfProjectController::copyAsMarkdownFillsTheClipboard()
{
    const auto controller = openArranged();

    controller->copyAsMarkdown();

    // The project is a first-level heading, folders are second-level and cards third-level. The
    // empty folder keeps its heading, and the text ends without a line break.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("# Book\n\n## One\n\n### a\n\na text\n\n### b\n\nb text\n\n### c\n\n"
                            "c text\n\n## Two\n\n### d\n\nd text\n\n## Three"));
    QCOMPARE(m_fixture->shown(), QStringList{"info:Copied as Markdown successfully"});
}

void TestCardsOfProjectController::cardsAddedThroughTheDialogShowInTheOpenPage()
{
    const auto controller = openArranged();
    // The new card is saved but is not yet a member of the project; the wait lets the shared list
    // of all cards catch up first.
    const KeloCard e = m_fixture->save(QStringLiteral("e"));
    QTRY_COMPARE(m_fixture->home.cards()->count(), 5);
    AddToProjectController dialog(&m_fixture->projects, &m_fixture->config);

    QVERIFY(dialog.prepare({e.id()}));
    dialog.choose(m_project.id);

    // The dialog shares only the repository with the open page, yet the page must show the card at
    // once, without a turn of the event loop. Being in no folder, it appears under "New added" at
    // the top.
    QCOMPARE(shownRows(*controller).mid(0, 3), (QStringList{"New added(1)", "e", "One(3)"}));
    QCOMPARE(controller->cardCount(), 5);
}

// The clipboard needs a GUI application, so the variant without one would not do here.
QTEST_MAIN(TestCardsOfProjectController)
#include "test_cards_of_project_controller.moc"
