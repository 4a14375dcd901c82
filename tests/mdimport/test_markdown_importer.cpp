/*
 * Imports the folder built by VaultFixture into a database and compares the cards, the report and
 * the project with what the notes should give. init() makes a new folder and a new database before
 * every test row, so a test can first add cards, projects, links or a trigger and then call
 * importVault(). The importer writes through m_db, and m_cards reads the results back from the
 * same database. Tests that expect a refusal or a failure also check that no rows were added.
 */
#include "cards/kelo_card_repository.h"
#include "mdimport/markdown_importer.h"
#include "projects/project_repository.h"
#include "storage/app_paths.h"
#include "storage/my_database.h"
#include "storage/sqlite_statement.h"
#include "storage/table_schema.h"
#include "vault_fixture.h"

#include <QTest>
#include <memory>

using Skipped = MarkdownImportReport::Skipped;
Q_DECLARE_METATYPE(QList<Skipped>)

// A folder of notes imported into a database: the cards, links, tags,
// parents, times and the project it makes; titles taken by existing cards;
// and a failure that leaves the database as it was.
class TestMarkdownImporter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void importsVaultCards_data();
    void importsVaultCards();
    void reportsVault();
    void arrangesProject();
    void existingTitles_data();
    void existingTitles();
    void projectNameTaken();
    void refusesFolder_data();
    void refusesFolder();
    void linksOutOfTheFolder_data();
    void linksOutOfTheFolder();
    void failureChangesNothing();

private:
    KeloCard card(const QString &title) { return m_cards->retrieveKeloCardByTitle(title); }
    MarkdownImportReport importVault();
    qint64 count(const QString &sql);

    QTemporaryDir m_data;
    // The order of these three matters: members are destroyed in reverse, so the repository goes
    // before the database it points to, and the database before the folder that holds its file.
    std::unique_ptr<VaultFixture> m_vault;
    std::unique_ptr<MyDatabase> m_db;
    std::unique_ptr<KeloCardRepository> m_cards;
};

void TestMarkdownImporter::initTestCase()
{
    AppPaths::setDataDirectory(m_data.path());
}

void TestMarkdownImporter::init()
{
    m_vault = std::make_unique<VaultFixture>();
    QVERIFY(m_vault->build());
    // The repository holds a plain pointer to the old database, so it has to go before the next
    // line replaces that database.
    m_cards.reset();
    // The file lies beside the imported folder, not in it, so the import does not come across its
    // own database.
    m_db = std::make_unique<MyDatabase>(m_vault->dir.filePath(QStringLiteral("vintrel.db")));
    m_cards = std::make_unique<KeloCardRepository>(nullptr, m_db.get());
}

MarkdownImportReport TestMarkdownImporter::importVault()
{
    return MarkdownImporter(*m_db).importFolder(m_vault->root);
}

qint64 TestMarkdownImporter::count(const QString &sql)
{
    // Stays -1 when no row arrives, so a count of 0 means that the query really ran.
    qint64 result = -1;
    m_db->query(sql, {}, [&](const SqliteStatement &row) { result = row.integer(0); });
    return result;
}

void TestMarkdownImporter::importsVaultCards_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("parents");
    QTest::addColumn<QDateTime>("createdAt");

    const QDateTime file = VaultFixture::fileTime();
    // The tag from the front matter comes before the one found in the text. createdAt is the time
    // given in the note, while the other notes fall back to the file's time.
    QTest::newRow("front matter title, tags, time; aliases, headings, embeds")
        << "Home"
        << "**Welcome**\nSee [[Ideas]], [[2024-01-01]] and [[Outside]].\n[photo.png]\n#home"
        << QStringList{"start", "home"} << QStringList{} << QDateTime(QDate(2020, 1, 1), QTime(10, 0));
    QTest::newRow("the first of two notes named alike keeps the name")
        << "Ideas" << "* one\n* two #idea/sub" << QStringList{"idea/sub"} << QStringList{}
        << file;
    // The parent key is used up, but "aliases" has no place on a card and therefore stays as the
    // first line of the content.
    QTest::newRow("parent from the front matter; other keys kept as text")
        << "2024-01-01" << "aliases: [New year]\n**Morning**\nWent [[Ideas]]." << QStringList{}
        << QStringList{"Home"} << file;
    // This is Daily/Ideas.md. Titles must differ across the whole import, not just within one
    // folder.
    QTest::newRow("the second gets a suffix")
        << "Ideas (2)" << "Same name, other folder: **dup**" << QStringList{} << QStringList{}
        << file;
    QTest::newRow("nested folder, formula, image")
        << "leaf" << "$$x$$ and **bold** [a b.png]" << QStringList{} << QStringList{} << file;
    // There is no note behind this title: the link in Home makes an empty card with Home as its
    // parent. The invalid time tells the test to skip the time checks, since such a card has no
    // file to take a time from.
    QTest::newRow("a link to a title outside the folder makes a card as the editor does")
        << "Outside" << "" << QStringList{} << QStringList{"Home"} << QDateTime();
}

// Each row imports the whole folder again and looks at one card of it. QTEST compares a value with
// the column of that name in the current row.
void TestMarkdownImporter::importsVaultCards()
{
    QFETCH(QString, title);
    importVault();
    const KeloCard imported = card(title);
    QTEST(imported.content(), "content");
    QTEST(imported.tags(), "tags");
    QTEST(CardSets::titles(imported.from()), "parents");
    QFETCH(QDateTime, createdAt);
    if (createdAt.isValid()) {
        QCOMPARE(*imported.createdAt(), createdAt);
        QCOMPARE(*imported.updatedAt(), VaultFixture::fileTime());
    }
}

void TestMarkdownImporter::reportsVault()
{
    const MarkdownImportReport report = importVault();
    // Counts the notes that became cards. The card made for the link to Outside is not among them,
    // which is why the table below holds 6 rows and not 5.
    QCOMPARE(report.cards, 5);
    QCOMPARE(report.tags, 3); // start, home, idea/sub
    QCOMPARE(report.project, std::optional<QString>(QStringLiteral("Vault")));
    // Compared in order, not as a set: entries that could not be read or followed come first,
    // attachments after them. The paths are relative to the imported folder.
    const QList<Skipped> expected{
        {"Deep/Nested/up", "folder link already followed"},
        {"big.md", "larger than 5 MB"},
        {"latin1.md", "not UTF-8 text"},
        {"long.md", "title longer than 512 characters"},
        {"photo.png", "attachment"},
        {"Deep/Nested/pics/a b.png", "attachment"},
    };
    QCOMPARE(report.skipped, expected);
    QCOMPARE(count("SELECT count(*) FROM kelo_card_rows"), 6); // with Outside
}

void TestMarkdownImporter::arrangesProject()
{
    importVault();
    ProjectRepository projects(m_db.get());
    // first() takes the current value of the watched list. The list serves for the id and the
    // count; the tree is read from the project fetched by that id.
    const QList<Project> listed = projects.watchListProjectsWithCounts().first();
    QCOMPARE(listed.size(), 1);
    const Project project = projects.retrieveProjectById(listed.first().id);
    QCOMPARE(listed.first().count, 5);
    QStringList folders;
    for (const TreeNode &folder : project.tree) {
        QStringList titles;
        for (const TreeNode &node : folder.children) {
            // The nodes below a folder carry card ids, so the titles have to be looked up in the
            // repository.
            titles.append(m_cards->retrieveKeloCardById(node.id)->title());
        }
        folders.append(folder.title() + QStringLiteral(": ") + titles.join(QStringLiteral(", ")));
    }
    // Each folder that directly holds notes becomes one top-level entry named by its path, so
    // "Deep" has none of its own. The five notes are spread as 2, 2 and 1, and Outside is left
    // out. The order within a folder is not by title, as "Ideas, Home" shows.
    QCOMPARE(folders, (QStringList{"Vault: Ideas, Home", "Daily: 2024-01-01, Ideas (2)",
                                   "Deep/Nested: leaf"}));
}

void TestMarkdownImporter::existingTitles_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<bool>("filled");

    // Content or tags make an existing card count as taken. A parent does not: the test gives one
    // to the card in every row, and the last row is filled all the same.
    QTest::newRow("a card with content keeps its title") << "mine" << QStringList{} << false;
    QTest::newRow("a card with tags keeps its title") << "" << QStringList{"t"} << false;
    QTest::newRow("an empty card made by a reference is filled") << "" << QStringList{} << true;
}

void TestMarkdownImporter::existingTitles()
{
    QFETCH(QString, content);
    QFETCH(QStringList, tags);
    QFETCH(bool, filled);
    KeloCard parent(QStringLiteral("parent-id"), QStringLiteral("Parent"), QStringLiteral("p"));
    // Stored before the card below, which names it as its parent.
    m_cards->createOrUpdateKeloCard(parent);
    KeloCard existing(QStringLiteral("existing-id"), QStringLiteral("Ideas"), content);
    existing.setTags(tags);
    existing.setFrom({KeloCard::shallow(parent.id(), parent.title())});
    m_cards->createOrUpdateKeloCard(existing);

    const MarkdownImportReport report = importVault();

    const KeloCard ideas = card(QStringLiteral("Ideas"));
    // The same id shows that a filled card is updated in place, so what already points to it still
    // leads there.
    QCOMPARE(ideas.id(), existing.id());
    QCOMPARE(ideas.content(), filled ? QStringLiteral("* one\n* two #idea/sub") : content);
    // The import must not drop a parent that the card had before, whether it fills the card or
    // leaves it alone.
    QCOMPARE(CardSets::titles(ideas.from()), QStringList{"Parent"});
    // Both notes of that name are refused, or the second gets its suffix.
    QCOMPARE(report.skipped.contains({"Ideas.md", "title exists"}), !filled);
    QCOMPARE(report.skipped.contains({"Daily/Ideas.md", "title exists"}), !filled);
    // When the title is taken, both notes called Ideas are refused, so 5 becomes 3.
    QCOMPARE(report.cards, filled ? 5 : 3);
    QCOMPARE(bool(m_db->retrieveKeloCardRowByTitle(QStringLiteral("Ideas (2)"))), filled);
    // Links by that name lead to the existing card.
    QCOMPARE(CardSets::titles(card(QStringLiteral("Home")).references()),
             (QStringList{"Ideas", "2024-01-01", "Outside"}));
}

void TestMarkdownImporter::projectNameTaken()
{
    ProjectRepository projects(m_db.get());
    projects.createOrUpdateProject(Project::fromName(QStringLiteral("Vault")));
    projects.createOrUpdateProject(Project::fromName(QStringLiteral("Vault (2)")));
    // The number goes up until a name is free: "Vault" and "Vault (2)" exist, so the third name is
    // used.
    QCOMPARE(importVault().project, std::optional<QString>(QStringLiteral("Vault (3)")));
}

void TestMarkdownImporter::refusesFolder_data()
{
    // The paths start from the folder that holds the vault, so "missing" is a sibling of "Vault".
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing" << "is not a folder";
    QTest::newRow("a file") << "Vault/Ideas.md" << "is not a folder";
    QTest::newRow("only hidden and other files") << "Vault/.obsidian" << "no Markdown files";
}

void TestMarkdownImporter::refusesFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    // The last row chooses .obsidian itself as the folder to import, so the Markdown file in it is
    // removed to leave none. The other two rows are not affected.
    QDir(m_vault->root + QStringLiteral("/.obsidian")).remove(QStringLiteral("workspace.md"));
    try {
        MarkdownImporter(*m_db).importFolder(m_vault->dir.filePath(path));
        // Reached only if the import returned normally; the handler below then has nothing to
        // check.
        QFAIL("imported");
    } catch (const MarkdownImportRefused &refused) {
        QVERIFY2(QString::fromUtf8(refused.what()).contains(message), refused.what());
    }
    QCOMPARE(count("SELECT count(*) FROM kelo_card_rows"), 0);
}

// Beside the folder: "Elsewhere" and "VaultTwin" (its name begins with the
// folder's), each holding "secret.md".
void TestMarkdownImporter::linksOutOfTheFolder_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("followed");
    // A relative target is resolved from the folder of the link, not from the vault:
    // "../Elsewhere" seen from the top of the vault is its sibling.
    QTest::newRow("folder link out") << "linked"
                                     << "../Elsewhere"
                                     << "secret" << false;
    QTest::newRow("file link out") << "host.md"
                                   << "../Elsewhere/secret.md"
                                   << "secret" << false;
    // From Deep, "../.." is the folder above the vault. Following it would reach the secret notes
    // and the vault itself again.
    QTest::newRow("link to the parent") << "Deep/parent"
                                        << "../.."
                                        << "secret" << false;
    // A test of the path's beginning alone would take ".../VaultTwin" for a part of ".../Vault";
    // the comparison has to respect the end of the folder name.
    QTest::newRow("link to a twin-named sibling") << "twin"
                                                  << "../VaultTwin"
                                                  << "secret" << false;
    QTest::newRow("link to the file system root") << "root"
                                                  << "/"
                                                  << "secret" << false;
    // The title comes from the link's own name, "again", and not from Ideas.md that it leads to.
    QTest::newRow("file link inside") << "again.md"
                                      << "Ideas.md"
                                      << "again" << true;
    // Daily is also found directly, so the card exists by either way; this row adds that such a
    // link is not reported as leading outside.
    QTest::newRow("folder link inside") << "Deep/daily"
                                        << "../Daily"
                                        << "2024-01-01" << true;
}

void TestMarkdownImporter::linksOutOfTheFolder()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, title);
    QFETCH(bool, followed);
    for (const QString &sibling : {QStringLiteral("Elsewhere"), QStringLiteral("VaultTwin")}) {
        // The fixture writes relative to the vault, so "../" puts these folders beside it.
        QVERIFY(m_vault->write("../" + sibling + "/secret.md", "outside the folder"));
    }
    QVERIFY(QFile::link(target, m_vault->root + QLatin1Char('/') + link));
    const MarkdownImportReport report = importVault();
    QCOMPARE(report.skipped.contains(Skipped{link, QStringLiteral("link to outside the folder")}),
             !followed);
    // The title is put into the SQL text as it stands, so the titles in the rows must not contain
    // a single quote.
    QCOMPARE(
        count(QStringLiteral("SELECT count(*) FROM kelo_card_rows WHERE title = '%1'").arg(title)) >
            0,
        followed);
}

// A write refused in the middle (here by a trigger on one title) rolls the
// whole import back: cards, tags, links and the project.
void TestMarkdownImporter::failureChangesNothing()
{
    KeloCard before(QStringLiteral("before-id"), QStringLiteral("Before"), QStringLiteral("b"));
    before.setTags({QStringLiteral("old")});
    m_cards->createOrUpdateKeloCard(before);
    // ABORT undoes only the statement that fired the trigger; what the transaction wrote before
    // remains until it is rolled back. The counts below therefore test the import's own rollback.
    // The trigger fires on UPDATE, so the test relies on the import updating the row of "leaf".
    m_db->execute(QStringLiteral(
        "CREATE TRIGGER refuse_leaf BEFORE UPDATE ON kelo_card_rows WHEN NEW.title = 'leaf' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The tables that join cards with tags, projects and each other are counted too, since rows
    // left there would not show in the card table.
    const QStringList tables{Tables::keloCardRows,   Tables::tagRows,
                             Tables::keloCardTagRows, Tables::edgeRows,
                             Tables::referenceRows,   Tables::projectRows,
                             Tables::keloCardProjectRows};
    QList<qint64> counts;
    for (const QString &table : tables) {
        counts.append(count(QStringLiteral("SELECT count(*) FROM ") + table));
    }
    QVERIFY_THROWS_EXCEPTION(std::exception, importVault());
    for (qsizetype i = 0; i < tables.size(); ++i) {
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ") + tables.at(i)), counts.at(i));
    }
    // Equal counts show that no rows came or went; this shows that the earlier card still has its
    // tag.
    QCOMPARE(card(QStringLiteral("Before")).tags(), QStringList{"old"});
}

QTEST_GUILESS_MAIN(TestMarkdownImporter)
#include "test_markdown_importer.moc"
