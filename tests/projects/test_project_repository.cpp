/*
 * Runs project storage, card membership and card deletion against a temporary database, and the
 * ordering of pinned projects on plain lists. Each database test builds its own fixture, so no
 * rows pass from one test to the next. Tests write through a repository and then check the result
 * by a separate read or by counting table rows. Storing a project and storing the memberships that
 * tie cards to it are two steps, and a test needs both before cards show up in a project. Data
 * functions feed one test body with many rows, in one case passing the operation itself as a
 * function.
 */
#include "cards/card_fixture.h"
#include "projects/card_deletion.h"
#include "projects/project_listing.h"
#include "projects/project_repository.h"
#include "storage/database_error.h"
#include "storage/sqlite_statement.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace {

// Cards and projects in one temporary database.
struct ProjectFixture : CardFixture {
    // The base class is constructed before this member, so db already exists here, and it outlives
    // the repository on destruction.
    ProjectRepository projects{db.get()};

    // Returns the object that was saved, because its id comes from fromName and is the only handle
    // a test has on the stored row.
    Project create(const QString &name)
    {
        const Project project = Project::fromName(name);
        projects.createOrUpdateProject(project);
        return project;
    }

    // Writes the memberships in one batch and passes repeated cards on unfiltered;
    // sameCardTwiceIsOneMembership depends on that. Only the project's id is read, so a project
    // made by named() will do.
    void add(const Project &project, const QList<KeloCard> &cards)
    {
        QList<KeloCardProject> memberships;
        for (const KeloCard &card : cards) {
            memberships.append({card.id(), project.id, std::nullopt});
        }
        projects.batchCreateOrUpdateKeloCardProjectRow(memberships);
    }

    // The order of the result is that of the full card listing handed in, not the order in which
    // cards joined the project.
    QStringList titlesIn(const Project &project)
    {
        return titles(
            projects.listKeloCardsByProjectId(project.id, cards.watchListAllKeloCards().first()));
    }

    int rows(const QString &table)
    {
        int count = 0;
        // A table name can't be a bound parameter in SQL, so it is joined into the text; pass only
        // literal names.
        db->query(QStringLiteral("SELECT count(*) FROM ") + table, {},
                  [&](const SqliteStatement &s) { count = int(s.integer(0)); });
        return count;
    }
};

using Operation = std::function<void(ProjectFixture &, const Project &, const KeloCard &)>;

// Replaces the generated id with a known one, so that expected lists can be written as literals.
// Nothing is stored.
Project named(const QString &id)
{
    Project project = Project::fromName(id);
    project.id = id;
    return project;
}

QStringList ids(const QList<Project> &projects)
{
    QStringList result;
    for (const Project &project : projects) {
        result << project.id;
    }
    return result;
}

} // namespace

// QTest::addColumn and QFETCH carry values in a QVariant, which needs the type declared to the
// meta-type system, and the macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)

// Projects and memberships in the database, and deleting cards out of them.
class TestProjectRepository : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void duplicatedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ownName"); // the existing project compared, or none
        QTest::addColumn<bool>("duplicated");
        QTest::newRow("a project with itself") << "Reading"
                                               << "Reading" << false;
        QTest::newRow("a new project with a taken name") << "Reading"
                                                         << "" << true;
        QTest::newRow("names differing in letter case") << "reading"
                                                        << "" << false;
        QTest::newRow("a free name") << "Other"
                                     << "" << false;
        QTest::newRow("a project renamed to another's name") << "Work"
                                                             << "Reading" << true;
    }

    // The check compares names but leaves out the project's own row, which it can tell only by id.
    // For "Work" with ownName "Reading", the stored Reading project keeps its id and takes the
    // name Work; the row already called Work has another id, so the answer is true. With "Reading"
    // for both, the sole match is the project itself and the answer is false.
    void duplicatedName()
    {
        QFETCH(QString, name);
        QFETCH(QString, ownName);
        QFETCH(bool, duplicated);
        ProjectFixture f;
        QHash<QString, Project> existing;
        for (const QString &taken : {QStringLiteral("Reading"), QStringLiteral("Work")}) {
            existing.insert(taken, f.create(taken));
        }
        // An empty ownName stands for a project not yet saved: its fresh id matches no row, so a
        // taken name counts as a duplicate.
        Project project = ownName.isEmpty() ? Project::fromName(name) : existing.value(ownName);
        project.name = name;
        QCOMPARE(f.projects.hasDuplicatedProjectName(project), duplicated);
    }

    void renameToATakenNameFailsAndKeepsTheName()
    {
        ProjectFixture f;
        f.create(QStringLiteral("Reading"));
        const Project work = f.create(QStringLiteral("Work"));
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, f.projects.updateProjectNameById(work.id, QStringLiteral("Reading")));
        // Reading the name again shows that the refused update left the row as it was.
        QCOMPARE(f.projects.retrieveProjectById(work.id).name, QStringLiteral("Work"));
    }

    void savedProjectReadsBack()
    {
        ProjectFixture f;
        Project project = Project::fromName(QStringLiteral("Book"));
        // A creation time in the past shows that saving stores the given value instead of the
        // current time.
        project.createdAt = QDateTime::currentDateTime().addDays(-2);
        project.syncTreeWithCards({QStringLiteral("c1"), QStringLiteral("c2")});
        project.addNewFolder(QStringLiteral("Later"), QStringLiteral("d"));
        // One second of slack keeps the updatedAt check valid even if storage drops the
        // milliseconds; createdAt is compared in whole seconds for the same reason.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        f.projects.createOrUpdateProject(project);

        const Project read = f.projects.retrieveProjectById(project.id);
        QCOMPARE(read.name, project.name);
        QCOMPARE(read.tree, project.tree);
        QCOMPARE(read.createdAt.toSecsSinceEpoch(), project.createdAt.toSecsSinceEpoch());
        QVERIFY(read.updatedAt >= before);
        QVERIFY_THROWS_EXCEPTION(NotFoundError, f.projects.retrieveProjectById("missing"));
    }

    void changeCounter_data()
    {
        QTest::addColumn<Operation>("operation");
        // Used twice: as the growth of the counter and as the number of signals, so an operation
        // that counts once must also signal once.
        QTest::addColumn<int>("changes");
        QTest::newRow("save") << Operation([](ProjectFixture &f, const Project &p,
                                              const KeloCard &) {
            f.projects.createOrUpdateProject(p);
        }) << 1;
        QTest::newRow("rename") << Operation([](ProjectFixture &f, const Project &p,
                                                const KeloCard &) {
            f.projects.updateProjectNameById(p.id, QStringLiteral("New"));
        }) << 1;
        QTest::newRow("delete") << Operation([](ProjectFixture &f, const Project &p,
                                                const KeloCard &) {
            f.projects.deleteProject(p.id);
        }) << 1;
        // The test body has already added this card, so this row repeats an existing membership
        // and still expects one change.
        QTest::newRow("add cards") << Operation([](ProjectFixture &f, const Project &p,
                                                   const KeloCard &c) { f.add(p, {c}); })
                                   << 1;
        QTest::newRow("remove a card")
            << Operation([](ProjectFixture &f, const Project &p, const KeloCard &c) {
                   f.projects.deleteKeloCardOfProject(p.id, c.id());
               })
            << 1;
        QTest::newRow("remove a card from every project")
            << Operation([](ProjectFixture &f, const Project &, const KeloCard &c) {
                   f.projects.deleteKeloCardFromProjects(c.id());
               })
            << 1;
        // Reads must leave the counter alone, otherwise a listener that reads on every change
        // would trigger itself again.
        QTest::newRow("reads") << Operation([](ProjectFixture &f, const Project &p,
                                               const KeloCard &c) {
            f.projects.retrieveProjectById(p.id);
            f.projects.hasDuplicatedProjectName(p);
            f.projects.watchListProjectsWithCounts().first();
            f.projects.listProjectIdsOfKeloCard(c.id());
            f.projects.listKeloCardsByProjectId(p.id, {c});
        }) << 0;
    }

    void changeCounter()
    {
        QFETCH(Operation, operation);
        QFETCH(int, changes);
        ProjectFixture f;
        const Project project = f.create(QStringLiteral("P"));
        const KeloCard card = f.save(QStringLiteral("Card"));
        f.add(project, {card});
        // The counter is sampled and the spy attached after the setup writes, so that only the
        // operation under test is measured.
        const int before = f.projects.changeCount();
        QSignalSpy spy(&f.projects, &ProjectRepository::changeCountChanged);
        operation(f, project, card);
        QCOMPARE(f.projects.changeCount() - before, changes);
        QCOMPARE(spy.count(), changes);
    }

    void listingWithCounts()
    {
        ProjectFixture f;
        const QDateTime now = QDateTime::currentDateTime();
        // The rows go in out of order, so the expected p1, p2, p3 can come only from sorting by
        // updatedAt, newest first, and not from insertion order.
        for (int age : {3, 1, 2}) {
            ProjectRowPartial row;
            row.id = QStringLiteral("p%1").arg(age);
            row.name = QStringLiteral("Project %1").arg(age);
            row.updatedAt = now.addDays(-age);
            // Written straight to the table because a project saved through toRow gets the current
            // time as updatedAt, which would wipe out the chosen ages.
            f.db->createOrUpdateProjectRow(row);
        }
        const QList<Project> none = f.projects.watchListProjectsWithCounts().first();
        QCOMPARE(ids(none), (QStringList{"p1", "p2", "p3"}));
        for (const Project &project : none) {
            QCOMPARE(project.count, 0);
        }
        f.add(named(QStringLiteral("p2")),
              {f.save(QStringLiteral("A")), f.save(QStringLiteral("B"))});
        QList<int> counts;
        for (const Project &project : f.projects.watchListProjectsWithCounts().first()) {
            counts << project.count;
        }
        // The 2 stands in the middle: p2 got both cards and kept its place, so adding cards does
        // not count as an update of the project for the sort order. Projects without cards report
        // 0 and are not left out.
        QCOMPARE(counts, (QList<int>{0, 2, 0}));
    }

    void listingFollowsProjectWrites()
    {
        ProjectFixture f;
        // Declared before the subscription, so the list the callback writes to outlives it.
        QList<QStringList> emitted;
        const Subscription subscription =
            f.projects.watchListProjectsWithCounts().listen([&](const QList<Project> &projects) {
                QStringList names;
                for (const Project &project : projects) {
                    names << project.name;
                }
                emitted << names;
            });
        const Project project = f.create(QStringLiteral("A"));
        // Flushing after each write gives each its own emission. The expected list starts with an
        // empty entry, since listening delivers the current state first.
        f.db->flushAnnouncements();
        f.projects.updateProjectNameById(project.id, QStringLiteral("B"));
        f.db->flushAnnouncements();
        QCOMPARE(emitted, (QList<QStringList>{{}, {"A"}, {"B"}}));
    }

    void sameCardTwiceIsOneMembership()
    {
        ProjectFixture f;
        const Project project = f.create(QStringLiteral("P"));
        const KeloCard card = f.save(QStringLiteral("Card"));
        // Covers both ways to repeat a membership: twice within one batch, and again in a later
        // batch.
        f.add(project, {card, card});
        f.add(project, {card});
        QCOMPARE(f.rows(QStringLiteral("kelo_card_project_rows")), 1);
    }

    void cardsComeInTheOrderOfTheGivenList()
    {
        ProjectFixture f;
        const Project project = f.create(QStringLiteral("P"));
        const KeloCard a = f.save(QStringLiteral("A"));
        const KeloCard b = f.save(QStringLiteral("B"));
        const KeloCard c = f.save(QStringLiteral("C"));
        // The cards join as A, C, B, an order that matches neither expected result, so a listing
        // sorted by membership would fail both checks.
        f.add(project, {a, c});
        f.add(project, {b});
        QCOMPARE(f.titlesIn(project), (QStringList{"C", "B", "A"}));
        QCOMPARE(CardFixture::titles(f.projects.listKeloCardsByProjectId(project.id, {a, b, c})),
                 (QStringList{"A", "B", "C"}));
    }

    void deletingAProjectKeepsItsCards()
    {
        ProjectFixture f;
        const Project gone = f.create(QStringLiteral("Gone"));
        const Project kept = f.create(QStringLiteral("Kept"));
        const KeloCard card = f.save(QStringLiteral("Card"));
        f.add(gone, {card});
        f.add(kept, {card});
        f.projects.deleteProject(gone.id);
        QCOMPARE(f.projects.listProjectIdsOfKeloCard(card.id()), QStringList{kept.id});
        // The shared card links both projects, so this shows that only the deleted project's own
        // memberships and row are gone.
        QCOMPARE(ids(f.projects.watchListProjectsWithCounts().first()), QStringList{kept.id});
        QCOMPARE(f.cards.watchListAllKeloCards().first().size(), 1);
    }

    void deletedCardLeavesEveryProject()
    {
        ProjectFixture f;
        const Project first = f.create(QStringLiteral("First"));
        const Project second = f.create(QStringLiteral("Second"));
        const KeloCard gone = f.save(QStringLiteral("Gone"));
        const KeloCard kept = f.save(QStringLiteral("Kept"));
        f.add(first, {gone, kept});
        f.add(second, {gone});

        CardDeletion::deleteKeloCard(gone, f.cards, f.trash, f.projects);

        QVERIFY(f.projects.listProjectIdsOfKeloCard(gone.id()).isEmpty());
        QCOMPARE(f.titlesIn(first), QStringList{"Kept"});
        // Three memberships existed; the two of the deleted card go and the one of Kept in First
        // stays.
        QCOMPARE(f.rows(QStringLiteral("kelo_card_project_rows")), 1);
        QCOMPARE(f.trash.watchListDeletedKeloCard().first().size(), 1);
    }

    // The project step comes last: when it fails, the trash copy and the
    // card's removal are undone with it.
    void failedDeletionChangesNothing()
    {
        ProjectFixture f;
        const KeloCard card = f.save(QStringLiteral("Card"), {}, {QStringLiteral("t")});
        // Without the membership table the last step of the deletion can't succeed, while the
        // earlier steps still can, which is the case a rollback has to cover.
        f.db->execute(QStringLiteral("DROP TABLE kelo_card_project_rows"));

        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 CardDeletion::deleteKeloCard(card, f.cards, f.trash, f.projects));

        // The tag is checked too, because restoring the card without its tags would be an
        // incomplete rollback.
        QCOMPARE(f.byTitle(QStringLiteral("Card")).tags(), QStringList{"t"});
        QCOMPARE(f.rows(QStringLiteral("kelo_card_trash_rows")), 0);
    }

    void listing_data()
    {
        QTest::addColumn<QStringList>("pinned");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no pins keep the update order")
            << QStringList{} << QStringList{"x", "y", "z"};
        QTest::newRow("pins first, most recently pinned first")
            << QStringList{"z", "y"} << QStringList{"z", "y", "x"};
        QTest::newRow("pins without a project are skipped")
            << QStringList{"gone", "y"} << QStringList{"y", "x", "z"};
        // The first mention decides the place: y, z, y gives y, z, and the unpinned x follows.
        QTest::newRow("a project pinned twice is listed once")
            << QStringList{"y", "z", "y"} << QStringList{"y", "z", "x"};
    }

    void listing()
    {
        QFETCH(QStringList, pinned);
        QFETCH(QStringList, expected);
        // This order stands for the update order, which unpinned projects keep among themselves
        // behind the pinned ones.
        const QList<Project> projects = {named("x"), named("y"), named("z")};
        QCOMPARE(ids(ProjectListing::listProjects(projects, pinned)), expected);
    }
};

// No window is needed, so the test runs on a core application. The moc file is included below
// because a Q_OBJECT class defined in a source file needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TestProjectRepository)
#include "test_project_repository.moc"
