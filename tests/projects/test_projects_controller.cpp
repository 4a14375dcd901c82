/*
 * Checks that creating, renaming, pinning and deleting projects, and adding cards to them, leave
 * the right list, stored rows and messages. Each test works on a fixture and a ProjectsController
 * that is given the fixture's repository and config. Data goes in through the controller, the
 * dialog or the repositories, and is read back through names(), the repositories or the fixture's
 * record of messages. No test asks for a reload, so the list must already reflect a write, even
 * one made straight to a repository, when it is read next.
 */
#include "config/pins.h"
#include "project_ui_fixture.h"
#include "ui/projects/add_to_project_controller.h"
#include "ui/projects/projects_controller.h"

#include <QAbstractItemModelTester>
#include <QTest>

// The projects tab and the "Add to project" dialog over a real database.
class TestProjectsController : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void createProject_data();
    void createProject();
    void renameProject_data();
    void renameProject();
    void pinnedProjectsComeFirst();
    void deletingAProjectKeepsItsCards();
    void addToProjectGreysMembershipsOfOneCard();
    void addingCardsUpdatesTheCounts();
    void addToProjectWithoutCardsShowsNothing();

private:
    // Renders the rows in model order as name(count), with a trailing * on pinned ones, so one
    // comparison covers order, counts and pins: a pinned "A" without cards gives "A(0)*".
    QStringList names() const;

    // Declared before the controller, which holds pointers into it: members are destroyed in
    // reverse order, so the controller goes first here too.
    std::unique_ptr<ProjectUiFixture> m_fixture;
    std::unique_ptr<ProjectsController> m_controller;
};

// Qt Test calls this before each test function and again before each data row, so a row starts
// with its own fixture and controller.
void TestProjectsController::init()
{
    m_fixture = std::make_unique<ProjectUiFixture>();
    m_controller = std::make_unique<ProjectsController>(&m_fixture->projects, &m_fixture->config);
    // Checks the model's consistency whenever it changes and reports a breach as a failure of the
    // running test. The controller is its parent and deletes it.
    new QAbstractItemModelTester(m_controller->projects(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 m_controller.get());
}

void TestProjectsController::cleanup()
{
    // The controller goes first because it was given pointers to the fixture's repository and
    // config.
    m_controller.reset();
    m_fixture.reset();
}

QStringList TestProjectsController::names() const
{
    QStringList result;
    for (const ProjectEntry &entry : m_controller->projects()->rows()) {
        result << entry.name + QLatin1Char('(') + QString::number(entry.count) + QLatin1Char(')') +
                      (entry.pinned ? QStringLiteral("*") : QString());
    }
    return result;
}

void TestProjectsController::createProject_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QStringList>("projects");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("fieldAfter");

    QTest::newRow("blanks around the name are dropped")
        << "  Writing " << QStringList{"Writing(0)", "Reading(0)"} << QStringList{} << "";
    // An error leaves the three blanks in the field, whereas a created or an already taken name
    // clears it.
    QTest::newRow("blank name: an error, nothing written")
        << "   " << QStringList{"Reading(0)"} << QStringList{"error:Project name cant be empty"}
        << "   ";
    QTest::newRow("empty name") << "" << QStringList{"Reading(0)"}
                                << QStringList{"error:Project name cant be empty"} << "";
    // The comparison ignores the leading blank, but the message carries the raw " Reading", hence
    // the two spaces after "Project".
    QTest::newRow("a taken name: told with the text as entered, nothing written")
        << " Reading" << QStringList{"Reading(0)"}
        << QStringList{"info:Project  Reading already created"} << "";
    QTest::newRow("letter case makes another name")
        << "reading" << QStringList{"reading(0)", "Reading(0)"} << QStringList{} << "";
}

void TestProjectsController::createProject()
{
    QFETCH(QString, entered);
    QFETCH(QStringList, projects);
    QFETCH(QStringList, messages);
    QFETCH(QString, fieldAfter);
    m_fixture->create(QStringLiteral("Reading"));
    // More than a second apart, the two creation times differ even in whole seconds, so the order
    // never rests on a tie.
    QTest::qWait(1100); // a newer project lists first

    m_controller->setNewProjectName(entered);
    m_controller->createProject();

    QCOMPARE(names(), projects);
    QCOMPARE(m_fixture->shown(), messages);
    QCOMPARE(m_controller->newProjectName(), fieldAfter);
}

void TestProjectsController::renameProject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("projects");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("trimmed") << "  Gamma " << QStringList{"Beta", "Gamma"} << QStringList{};
    QTest::newRow("blank: an error, the name stays")
        << " " << QStringList{"Alpha", "Beta"} << QStringList{"error:Project name cant be empty"};
    QTest::newRow("taken: told, the name stays")
        << "Beta" << QStringList{"Alpha", "Beta"}
        << QStringList{"info:Project Beta already created"};
    // Keeping the name must not count as a clash with itself, so no message is expected.
    QTest::newRow("its own name") << "Alpha" << QStringList{"Alpha", "Beta"} << QStringList{};
}

void TestProjectsController::renameProject()
{
    QFETCH(QString, name);
    QFETCH(QStringList, projects);
    QFETCH(QStringList, messages);
    const Project alpha = m_fixture->create(QStringLiteral("Alpha"));
    m_fixture->create(QStringLiteral("Beta"));

    // Starting a rename fills renameText with the current name. The new name is then passed
    // directly to the update, not through that field.
    m_controller->startRename(alpha.id);
    QCOMPARE(m_controller->renameText(), QStringLiteral("Alpha"));
    m_controller->updateProjectNameById(alpha.id, name);

    // Reads the repository rather than the controller's list, to prove what was stored. The names
    // are sorted because Alpha and Beta are created without a pause, which leaves their order
    // open.
    QStringList stored;
    for (const Project &project : m_fixture->projects.watchListProjectsWithCounts().first()) {
        stored << project.name;
    }
    stored.sort();
    QCOMPARE(stored, projects);
    QCOMPARE(m_fixture->shown(), messages);
}

void TestProjectsController::pinnedProjectsComeFirst()
{
    const Project a = m_fixture->create(QStringLiteral("A"));
    m_fixture->create(QStringLiteral("B"));
    // Makes C clearly the newest. A and B are created back to back, so the checks avoid relying on
    // their order while both are unpinned.
    QTest::qWait(1100);
    const Project c = m_fixture->create(QStringLiteral("C"));
    QCOMPARE(names().first(), QStringLiteral("C(0)"));

    m_controller->togglePin(a.id);
    QCOMPARE(names().first(), QStringLiteral("A(0)*"));
    m_controller->togglePin(c.id);
    // The project pinned last leads, and the config keeps the ids in that same order.
    QCOMPARE(names().mid(0, 2), (QStringList{"C(0)*", "A(0)*"}));
    QCOMPARE(Pins::pinnedProjects(m_fixture->config), (QStringList{c.id, a.id}));

    // Unpinned, C falls back behind A to its place by age, ahead of the older B.
    m_controller->togglePin(c.id);
    QCOMPARE(names(), (QStringList{"A(0)*", "C(0)", "B(0)"}));
}

void TestProjectsController::deletingAProjectKeepsItsCards()
{
    const KeloCard card = m_fixture->save(QStringLiteral("kept"));
    const Project project = m_fixture->create(QStringLiteral("Gone"), {card});
    QCOMPARE(names(), QStringList{"Gone(1)"});

    m_controller->deleteProjectById(project.id);

    QCOMPARE(names(), QStringList{});
    // Asks the card repository, since the project list cannot tell whether the card went with its
    // project.
    QVERIFY(m_fixture->cards.retrieveKeloCardById(card.id()));
}

void TestProjectsController::addToProjectGreysMembershipsOfOneCard()
{
    const KeloCard first = m_fixture->save(QStringLiteral("first"));
    const KeloCard second = m_fixture->save(QStringLiteral("second"));
    const Project holding = m_fixture->create(QStringLiteral("Holding"), {first});
    m_fixture->create(QStringLiteral("Other"));
    AddToProjectController dialog(&m_fixture->projects, &m_fixture->config);
    // Gives each choice as label:on or label:off, sorted because the two projects are created
    // without a pause between them.
    const auto enabled = [&dialog] {
        QStringList result;
        ChoiceListModel *choices = dialog.choices();
        for (int row = 0; row < choices->rowCount(); ++row) {
            const QModelIndex index = choices->index(row);
            result << index.data(ChoiceListModel::LabelRole).toString() + ':' +
                          (index.data(ChoiceListModel::EnabledRole).toBool() ? "on" : "off");
        }
        result.sort();
        return result;
    };

    QVERIFY(dialog.prepare({first.id()}));
    QCOMPARE(enabled(), (QStringList{"Holding:off", "Other:on"}));
    // With two cards a project that holds just one of them can still take the other, so "Holding"
    // is enabled again.
    QVERIFY(dialog.prepare({first.id(), second.id()}));
    QCOMPARE(enabled(), (QStringList{"Holding:on", "Other:on"}));

    dialog.choose(holding.id);

    QCOMPARE(m_fixture->projects.listKeloCardsByProjectId(holding.id, {first, second}).size(), 2);
    QCOMPARE(m_fixture->shown(), QStringList{"info:Add successfully"});
}

void TestProjectsController::addingCardsUpdatesTheCounts()
{
    const KeloCard card = m_fixture->save(QStringLiteral("card"));
    const Project project = m_fixture->create(QStringLiteral("P"));
    AddToProjectController dialog(&m_fixture->projects, &m_fixture->config);

    QVERIFY(dialog.prepare({card.id()}));
    dialog.choose(project.id);
    QCOMPARE(names(), QStringList{"P(1)"});

    // The card and its memberships are removed by separate calls; the count is read after both.
    m_fixture->cards.deleteKeloCardById(card.id());
    m_fixture->projects.deleteKeloCardFromProjects(card.id());
    QCOMPARE(names(), QStringList{"P(0)"});
}

void TestProjectsController::addToProjectWithoutCardsShowsNothing()
{
    m_fixture->create(QStringLiteral("P"));
    AddToProjectController dialog(&m_fixture->projects, &m_fixture->config);

    // Preparing with no cards returns false and offers no choices, even though a project exists.
    QVERIFY(!dialog.prepare({}));
    QCOMPARE(dialog.choices()->count(), 0);
}

QTEST_MAIN(TestProjectsController)
#include "test_projects_controller.moc"
