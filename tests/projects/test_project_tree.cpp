/*
 * Checks the project entity and its folder tree purely in memory, without a database. Most cases
 * are written in a compact text notation: one helper builds a tree from it, the code under test
 * changes that tree, and another helper turns the result back into text for comparison. Edits are
 * passed to the test bodies as functions, so one body serves many operations. Where properties or
 * exact bytes matter, the cases use the JSON text instead, because the notation shows only titles,
 * ids and card order.
 */
#include "projects/project.h"
#include "projects/tree_node.h"

#include <QtTest>
#include <functional>

namespace {

// Trees written as "A:c1,c2|B:": folders in order, each "title:card ids".
// A folder read from this notation has its title as its id.
QList<TreeNode> treeOf(const QString &notation)
{
    QList<TreeNode> tree;
    // Empty parts are skipped, so an empty notation gives no folders instead of one folder without
    // a title.
    for (const QString &folderText : notation.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString title = folderText.section(QLatin1Char(':'), 0, 0);
        // With the title as id, edits in the tables can address a folder as "B". Only the title
        // property is set; there is no description or expansion.
        TreeNode folder(TreeNode::folderType, title, QJsonObject{{TreeNode::titleKey, title}});
        // Everything after the first colon is the card list: "A:c1,c2" gives c1 and c2, and "B:"
        // gives a folder without cards.
        const QString cards = folderText.section(QLatin1Char(':'), 1);
        for (const QString &id : cards.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            folder.children.append(TreeNode::card(id));
        }
        tree.append(folder);
    }
    return tree;
}

// The notation of a tree. A folder whose id is not its title is marked:
// "title*" when the id is a new random one, "title(id)" otherwise.
QString notationOf(const QList<TreeNode> &tree)
{
    QStringList folders;
    for (const TreeNode &folder : tree) {
        QString name = folder.title();
        if (folder.id != name) {
            // Random ids can't be written into expected values, so only their length of 21 is
            // tested. A folder B retitled to Z keeps its id and reads "Z(B)", while a newly added
            // N reads "N*". Known ids in these tests must therefore never be 21 characters long.
            name +=
                folder.id.size() == 21 ? QStringLiteral("*") : QLatin1Char('(') + folder.id + ')';
        }
        QStringList cards;
        for (const TreeNode &card : folder.children) {
            cards << card.id;
        }
        folders << name + QLatin1Char(':') + cards.join(QLatin1Char(','));
    }
    return folders.join(QLatin1Char('|'));
}

Project projectWith(const QString &notation)
{
    Project project = Project::fromName(QStringLiteral("P"));
    project.tree = treeOf(notation);
    return project;
}

using Edit = std::function<void(Project &)>;

} // namespace

// Lets a function be a test column; without the declaration addColumn would not compile for this
// type.
Q_DECLARE_METATYPE(Edit)

// The project entity: its folder tree, the tree's JSON text, the tree
// operations, the alignment with the project's cards and the Markdown text.
class TestProjectTree : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The result is compared byte for byte, so each text must be in the writer's own form: id,
    // type, properties, children in that order and no spaces.
    void treeTextRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("no folders") << QByteArray("[]");
        QTest::newRow("folder with every property and two cards")
            << QByteArray(R"([{"id":"f1","type":"folder","properties":{"title":"Reading",)"
                          R"("description":"notes","expanded":false},"children":[)"
                          R"({"id":"c1","type":"kelo_card","properties":{},"children":[]},)"
                          R"({"id":"c2","type":"kelo_card","properties":{},"children":[]}]}])");
        // Quotes, backslashes and line breaks come out escaped, while the slash and the Chinese
        // letters are written as they are.
        QTest::newRow("texts needing escapes and non-ASCII letters")
            << QByteArray("[{\"id\":\"f1\",\"type\":\"folder\",\"properties\":{\"title\":"
                          "\"新增 \\\"q\\\" \\\\ /\",\"description\":\"a\\nb\"},\"children\":[]}]");
        // A QJsonObject orders its keys by name, which would put colour before title. The writer
        // therefore has to place the folder's own properties first, and properties it doesn't know
        // must survive the round trip.
        QTest::newRow("other properties follow the folder's own")
            << QByteArray(R"([{"id":"f1","type":"folder","properties":{"title":"A",)"
                          R"("expanded":true,"colour":"red","size":2},"children":[]}])");
    }

    void treeTextRoundTrip()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(TreeNode::listToJson(TreeNode::listFromJson(text)), text);
    }

    void treeTextWrittenForNewFolders()
    {
        Project project = projectWith(QString());
        project.addNewFolder(QStringLiteral("A"), QStringLiteral("d"));
        // The random id is replaced so that the expected text can be fixed. This has to happen
        // before setFolderExpansion, which finds the folder by id.
        project.tree[0].id = QStringLiteral("f1");
        project.tree[0].children = {TreeNode::card(QStringLiteral("c1"))};
        project.setFolderExpansion(QStringLiteral("f1"), false);
        QCOMPARE(TreeNode::listToJson(project.tree),
                 QByteArray(R"([{"id":"f1","type":"folder","properties":{"title":"A",)"
                            R"("description":"d","expanded":false},"children":[{"id":"c1",)"
                            R"("type":"kelo_card","properties":{},"children":[]}]}])"));
    }

    void treeTextReading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("notation");
        // For invalid texts the notation is left empty and not looked at.
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty text is no folders") << QByteArray() << QString() << true;
        QTest::newRow("empty array") << QByteArray("[]") << QString() << true;
        // A missing id is replaced by a random one and a missing title reads as empty, which
        // together give "*:c1".
        QTest::newRow("missing id, properties and children")
            << QByteArray(R"([{"type":"folder","children":[{"type":"kelo_card","id":"c1"}]}])")
            << QStringLiteral("*:c1") << true;
        QTest::newRow("type that is not a text")
            << QByteArray(R"([{"id":"f1","type":1}])") << QString() << false;
        // The type is required at every level: the folder is fine here, and its child alone makes
        // the whole text invalid.
        QTest::newRow("child without a type")
            << QByteArray(R"([{"id":"f1","type":"folder","children":[{"id":"c1"}]}])") << QString()
            << false;
        // A missing id is filled in, but one of the wrong type is refused, not converted to "7".
        QTest::newRow("id that is not a text")
            << QByteArray(R"([{"id":7,"type":"folder"}])") << QString() << false;
        QTest::newRow("not an array") << QByteArray(R"({"type":"folder"})") << QString() << false;
        QTest::newRow("broken text") << QByteArray("[{") << QString() << false;
    }

    void treeTextReading()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, notation);
        QFETCH(bool, valid);
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TreeNode::listFromJson(text));
            return;
        }
        const QList<TreeNode> tree = TreeNode::listFromJson(text);
        QCOMPARE(notationOf(tree), notation);
        for (const TreeNode &folder : tree) {
            // Missing properties stay missing: the reader must not fill in a default title, or
            // saving would write values nobody entered.
            QVERIFY(folder.properties.isEmpty());
        }
    }

    void projectRows()
    {
        const QDateTime created = QDateTime::currentDateTime().addDays(-3);
        // The tree text is empty, as opposed to "[]"; reading accepts both, while writing gives
        // "[]".
        const ProjectRow row{QStringLiteral("p1"), QStringLiteral("Reading"), QString(), created,
                             created};
        const Project read = Project::fromRow(row);
        QVERIFY(read.tree.isEmpty());
        QCOMPARE(read.count, 0);
        // The count is not part of the row. It comes from the second argument and is 0 without
        // one.
        QCOMPARE(Project::fromRow(row, 4).count, 4);

        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const ProjectRowPartial written = read.toRow();
        QCOMPARE(written.tree, QStringLiteral("[]"));
        QCOMPARE(written.createdAt, created);
        // Writing stamps the current time over the three-day-old updatedAt but leaves createdAt
        // alone, so reading a row and saving it counts as an update.
        QVERIFY(*written.updatedAt >= before);
    }

    // Falling back to an empty tree would be worse than failing, since the next save would write
    // "[]" over the stored text.
    void unreadableTreeInARowIsAnError()
    {
        const ProjectRow row{
            QStringLiteral("p1"), QStringLiteral("P"), QStringLiteral("{oops"), {}, {}};
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Project::fromRow(row));
    }

    void newProjectFromName()
    {
        // Spaces and line breaks at both ends are dropped, while the space inside the name stays.
        const Project project = Project::fromName(QStringLiteral("  Reading list \n"));
        QCOMPARE(project.name, QStringLiteral("Reading list"));
        QCOMPARE(project.id.size(), 21);
        QVERIFY(project.tree.isEmpty());
        QCOMPARE(project.count, 0);
        // Exact equality holds only if both fields take the same moment; two separate clock
        // readings could differ.
        QCOMPARE(project.createdAt, project.updatedAt);
    }

    void syncTreeWithCards_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QStringList>("cardIds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no cards and no folders") << "" << QStringList{} << "";
        QTest::newRow("first opening: one New added folder in the given order")
            << "" << QStringList{"c1", "c2", "c3"} << "New added*:c1,c2,c3";
        QTest::newRow("all cards gone: the folders stay, empty")
            << "A:c1|B:c2" << QStringList{} << "A:|B:";
        // The given list decides which cards stay, not their order: c3 comes before c1 in it, yet
        // folder A keeps c1, c3. Only c2, absent from the list, is dropped.
        QTest::newRow("cards that left are dropped, the others keep their places")
            << "A:c1,c2,c3|B:c4" << QStringList{"c3", "c1", "c4"} << "A:c1,c3|B:c4";
        QTest::newRow("nothing new: New added stays where it is")
            << "A:c1|New added:c2" << QStringList{"c1", "c2"} << "A:c1|New added:c2";
        // c4 and c5 are in no folder, so they are new. They go in front of c3 in the order given,
        // and the whole folder moves above A and B. The missing star shows that the existing
        // folder was reused.
        QTest::newRow("new cards first in New added, which moves to the top")
            << "A:c1|B:c2|New added:c3" << QStringList{"c1", "c2", "c3", "c4", "c5"}
            << "New added:c4,c5,c3|A:c1|B:c2";
        QTest::newRow("without a New added folder a new one goes on top")
            << "A:c1" << QStringList{"c2", "c1"} << "New added*:c2|A:c1";
        QTest::newRow("a new card given twice is added once")
            << "A:c1" << QStringList{"c1", "c2", "c2"} << "New added*:c2|A:c1";
        // A card is new only if no folder holds it, so all folders must be searched before one is
        // added.
        QTest::newRow("a card that moved between folders is not new")
            << "A:|B:c1" << QStringList{"c1"} << "A:|B:c1";
        // The title is compared with the literal English text, so the existing folder is treated
        // like any other and a second one is made.
        QTest::newRow("a folder titled in another language is not New added")
            << "新增:c1" << QStringList{"c1", "c2"} << "New added*:c2|新增:c1";
    }

    void syncTreeWithCards()
    {
        QFETCH(QString, tree);
        QFETCH(QStringList, cardIds);
        QFETCH(QString, expected);
        Project project = projectWith(tree);
        const QList<TreeNode> returned = project.syncTreeWithCards(cardIds);
        QCOMPARE(notationOf(project.tree), expected);
        // The returned list must be the state after the change, equal to what the project now
        // holds.
        QCOMPARE(returned, project.tree);
    }

    void treeEdits_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("expected");
        // The indices are captured by value, because the edit runs later, when this function has
        // returned.
        const auto folderMove = [](int from, int to) {
            return Edit([=](Project &p) { p.onFolderReorder(from, to); });
        };
        const auto cardMove = [](int item, int folder, int newItem, int newFolder) {
            return Edit([=](Project &p) { p.onCardReorder(item, folder, newItem, newFolder); });
        };
        // The new index is the place after removal: taking A out leaves B, C, and inserting at 2
        // puts it at the end.
        QTest::newRow("folder to the end") << "A:|B:|C:" << folderMove(0, 2) << "B:|C:|A:";
        QTest::newRow("folder to the top") << "A:|B:|C:" << folderMove(2, 0) << "C:|A:|B:";
        QTest::newRow("folder onto its own place") << "A:|B:" << folderMove(1, 1) << "A:|B:";
        // Taking out c1 leaves c2, c3, c4; inserting at 2 then puts it between c3 and c4. Counting
        // in the old list would give c2, c1, c3, c4.
        QTest::newRow("card within its folder from 0 to 2")
            << "A:c1,c2,c3,c4" << cardMove(0, 0, 2, 0) << "A:c2,c3,c1,c4";
        QTest::newRow("card within its folder to the end")
            << "A:c1,c2,c3" << cardMove(0, 0, 2, 0) << "A:c2,c3,c1";
        QTest::newRow("card within its folder upwards")
            << "A:c1,c2,c3" << cardMove(2, 0, 0, 0) << "A:c3,c1,c2";
        QTest::newRow("card into the middle of a later folder")
            << "A:c1,c2|B:c3,c4" << cardMove(1, 0, 1, 1) << "A:c1|B:c3,c2,c4";
        // The target folder has one card, so index 1 equals its size and appends. That is the
        // highest index allowed.
        QTest::newRow("card to the end of an earlier folder")
            << "A:c1|B:c2,c3" << cardMove(1, 1, 1, 0) << "A:c1,c3|B:c2";
        QTest::newRow("card into an empty folder")
            << "A:c1|B:" << cardMove(0, 0, 0, 1) << "A:|B:c1";
        // Each folder loses one node at most: A has c1 twice and keeps the second, while B becomes
        // empty and stays in the tree.
        QTest::newRow("card removed from every folder, first node only")
            << "A:c1,c2,c1|B:c1|C:c2"
            << Edit([](Project &p) { p.deleteKeloCardFromFolder(QStringLiteral("c1")); })
            << "A:c2,c1|B:|C:c2";
        QTest::newRow("folder removed")
            << "A:|B:|C:" << Edit([](Project &p) { p.removeEmptyFolder(QStringLiteral("B")); })
            << "A:|C:";
        // An unknown id is ignored without an exception, as with editFolder below; only the
        // reorder methods throw on bad input.
        QTest::newRow("removing a folder that is not there")
            << "A:|B:" << Edit([](Project &p) { p.removeEmptyFolder(QStringLiteral("X")); })
            << "A:|B:";
        QTest::newRow("new folder on top") << "A:c1" << Edit([](Project &p) {
            p.addNewFolder(QStringLiteral("N"), QStringLiteral("d"));
        }) << "N*:|A:c1";
        // Only the title changes. The id B stays, so code that holds the id still finds the
        // folder.
        QTest::newRow("folder retitled") << "A:c1|B:" << Edit([](Project &p) {
            p.editFolder(QStringLiteral("B"), QStringLiteral("Z"), QString());
        }) << "A:c1|Z(B):";
        QTest::newRow("editing a folder that is not there") << "A:" << Edit([](Project &p) {
            p.editFolder(QStringLiteral("X"), QStringLiteral("Z"), QString());
        }) << "A:";
    }

    void treeEdits()
    {
        QFETCH(QString, tree);
        QFETCH(Edit, edit);
        QFETCH(QString, expected);
        Project project = projectWith(tree);
        edit(project);
        QCOMPARE(notationOf(project.tree), expected);
    }

    void reordersOutOfRange_data()
    {
        QTest::addColumn<Edit>("edit");
        const auto folderMove = [](int from, int to) {
            return Edit([=](Project &p) { p.onFolderReorder(from, to); });
        };
        const auto cardMove = [](int item, int folder, int newItem, int newFolder) {
            return Edit([=](Project &p) { p.onCardReorder(item, folder, newItem, newFolder); });
        };
        QTest::newRow("old folder index past the end") << folderMove(2, 0);
        // Two folders exist and one is taken out, so the places left are 0 and 1.
        QTest::newRow("new folder index past the end") << folderMove(0, 2);
        QTest::newRow("negative folder index") << folderMove(-1, 0);
        QTest::newRow("card folder past the end") << cardMove(0, 2, 0, 0);
        QTest::newRow("card index past the end of its folder") << cardMove(2, 0, 0, 1);
        // Folder A has two cards. With the moved one taken out, a single card remains, so 1 is the
        // last valid place and 2 is refused.
        QTest::newRow("new place past the end of the same folder") << cardMove(0, 0, 2, 0);
        // B holds one card and loses none, so 1 would append and 2 is out of range.
        QTest::newRow("new place past the end of the other folder") << cardMove(0, 0, 2, 1);
    }

    void reordersOutOfRange()
    {
        QFETCH(Edit, edit);
        const QString tree = QStringLiteral("A:c1,c2|B:c3");
        Project project = projectWith(tree);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, edit(project));
        // The tree must be unchanged after the exception. A card removed before its new place was
        // checked would be missing here.
        QCOMPARE(notationOf(project.tree), tree);
    }

    void folderProperties_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QJsonObject>("expected");
        // Read from JSON instead of the notation, since these cases need a folder with exactly the
        // listed properties.
        const QByteArray named = R"([{"id":"f","type":"folder","properties":{"title":"A"}}])";
        const Edit edit = [](Project &p) {
            p.editFolder(QStringLiteral("f"), QStringLiteral("Z"), QStringLiteral("d"));
        };
        const Edit collapse = [](Project &p) { p.setFolderExpansion(QStringLiteral("f"), false); };
        QTest::newRow("edit sets title and description")
            << named << edit << QJsonObject{{"title", "Z"}, {"description", "d"}};
        // Editing sets title and description within the existing properties; replacing the whole
        // object would lose the expansion and open a collapsed folder again.
        QTest::newRow("edit keeps the expansion")
            << QByteArray(
                   R"([{"id":"f","type":"folder","properties":{"title":"A","expanded":false}}])")
            << edit << QJsonObject{{"title", "Z"}, {"description", "d"}, {"expanded", false}};
        QTest::newRow("collapse") << named << collapse
                                  << QJsonObject{{"title", "A"}, {"expanded", false}};
        // Expanding writes true and does not remove the property.
        QTest::newRow("expand again")
            << QByteArray(
                   R"([{"id":"f","type":"folder","properties":{"title":"A","expanded":false}}])")
            << Edit([](Project &p) { p.setFolderExpansion(QStringLiteral("f"), true); })
            << QJsonObject{{"title", "A"}, {"expanded", true}};
    }

    void folderProperties()
    {
        QFETCH(QByteArray, folder);
        QFETCH(Edit, edit);
        QFETCH(QJsonObject, expected);
        Project project = projectWith(QString());
        project.tree = TreeNode::listFromJson(folder);
        edit(project);
        // Whole objects are compared, so a property added or lost by accident fails the test too.
        QCOMPARE(project.tree.constFirst().properties, expected);
    }

    void folderName_data()
    {
        QTest::addColumn<QByteArray>("node");
        QTest::addColumn<QString>("name");
        QTest::newRow("title") << QByteArray(R"([{"type":"folder","properties":{"title":"A"}}])")
                               << QStringLiteral("A");
        // Only a missing title is replaced by the default name; the next row shows that an empty
        // one is kept as it is.
        QTest::newRow("no title") << QByteArray(R"([{"type":"folder"}])")
                                  << QStringLiteral("New added");
        QTest::newRow("empty title")
            << QByteArray(R"([{"type":"folder","properties":{"title":""}}])") << QString();
    }

    void folderName()
    {
        QFETCH(QByteArray, node);
        QFETCH(QString, name);
        QCOMPARE(TreeNode::listFromJson(node).constFirst().folderName(), name);
    }

    void folderNameOfACardNode()
    {
        // Written out by hand because the message is checked as well as the type. QFAIL leaves the
        // function, so a call that doesn't throw can't pass.
        try {
            TreeNode::card(QStringLiteral("c1")).folderName();
            QFAIL("a card node has no folder name");
        } catch (const std::logic_error &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("This treeNode doesn't belong to folder type, cant get "
                                    "folderName"));
        }
    }

    // Blocks are separated by one blank line, and the text ends without a line break.
    void toMarkdown_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<QString>("markdown");
        QTest::newRow("no folders") << QByteArray("[]") << QStringLiteral("# Book");
        QTest::newRow("empty folder without description")
            << QByteArray(R"([{"type":"folder","properties":{"title":"A"}}])")
            << QStringLiteral("# Book\n\n## A");
        // An empty description is left out entirely; a block for it would add two more line breaks
        // before the first card.
        QTest::newRow("empty description gives no block")
            << QByteArray(R"([{"type":"folder","properties":{"title":"A","description":""},)"
                          R"("children":[{"type":"kelo_card","id":"c1"}]}])")
            << QStringLiteral("# Book\n\n## A\n\n### One\n\nfirst\n* item");
        // Card Two has no content, yet its empty block is kept: the heading, a separator, nothing,
        // and another separator give four line breaks before "### One". Cards are treated
        // differently here from an empty description.
        QTest::newRow("description, then cards in folder order")
            << QByteArray(R"([{"type":"folder","properties":{"title":"A","description":"why"},)"
                          R"("children":[{"type":"kelo_card","id":"c2"},)"
                          R"({"type":"kelo_card","id":"c1"}]},)"
                          R"({"type":"folder","properties":{"title":"B"}}])")
            << QStringLiteral("# Book\n\n## A\n\nwhy\n\n### Two\n\n\n\n### One\n\nfirst\n* item"
                              "\n\n## B");
        // The tree may name a card the map doesn't have; it leaves neither a heading nor a gap.
        QTest::newRow("cards missing from the map are skipped")
            << QByteArray(R"([{"type":"folder","properties":{"title":"A"},)"
                          R"("children":[{"type":"kelo_card","id":"gone"},)"
                          R"({"type":"kelo_card","id":"c1"}]}])")
            << QStringLiteral("# Book\n\n## A\n\n### One\n\nfirst\n* item");
    }

    void toMarkdown()
    {
        QFETCH(QByteArray, tree);
        QFETCH(QString, markdown);
        Project project = Project::fromName(QStringLiteral("Book"));
        project.tree = TreeNode::listFromJson(tree);
        // Cards are looked up by the key, which has to equal the id in the tree node. The second
        // card is built without content for the description case.
        const QHash<QString, KeloCard> cards = {
            {QStringLiteral("c1"), KeloCard(QStringLiteral("c1"), QStringLiteral("One"),
                                            QStringLiteral("first\n* item"))},
            {QStringLiteral("c2"), KeloCard(QStringLiteral("c2"), QStringLiteral("Two"))},
        };
        QCOMPARE(project.toMarkdown(cards), markdown);
    }
};

// The entity needs no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestProjectTree)
#include "test_project_tree.moc"
