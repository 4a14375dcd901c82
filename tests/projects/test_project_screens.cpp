/*
 * Drives the project screens in a running main window with synthetic clicks, keys and drags, then
 * checks the outcome in the stored data. The services start once for the whole class, while every
 * test gets a new engine, a new window and a single project with two folders. Tests look items up
 * by object name and wait for the screen to settle before they act on it. The drag tests run in a
 * desktop and a phone form, chosen by an environment variable that must be set before the window
 * is built.
 */
#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "projects/project_repository.h"
#include "shell/quick_test_support.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The real projects tab and folder screen: dialogs typed into, cards dragged
// between folders with the mouse.
class TestProjectScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newProjectDialogCreatesAProject();
    void draggingACard_data();
    void draggingACard();
    void dialogButtonsReadAsWritten_data();
    void dialogButtonsReadAsWritten();

private:
    QQuickItem *item(QQuickItem *root, const char *name) const
    {
        return findItem(root, QString::fromLatin1(name));
    }
    QQuickItem *currentPage() const;
    // The row of the folder screen showing the text, or null.
    QQuickItem *folderRow(const QString &title) const;
    QString storedTree() const;
    // Shows the window again in the phone form.
    void showAsPhone();

    // Holds the data of the services for the whole run and is removed with the test object.
    QTemporaryDir m_dataDir;
    QString m_projectId;
    // Stored titles carry a time suffix, so tests use this map to get back to short names such as
    // "a".
    QHash<QString, QString> m_titles; // card id → title
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Usable only while m_engine lives; it is cleared or replaced whenever the engine is.
    QQuickWindow *m_window = nullptr;
};

// Runs once, so whatever a test stores is still there for the next one; init clears the projects
// for that reason.
void TestProjectScreens::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    qputenv("VINTREL_OS", "linux");
    startServicesIn(m_dataDir.path());
}

// Data is written before the window is made, so the screens find it on their first load. The
// project starts as "One:a,b|Two:c", the state the drag rows build on.
void TestProjectScreens::init()
{
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    auto &projects = *ServiceRegistry::instance().find<ProjectRepository>();
    for (const Project &project : projects.watchListProjectsWithCounts().first()) {
        projects.deleteProject(project.id);
    }
    Project project = Project::fromName(QStringLiteral("Book"));
    const auto folder = [&](const QString &title, const QStringList &titles) {
        TreeNode node = TreeNode::folder(title, QString());
        for (const QString &cardTitle : titles) {
            KeloCard card;
            // Cards of earlier tests are not deleted here; the milliseconds tell this title apart
            // from theirs.
            card.setTitle(cardTitle + QString::number(QDateTime::currentMSecsSinceEpoch()));
            card.setContent(QStringLiteral("text of ") + cardTitle);
            cards.createOrUpdateKeloCard(card);
            m_titles.insert(card.id(), cardTitle);
            node.children.append(TreeNode::card(card.id()));
            // The tree and the memberships are stored separately, so a card placed in a folder
            // needs its membership row as well.
            projects.batchCreateOrUpdateKeloCardProjectRow({{card.id(), project.id, std::nullopt}});
        }
        return node;
    };
    project.tree = {folder("One", {"a", "b"}), folder("Two", {"c"})};
    projects.createOrUpdateProject(project);
    m_projectId = project.id;

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = showMainWindow(*m_engine, QSize(1280, 800));
    QVERIFY(m_window);
}

// The router is reset while the window still exists, then the engine goes, and the pointer is
// cleared last. Setting the variable back keeps a phone test from turning the next test into one.
void TestProjectScreens::cleanup()
{
    Router::instance().reset();
    m_engine.reset();
    m_window = nullptr;
    qputenv("VINTREL_OS", "linux");
}

// Needs a window that contains the page stack. The result can be null, which is why callers test
// it inside their waits.
QQuickItem *TestProjectScreens::currentPage() const
{
    return m_window->findChild<QObject *>(QStringLiteral("pageStack"))
        ->property("currentItem")
        .value<QQuickItem *>();
}

QQuickItem *TestProjectScreens::folderRow(const QString &title) const
{
    QQuickItem *list = item(currentPage(), "folderList");
    // Rows are children of the list's content item, and only rows the list has created so far can
    // be found.
    const QList<QQuickItem *> rows =
        list->property("contentItem").value<QQuickItem *>()->childItems();
    for (QQuickItem *row : rows) {
        const QVariant shown = row->property("title");
        // Helper items without a title are skipped. A card row is matched through its cardId, so
        // the suffixed title becomes "a"; a header such as "One" has no id in the map and falls
        // back to the title it shows.
        if (shown.isValid() &&
            m_titles.value(row->property("cardId").toString(), shown.toString()) == title) {
            return row;
        }
    }
    return nullptr;
}

// Reads the database, not the screen, so a drop that only moved rows on screen would not pass.
// Folders are joined as "One:a,b|Two:c".
QString TestProjectScreens::storedTree() const
{
    auto &projects = *ServiceRegistry::instance().find<ProjectRepository>();
    QStringList folders;
    for (const TreeNode &folder : projects.retrieveProjectById(m_projectId).tree) {
        QStringList cards;
        for (const TreeNode &card : folder.children) {
            cards << m_titles.value(card.id);
        }
        folders << folder.title() + ':' + cards.join(',');
    }
    return folders.join('|');
}

void TestProjectScreens::newProjectDialogCreatesAProject()
{
    clickItem(m_window, item(m_window->contentItem(), "tab3"));
    QQuickItem *list = item(m_window->contentItem(), "projectList");
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->property("count").toInt(), 1);

    clickItem(m_window, item(m_window->contentItem(), "newProjectButton"));
    QQuickItem *dialogField = nullptr;
    // The field is looked up again on each attempt, as the dialog may not exist yet. Waiting for
    // focus matters because key events go to whichever item has it.
    QTRY_VERIFY((dialogField = item(m_window->contentItem(), "dialogField")) &&
                dialogField->hasActiveFocus());
    // The surrounding spaces must be gone from the stored name, which is checked as "Notes" below.
    typeText(m_window, QStringLiteral(" Notes "));
    QTest::keyClick(m_window, Qt::Key_Return);

    QTRY_COMPARE(list->property("count").toInt(), 2);
    auto &projects = *ServiceRegistry::instance().find<ProjectRepository>();
    QStringList names;
    for (const Project &project : projects.watchListProjectsWithCounts().first()) {
        names << project.name;
    }
    QVERIFY(names.contains(QStringLiteral("Notes")));
}

// On a desktop a card is dragged by its handle; in the phone form a long
// press on the card starts the drag.
void TestProjectScreens::draggingACard_data()
{
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QString>("tree");

    for (const bool phone : {false, true}) {
        // Returns the row itself so that the caller can stream the remaining columns; phone is
        // already filled in as the first one.
        const auto row = [phone](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", phone ? "phone" : "desktop", name) << phone;
        };
        // Dropped on a card of another folder, the dragged card takes that card's place and c
        // moves down.
        row("onto a card of the other folder") << "a"
                                               << "c"
                                               << "One:b|Two:a,c";
        // A drop on a header puts the card first in that folder, and the emptied folder Two
        // remains.
        row("onto the other folder's header") << "c"
                                              << "One"
                                              << "One:c,a,b|Two:";
        row("within its folder") << "a"
                                 << "b"
                                 << "One:b,a|Two:c";
        row("outside every folder: nothing") << "a"
                                             << ""
                                             << "One:a,b|Two:c";
    }
}

void TestProjectScreens::draggingACard()
{
    QFETCH(bool, phone);
    QFETCH(QString, card);
    QFETCH(QString, onto);
    QFETCH(QString, tree);
    if (phone) {
        showAsPhone();
    }
    Router::instance().toCardsOfProjectScreen(m_projectId);
    QTRY_VERIFY(currentPage() &&
                currentPage()->property("routeName") == RouteNames::cardsOfProject);
    QTRY_VERIFY(folderRow(card) && (onto.isEmpty() || folderRow(onto)));
    // During a page transition the rows still move, and positions taken then would be wrong by the
    // time of the press.
    QTRY_VERIFY(
        !m_window->findChild<QObject *>(QStringLiteral("pageStack"))->property("busy").toBool());

    QQuickItem *grip = phone ? folderRow(card) : item(folderRow(card), "cardHandle");
    QVERIFY(grip && grip->isVisible());
    const QPoint start =
        grip->mapToScene(QPointF(phone ? grip->width() / 3 : grip->width() / 2,
                                 grip->height() / 2))
            .toPoint();
    QQuickItem *target = onto.isEmpty() ? nullptr : folderRow(onto);
    const QPoint end =
        target
            ? target->mapToScene(QPointF(target->width() / 3, target->height() / 2 + 4)).toPoint()
            : QPoint(start.x(), 20); // over the top bar
    QTest::mousePress(m_window, Qt::LeftButton, {}, start);
    if (phone) {
        // Moving earlier would end the press before it counts as long, and no drag would start.
        QTest::qWait(600); // longer than a long press
    }
    constexpr int steps = 12;
    for (int step = 1; step <= steps; ++step) {
        // Moves in small steps, as a hand would. Over 60 pixels the pointer advances 5 at a time,
        // and the twelfth step lands exactly on the end point.
        QTest::mouseMove(m_window, start + (end - start) * step / steps);
        QTest::qWait(10);
    }
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, end);

    // Retried, because the new tree may be saved only after the release has been handled.
    QTRY_COMPARE(storedTree(), tree);
}

void TestProjectScreens::dialogButtonsReadAsWritten_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("new project") << "newProjectDialog";
    QTest::newRow("rename project") << "renameProjectDialog";
    QTest::newRow("add folder") << "addFolderDialog";
    QTest::newRow("edit folder") << "editFolderDialog";
}

// The projects tab and a project's folder screen, made by being shown: their
// dialogs' buttons show their text as written.
void TestProjectScreens::dialogButtonsReadAsWritten()
{
    QFETCH(QString, dialog);
    clickItem(m_window, item(m_window->contentItem(), "tab3"));
    QTRY_VERIFY(item(m_window->contentItem(), "projectList"));
    // Both screens are opened for every row, so that the dialogs of either one exist when looked
    // up.
    Router::instance().toCardsOfProjectScreen(m_projectId);
    QTRY_VERIFY(currentPage() &&
                currentPage()->property("routeName") == RouteNames::cardsOfProject);

    auto *found = m_window->findChild<QObject *>(dialog);
    QVERIFY(found);
    for (const char *button : {"dialogOk", "dialogCancel"}) {
        // The button name is the failure message, since one row checks two buttons.
        QVERIFY2(showsTextAsWritten(found, QString::fromLatin1(button)), button);
    }
}

// The form is fixed when the window is built, so the engine is thrown away and made again. Item
// pointers taken before this call are invalid afterwards; the stored project is untouched.
void TestProjectScreens::showAsPhone()
{
    m_engine.reset();
    qputenv("VINTREL_OS", "android");
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = showMainWindow(*m_engine, QSize(400, 800));
    QVERIFY(m_window);
}

VINTREL_QUICK_TEST_MAIN(TestProjectScreens)
#include "test_project_screens.moc"
