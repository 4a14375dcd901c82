/*
 * Tests the command-line program from outside, by starting it and checking exit codes, standard
 * output and standard error, and tests the tag ordering once more by direct calls. Most cases are
 * rows of a table: a row gives the files to create and the steps to run, and scenarios() hands
 * both to the runner. Qt Test calls init() before each row, so each starts without a database and
 * can count cards from zero. Within a row the steps share one data directory and build on each
 * other. A few tests need something a step cannot express, such as a look into the database, an
 * archive or a changed environment, and call the runner's lower-level methods.
 */
#include "cards/card_lifecycle.h"
#include "cards/tag_listing.h"
#include "cli_runner.h"
#include "config/config_service.h"
#include "config/pins.h"
#include "storage/my_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(QList<Tag>)

// Runs the built vintrel-cli as a user would, each case in a fresh data
// directory. Every run must print one newline-terminated JSON document on
// success, or nothing on standard output and one line on standard error on
// failure.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void init();

    void scenarios_data();
    void scenarios();
    void usageErrors_data();
    void usageErrors();
    void versionOption_data();
    void versionOption();
    void tagsListPinnedFirst();
    void tagListing_data();
    void tagListing();
    void exportMarkdownWritesArchive();
    void dataDirectoryFromEnvironment();

private:
    std::unique_ptr<CliRunner> m_cli;
};

void TestCli::init()
{
    // Replacing the runner also removes the previous one's temporary folder and forgets the texts
    // it captured.
    m_cli = std::make_unique<CliRunner>();
}

void TestCli::scenarios_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QList<Step>>("steps");
    // Far longer than a title may be, for the row on overlong titles.
    const QString longTitle(10000, QLatin1Char('x'));

    // The reference to "B" creates that card, with "A" both as its parent and as the card
    // referring to it. "B" is shown twice because its link contains its id: the first run captures
    // the id and the second can then expect it.
    QTest::newRow("add, show and list")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A", "--content", "see [[B]]", "--tag", "t"},
                  {is("title", "A"), is("content", "see [[B]]"), is("tags", QJsonArray{"t"}),
                   is("references.#", 1), is("references.0.title", "B"),
                   matches("createdAt", "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}")}),
               ok({"show", "B"}, {is("title", "B"), is("from.0.title", "A"),
                                  is("referenced.0.title", "A"), is("references", QJsonArray{})})
                   .capture("b", "id"),
               ok({"show", "B"}, {is("link", "vintrel://cards?id={b}")}),
               ok({"list"}, {is("#", 2)}),
               count(2),
           };
    // The relation is checked from both ends: "from" on the child, and "to" on the parent, which
    // was saved before the child existed.
    QTest::newRow("a new child comes first, its parent right after it")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "P"}),
               ok({"add", "--title", "C", "--parent", "P"},
                  {is("from.#", 1), is("from.0.title", "P")}),
               ok({"show", "P"}, {is("to.0.title", "C")}),
               ok({"list"}, {is("#", 2), is("0.title", "C"), is("1.title", "P")}),
           };
    // The pattern has to match the whole title, so a title such as "03-14 09:26" passes and one
    // with a year or seconds does not.
    QTest::newRow("without a title the save path gives the time")
        << Files{} << QList<Step>{ok({"add"}, {matches("title", "\\d\\d-\\d\\d \\d\\d:\\d\\d")})};
    // Spaces and line feeds at the end of the input are dropped, while the line feed inside stays:
    // "héllo\n* x  \n\n" is saved as "héllo\n* x". The "é" is given as its two UTF-8 bytes, so the
    // row also covers decoding. A file that cannot be read is a failure with exit code 1, not a
    // usage error.
    QTest::newRow("content from standard input and from a file")
        << Files{{"content.txt", "from a file"}}
        << QList<Step>{
               ok({"add", "--title", "S", "--content-file", "-"}, {is("content", "héllo\n* x")})
                   .withInput("h\xc3\xa9llo\n* x  \n\n"),
               ok({"add", "--title", "F", "--content-file", "{dir}/content.txt"},
                  {is("content", "from a file")}),
               refusedMentioning({"add", "--content-file", "{dir}/missing.txt"}, "Cannot read"),
           };
    // The bytes ff and fe cannot occur in UTF-8. The count shows that the refused content did not
    // leave a card behind.
    QTest::newRow("content that is not UTF-8 is refused")
        << Files{}
        << QList<Step>{
               refusedMentioning({"add", "--title", "S", "--content-file", "-"}, "UTF-8")
                   .withInput("bad \xff\xfe"),
               count(0),
           };
    // Only "Old" is edited, yet the text of "Other" changes with it. Otherwise its reference would
    // point to a title that no longer exists, as the last step confirms.
    QTest::newRow("a rename rewrites references in other cards")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "Old"}),
               ok({"add", "--title", "Other", "--content", "see [[Old]]"}),
               ok({"edit", "Old", "--title", "New"}, {is("title", "New")}),
               ok({"show", "Other"},
                  {is("content", "see [[New]]"), is("references.0.title", "New")}),
               refused({"show", "Old"}, "No card titled \"Old\""),
           };
    // With the tags x and y, removing x and adding z in one command leaves y and z, in this order.
    // Removing the parent works once; the same command again is refused, as there is no such
    // parent any more.
    QTest::newRow("edit tags and parents")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "P"}),
               ok({"add", "--title", "C", "--tag", "x", "--tag", "y"}),
               ok({"edit", "C", "--untag", "x", "--tag", "z", "--parent", "P"},
                  {is("tags", QJsonArray{"y", "z"}), is("from.0.title", "P")}),
               ok({"edit", "C", "--unparent", "P"}, {is("from", QJsonArray{})}),
               refused({"edit", "C", "--unparent", "P"}, "\"P\" is not a parent of \"C\""),
           };
    // A parent has to exist already, unlike a title in [[...]], which creates its card. The count
    // of 0 shows that the refused add did not save "Q" without its parent.
    QTest::newRow("unknown titles are refused")
        << Files{}
        << QList<Step>{
               refused({"add", "--title", "Q", "--parent", "Missing"},
                       "No card titled \"Missing\""),
               refused({"edit", "Missing", "--title", "R"}, "No card titled \"Missing\""),
               refused({"delete", "Missing"}, "No card titled \"Missing\""),
               count(0),
           };
    // The expected text is the library's own constant, so the program has to pass that message on
    // unchanged. Editing the content of "B" removes the reference, and the same delete then
    // succeeds. The one card left is "B".
    QTest::newRow("a card others refer to cannot be deleted")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A"}),
               ok({"add", "--title", "B", "--content", "[[A]]"}),
               refused({"delete", "A"}, CardLifecycle::deleteRefusedMessage),
               ok({"show", "A"}, {is("referenced.0.title", "B")}),
               ok({"edit", "B", "--content", "no link"}),
               ok({"delete", "A"}, {is("title", "A")}),
               count(1),
           };
    // The id is captured from the output of delete, because a card in the trash is no longer found
    // by title and the trash commands take ids. Restoring keeps the id, content and tags, and
    // takes the card out of the trash, so restoring it a second time is refused.
    QTest::newRow("delete, trash list and restore")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A", "--content", "body", "--tag", "t"}),
               ok({"delete", "A"}, {is("title", "A")}).capture("id", "id"),
               ok({"trash", "list"},
                  {is("#", 1), is("0.id", "{id}"), is("0.tags", QJsonArray{"t"})}),
               refused({"show", "A"}, "No card titled \"A\""),
               ok({"trash", "restore", "{id}"},
                  {is("id", "{id}"), is("content", "body"), is("tags", QJsonArray{"t"})}),
               ok({"trash", "list"}, {is("#", 0)}),
               refused({"trash", "restore", "{id}"}, "No card with id \"{id}\" in the trash"),
               count(1),
           };
    // Deleting by id removes "A" alone and leaves "B". The clear command reports how many cards it
    // removed, which is 1 here because "A" had already gone.
    QTest::newRow("trash delete and clear")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A"}),
               ok({"add", "--title", "B"}),
               ok({"delete", "A"}).capture("a", "id"),
               ok({"delete", "B"}),
               ok({"trash", "delete", "{a}"}, {is("deleted", "{a}")}),
               ok({"trash", "list"}, {is("#", 1), is("0.title", "B")}),
               refusedMentioning({"trash", "delete", "{a}"}, "in the trash"),
               ok({"trash", "clear"}, {is("cleared", 1)}),
               ok({"trash", "list"}, {is("#", 0)}),
               count(0),
           };
    // After the untag no card has x, so it is not listed, while y counts both cards. The length
    // check is what shows that x is absent.
    QTest::newRow("tags leave out tags without cards")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A", "--tag", "x", "--tag", "y"}),
               ok({"add", "--title", "B", "--tag", "y"}),
               ok({"edit", "A", "--untag", "x"}),
               ok({"tags"}, {is("#", 1), is("0.name", "y"), is("0.count", 2)}),
           };
    // The reference adds a second card, which makes "cards" 2 after a single add. Deleting "A"
    // moves it from one count to the other. The schema version is a fixed number here, so a change
    // of schema has to update this row.
    QTest::newRow("info counts")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A", "--tag", "t", "--content", "[[B]]"}),
               ok({"info"}, {is("database", "{dir}/data/vintrel.db"), is("schemaVersion", 3),
                             is("cards", 2), is("tags", 1), is("projects", 0), is("trash", 0)}),
               ok({"delete", "A"}),
               ok({"info"}, {is("cards", 1), is("trash", 1)}),
           };
    // The import replaces the cards instead of merging them: "B" was added after the backup and is
    // gone afterwards. When the target is a folder, the program picks a file name with twelve
    // digits. In that pattern {dir} is replaced by the folder, while {12} stays a repeat count.
    QTest::newRow("backup, then import brings the backup back")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A"}),
               ok({"backup", "{dir}/copy.db"}, {is("file", "{dir}/copy.db")}),
               ok({"add", "--title", "B"}),
               ok({"import", "{dir}/copy.db"}),
               count(1),
               refused({"show", "B"}, "No card titled \"B\""),
               ok({"backup", "{dir}"}, {matches("file", "{dir}/vintrel_\\d{12}\\.db")}),
           };
    // Both commands that write a file are tried with the database's own path. The count afterwards
    // shows that the database can still be read and has its card.
    QTest::newRow("backup never overwrites the database")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A"}),
               refused({"backup", "{dir}/data/vintrel.db"},
                       "{dir}/data/vintrel.db is the database itself; choose another file"),
               refusedMentioning({"export-markdown", "{dir}/data/vintrel.db"}, "database"),
               count(1),
           };
    // A file that is no backup and a file that does not exist give different messages. Neither
    // attempt touches the existing card.
    QTest::newRow("import of a text file")
        << Files{{"notes.txt", "just some notes\n"}}
        << QList<Step>{
               ok({"add", "--title", "A"}),
               refused({"import", "{dir}/notes.txt"}, "Not valid backup file of vintrel"),
               refusedMentioning({"import", "{dir}/absent.db"}, "No such file"),
               count(1),
           };
    // A refused write has to leave nothing half done. The failed edit keeps the content of "A",
    // and the failed add does not leave behind "Fresh", the card its reference would have created.
    // The final count of 1 covers both.
    QTest::newRow("overlong titles are refused naming the column")
        << Files{}
        << QList<Step>{
               refusedMentioning({"add", "--title", longTitle}, "title"),
               ok({"add", "--title", "A", "--content", "kept"}),
               refusedMentioning({"edit", "A", "--title", longTitle}, "title"),
               ok({"show", "A"}, {is("content", "kept")}),
               refusedMentioning({"add", "--title", longTitle, "--content", "[[Fresh]]"}, "title"),
               refused({"show", "Fresh"}, "No card titled \"Fresh\""),
               count(1),
           };
    // Names are saved without surrounding blanks and compared in that form, but the refusal
    // repeats the name as typed, hence the double spaces in the expected messages. Case counts, so
    // "reading" can stand beside "Reading". Renaming a project to the name it already has is
    // accepted, so the check for duplicates has to leave out the project itself. Deleting a
    // project keeps its cards, as the last count shows.
    QTest::newRow("projects: create, rename and delete")
        << Files{}
        << QList<Step>{
               ok({"project", "create", "  Reading  "}, {is("name", "Reading"), is("count", 0)})
                   .capture("r", "id"),
               refused({"project", "create", "Reading "}, "Project Reading  already created"),
               refused({"project", "create", " \t "}, "Project name cant be empty"),
               ok({"project", "create", "reading"}, {is("name", "reading")}).capture("w", "id"),
               refused({"project", "rename", "{w}", " Reading"},
                       "Project  Reading already created"),
               refused({"project", "rename", "{w}", ""}, "Project name cant be empty"),
               ok({"project", "rename", "{w}", " Study "}, {is("id", "{w}"), is("name", "Study")}),
               ok({"project", "rename", "{w}", "Study"}, {is("name", "Study")}),
               ok({"add", "--title", "A"}),
               ok({"project", "add", "{r}", "A"}),
               ok({"project", "delete", "{r}"}, {is("deleted", "{r}")}),
               ok({"project", "list"}, {is("#", 1), is("0.name", "Study")}),
               refused({"project", "show", "{r}"}, "No project with id {r}"),
               count(1),
           };
    // "added" lists only the cards that are new to the project, each once: A, B, A gives A and B,
    // and B again gives an empty list. If one title is unknown nothing is added, so the second
    // project still has 0 cards although "A" exists. Pinning that project then moves it ahead of
    // the first in the list.
    QTest::newRow("projects: adding cards and counts")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A"}),
               ok({"add", "--title", "B"}),
               ok({"project", "create", "P"}).capture("p", "id"),
               ok({"project", "create", "Q"}).capture("q", "id"),
               ok({"project", "add", "{p}", "A", "B", "A"},
                  {is("project", "{p}"), is("added", QJsonArray{"A", "B"}), is("count", 2)}),
               ok({"project", "add", "{p}", "B"}, {is("added", QJsonArray{}), is("count", 2)}),
               refused({"project", "add", "{q}", "A", "Missing"}, "No card titled \"Missing\""),
               refused({"project", "add", "nope", "A"}, "No project with id nope"),
               ok({"project", "show", "{q}"}, {is("count", 0), is("tree", QJsonArray{})}),
               ok({"pin", "project", "{q}"}, {is("pinned.#", 1), is("pinned.0", "{q}")}),
               ok({"project", "list"}, {is("#", 2), is("0.id", "{q}"), is("0.count", 0),
                                        is("1.id", "{p}"), is("1.count", 2)}),
           };
    // Cards come newest first in the list, in the project and in its "New added" folder. The id of
    // "B" is captured in one run and compared with the tree in the next, as a run cannot refer to
    // its own output. In Markdown the project, folder and card are headings of level 1, 2 and 3,
    // and the empty content of "B" still leaves its blank lines. Deleting "A" removes it from the
    // tree without any project command.
    QTest::newRow("projects: the tree follows the cards, as Markdown too")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A", "--content", "alpha"}),
               ok({"add", "--title", "B"}),
               ok({"project", "create", "Book"}).capture("p", "id"),
               ok({"project", "add", "{p}", "A", "B"}),
               ok({"list"}, {is("0.title", "B")}),
               ok({"project", "show", "{p}"},
                  {is("count", 2), is("tree.#", 1), is("tree.0.type", "folder"),
                   is("tree.0.properties", QJsonObject{{"title", "New added"}}),
                   is("tree.0.children.#", 2), is("cards.0.title", "B"), is("cards.1.title", "A")})
                   .capture("b", "cards.0.id"),
               ok({"project", "show", "{p}"}, {is("tree.0.children.0.id", "{b}")}),
               prints({"project", "markdown", "{p}"},
                      "# Book\n\n## New added\n\n### B\n\n\n\n### A\n\nalpha"),
               ok({"delete", "A"}),
               ok({"project", "show", "{p}"},
                  {is("count", 1), is("tree.0.children.#", 1), is("cards.#", 1)}),
               prints({"project", "markdown", "{p}"}, "# Book\n\n## New added\n\n### B\n\n"),
               ok({"trash", "list"}, {is("0.title", "A")}),
           };
    // The latest pin comes first, so pinning X and then Y gives Y, X, and the project list follows
    // that order. Unpinning something that is not pinned is refused. The last step therefore shows
    // that deleting a project leaves its pin in place, and that the pin can be removed although
    // the project is gone.
    QTest::newRow("pins")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A", "--tag", "t"}),
               ok({"tags"}).capture("t", "0.id"),
               ok({"pin", "tag", "{t}"}, {is("pinned.#", 1), is("pinned.0", "{t}")}),
               refused({"pin", "tag", "{t}"}, "Tag \"{t}\" is already pinned"),
               refused({"pin", "tag", "nope"}, "No tag with id \"nope\""),
               ok({"project", "create", "X"}).capture("x", "id"),
               ok({"project", "create", "Y"}).capture("y", "id"),
               ok({"pin", "project", "{x}"}, {is("pinned.#", 1), is("pinned.0", "{x}")}),
               ok({"pin", "project", "{y}"},
                  {is("pinned.#", 2), is("pinned.0", "{y}"), is("pinned.1", "{x}")}),
               ok({"project", "list"}, {is("0.id", "{y}"), is("1.id", "{x}")}),
               refused({"pin", "project", "nope"}, "No project with id nope"),
               ok({"unpin", "project", "{y}"}, {is("pinned.#", 1), is("pinned.0", "{x}")}),
               ok({"project", "list"}, {is("0.id", "{x}")}),
               refused({"unpin", "project", "{y}"}, "Project \"{y}\" is not pinned"),
               ok({"unpin", "tag", "{t}"}, {is("pinned", QJsonArray{})}),
               ok({"project", "delete", "{x}"}),
               ok({"unpin", "project", "{x}"}, {is("pinned", QJsonArray{})}),
           };
    // An id can start with a dash and must not be taken for an option. The expected refusals exit
    // with 1 and quote the id, which shows that it reached the command; read as an unknown option
    // it would have ended as a usage error with 2.
    QTest::newRow("identifiers that begin with a dash are arguments")
        << Files{}
        << QList<Step>{
               refused({"trash", "delete", "-abc"}, "No card with id \"-abc\" in the trash"),
               refused({"trash", "delete", "--x2klT9Y_ZJwClNB_45G"},
                       "No card with id \"--x2klT9Y_ZJwClNB_45G\" in the trash"),
               refused({"project", "rename", "--x2klT9Y_ZJwClNB_45G", "Reading"},
                       "No project with id --x2klT9Y_ZJwClNB_45G"),
           };
    // For "beta" the tag comes first, then the card with the word in its title, then the one with
    // it in its content. With two words, a card has to contain both but in any order: "beta
    // mentions" finds "mentions beta" and leaves out "Beta notes".
    QTest::newRow("search: tags first, then cards in their JSON form")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "Beta notes", "--content", "x", "--tag", "beta"}),
               ok({"add", "--title", "Other", "--content", "mentions beta"}),
               ok({"search", "beta"},
                  {is("#", 3), is("0.tag", "beta"), is("1.card.title", "Beta notes"),
                   is("2.card.title", "Other")}),
               ok({"search", "a.b"}, {is("#", 0)}),
               ok({"search", "beta mentions"}, {is("#", 1), is("0.card.title", "Other")}),
           };
    // The newest query comes first, and a repeated one moves to the front instead of being listed
    // twice: second, first becomes first, second.
    QTest::newRow("search history")
        << Files{}
        << QList<Step>{
               ok({"history"}, {is("#", 0)}),
               ok({"history", "add", "first"}),
               ok({"history", "add", "second"}, {is("#", 2), is("0", "second")}),
               ok({"history", "add", "first"}, {is("#", 2), is("0", "first"), is("1", "second")}),
               ok({"history", "delete", "second"}, {is("#", 1)}),
               ok({"history"}, {is("0", "first")}),
           };
    QTest::newRow("export without cards is refused")
        << Files{}
        << QList<Step>{
               refused({"export-markdown", "{dir}/cards.zip"}, "There are no cards to export"),
           };
}

void TestCli::scenarios()
{
    QFETCH(Files, files);
    QFETCH(QList<Step>, steps);
    m_cli->runScenario(files, steps);
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");

    // The runner still puts --data-dir in front, so this is a line with options but no command.
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
    QTest::newRow("trash without a subcommand") << QStringList{"trash"};
    QTest::newRow("unknown trash command") << QStringList{"trash", "burn"};
    QTest::newRow("unknown option") << QStringList{"add", "--colour", "red"};
    // The option exists, but belongs to edit. Options are checked against the command they are
    // given to.
    QTest::newRow("option of another command") << QStringList{"add", "--untag", "x"};
    QTest::newRow("missing argument") << QStringList{"show"};
    QTest::newRow("extra argument") << QStringList{"show", "A", "B"};
    QTest::newRow("option without its value") << QStringList{"add", "--title"};
    // A title can be given once only, unlike --tag, which other cases repeat.
    QTest::newRow("single option twice") << QStringList{"add", "--title", "a", "--title", "b"};
    QTest::newRow("both content options")
        << QStringList{"add", "--content", "c", "--content-file", "-"};
    // The option is a plain flag, so a value attached with "=" is an error and is not ignored.
    QTest::newRow("flag with a value") << QStringList{"list", "--count=2"};
    QTest::newRow("empty data directory") << QStringList{"--data-dir=", "info"};
    QTest::newRow("project without a subcommand") << QStringList{"project"};
    QTest::newRow("unknown project command") << QStringList{"project", "burn"};
    QTest::newRow("project add without titles") << QStringList{"project", "add", "id"};
    QTest::newRow("project rename without a name") << QStringList{"project", "rename", "id"};
    QTest::newRow("project list with an argument") << QStringList{"project", "list", "x"};
    QTest::newRow("pin without a kind") << QStringList{"pin"};
    QTest::newRow("search without a query") << QStringList{"search"};
    QTest::newRow("history with an unknown word") << QStringList{"history", "burn"};
    QTest::newRow("history add without a query") << QStringList{"history", "add"};
    // The words before it are complete, so only the kind itself can be the reason for the error.
    QTest::newRow("pin of an unknown kind") << QStringList{"pin", "folder", "id"};
    QTest::newRow("unpin without an id") << QStringList{"unpin", "tag"};
    QTest::newRow("version with a value") << QStringList{"--version=2"};
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    m_cli->runStep(usage(args));
    // The command line has to be checked in full before the database is opened, since opening it
    // would create the file even for a mistyped command.
    QVERIFY2(!QFile::exists(m_cli->dataDirectory() + QStringLiteral("/vintrel.db")),
             "a usage error opened the database");
}

void TestCli::versionOption_data()
{
    QTest::addColumn<QStringList>("args");

    QTest::newRow("alone") << QStringList{"--version"};
    QTest::newRow("before a command") << QStringList{"--version", "list"};
    QTest::newRow("with a command") << QStringList{"list", "--version"};
    // Without --version this line would be a usage error, so the version has to be handled before
    // arguments are checked.
    QTest::newRow("with a command missing its argument") << QStringList{"show", "--version"};
}

// The build's version, whatever else the line asks for; no command runs.
void TestCli::versionOption()
{
    QFETCH(QStringList, args);
    m_cli->runStep(prints(args, QStringLiteral(VINTREL_VERSION)));
    // Stricter than the check for usage errors: not even the data directory may have been created.
    QVERIFY(!QFileInfo::exists(m_cli->dataDirectory()));
}

// The pins are made directly through the library, because the pin command refuses ids of tags that
// do not exist and this test needs one.
void TestCli::tagsListPinnedFirst()
{
    for (const char *tag : {"a", "b", "c", "gone"}) {
        m_cli->succeed({"add", "--title", QStringLiteral("card %1").arg(tag), "--tag", tag});
    }
    // Takes the tag from its only card, so that a pinned tag without cards is covered as well.
    m_cli->succeed({"edit", "card gone", "--untag", "gone"});
    QHash<QString, QString> ids;
    {
        // The inner block closes this connection before the program is started on the same
        // database below.
        MyDatabase database(m_cli->dataDirectory() + QStringLiteral("/vintrel.db"));
        for (const TagRow &row : database.listTagsByName({"a", "b", "c", "gone"})) {
            ids.insert(row.name, row.id);
        }
        ConfigService config(&database);
        for (const QString &pinned : QStringList{"a", "missing", "gone", "c"}) {
            // A name without a tag gets an id that matches none, so a pin pointing nowhere is
            // stored.
            Pins::pinTag(ids.value(pinned, QStringLiteral("no-such-tag-id")), config);
        }
    }

    const QJsonArray tags = m_cli->succeed({"tags"}).toArray();

    QStringList names;
    for (const QJsonValue &tag : tags) {
        names << tag.toObject().value(QLatin1String("name")).toString();
    }
    // The latest pin comes first, so the pins are c, gone, missing, a. The tag without cards and
    // the unknown id drop out, which leaves c and a, and the unpinned b follows.
    QCOMPARE(names, (QStringList{"c", "a", "b"}));
}

void TestCli::tagListing_data()
{
    // The id doubles as the name, so that the expected lists can be written as plain ids.
    const auto tag = [](const QString &id, int count) { return Tag{id, id, count, {}, {}}; };
    QTest::addColumn<QList<Tag>>("tags");
    QTest::addColumn<QStringList>("pinned");
    QTest::addColumn<QStringList>("expected");

    const QList<Tag> three = {tag("x", 1), tag("y", 2), tag("z", 3)};
    QTest::newRow("no pins keep the order") << three << QStringList{} << QStringList{"x", "y", "z"};
    // The pins are given in the order in which they are to appear, so z, y puts these two first
    // and the remaining x last.
    QTest::newRow("pins first, in pin order")
        << three << QStringList{"z", "y"} << QStringList{"z", "y", "x"};
    QTest::newRow("pins without a tag are skipped")
        << three << QStringList{"gone", "y"} << QStringList{"y", "x", "z"};
    // The second mention of y must neither repeat it nor push out another tag: all three are still
    // listed.
    QTest::newRow("a tag pinned twice is listed once")
        << three << QStringList{"y", "y"} << QStringList{"y", "x", "z"};
    // Being pinned does not save a tag without cards: x is pinned but has a count of 0, so y alone
    // remains.
    QTest::newRow("tags without cards are left out, pinned or not")
        << QList<Tag>{tag("x", 0), tag("y", 1), tag("z", 0)} << QStringList{"x"}
        << QStringList{"y"};
}

void TestCli::tagListing()
{
    QFETCH(QList<Tag>, tags);
    QFETCH(QStringList, pinned);
    QFETCH(QStringList, expected);

    QStringList ids;
    // Called directly without starting the program, so a failure here points to the ordering and
    // not to the command line or the database.
    for (const Tag &tag : TagListing::listTags(tags, pinned)) {
        ids << tag.id;
    }
    QCOMPARE(ids, expected);
}

void TestCli::exportMarkdownWritesArchive()
{
    // The slash would make a folder inside the archive if it were kept in the entry's name, so a
    // colon is expected in its place.
    m_cli->succeed({"add", "--title", "a/b", "--content", "one"});
    m_cli->succeed({"add", "--title", "second"});

    const QString file = QDir(m_cli->folder()).filePath(QStringLiteral("cards.zip"));
    const QJsonObject written = m_cli->succeed({"export-markdown", file}).toObject();
    // Given a folder instead of a file, the command has to choose the name itself and report it,
    // which is the only way for a caller to learn it.
    const QJsonObject intoFolder = m_cli->succeed({"export-markdown", m_cli->folder()}).toObject();

    QCOMPARE(written.value(QLatin1String("file")).toString(), file);
    QCOMPARE(written.value(QLatin1String("cards")).toInt(), 2);
    QStringList names = zipEntryNames(file);
    // Sorted because the order of entries in the archive is not part of what is tested.
    names.sort();
    QCOMPARE(names, (QStringList{"a:b.md", "second.md"}));
    const QString named = intoFolder.value(QLatin1String("file")).toString();
    QVERIFY2(QRegularExpression(QStringLiteral("/vintrel_\\d{12}\\.zip$")).match(named).hasMatch(),
             qPrintable(named));
    // Opening the reported path shows that the file was really written there, with both cards in
    // it.
    QCOMPARE(zipEntryNames(named).size(), 2);
}

void TestCli::dataDirectoryFromEnvironment()
{
    const QString fromEnvironment = QDir(m_cli->folder()).filePath(QStringLiteral("env"));
    const QHash<QString, QString> environment = {{"VINTREL_DATA_DIR", fromEnvironment}};

    // Uses execute() because the runner's other methods add --data-dir, which would hide the
    // effect of the variable.
    const Result byEnvironment = m_cli->execute({"info"}, {}, environment);
    const Result byOption =
        m_cli->execute({"--data-dir", m_cli->dataDirectory(), "info"}, {}, environment);

    QString error;
    QCOMPARE(byEnvironment.exitCode, 0);
    QCOMPARE(parseDocument(byEnvironment.out, &error).toObject().value("database").toString(),
             fromEnvironment + QStringLiteral("/vintrel.db"));
    QCOMPARE(byOption.exitCode, 0);
    QCOMPARE(parseDocument(byOption.out, &error).toObject().value("database").toString(),
             m_cli->dataDirectory() + QStringLiteral("/vintrel.db"));
}

// Needs no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
