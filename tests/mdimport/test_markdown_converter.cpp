/*
 * Runs rows of Markdown through MarkdownConverter and compares the card content, tags and
 * attachment paths it returns. Each row names the folder its note lies in, because relative links
 * are resolved against it; an empty name is the top folder. The _data functions declare columns
 * that the matching tests fetch by name and type, so both must change together. Every row gets its
 * own link table from folderLinks() and its own converter, so no row depends on another.
 */
#include "mdimport/markdown_converter.h"
#include "mdimport/note_links.h"

#include <QTest>

// Markdown of other notes applications turned into card markup, line by line
// and inside lines; what the markup cannot say stays as it was written.
class TestMarkdownConverter : public QObject {
    Q_OBJECT

private slots:
    void convertsToCardMarkup_data();
    void convertsToCardMarkup();
    void collectsTagsAndAttachments_data();
    void collectsTagsAndAttachments();
};

namespace {
// Notes of a small folder: "Alpha" (alpha.md, titled by its front matter),
// "Beta" at the top and "sub/Beta" below, whose title got a suffix.
NoteLinks folderLinks()
{
    // The two notes called Beta tell lookup by name from lookup by path: the rows expect [[Beta]]
    // to reach the one added first and [[sub/Beta]] to reach "Beta (2)".
    NoteLinks links;
    links.add({QStringLiteral("alpha.md"), {}, {}}, QStringLiteral("Alpha"));
    links.add({QStringLiteral("Beta.md"), {}, {}}, QStringLiteral("Beta"));
    links.add({QStringLiteral("sub/Beta.md"), {}, QStringLiteral("sub")}, QStringLiteral("Beta (2)"));
    links.add({QStringLiteral("sub/Gamma Ray.md"), {}, QStringLiteral("sub")},
              QStringLiteral("Gamma Ray"));
    return links;
}
} // namespace

void TestMarkdownConverter::convertsToCardMarkup_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("expected");

    const QString top;
    QTest::newRow("bold with stars stays") << top << "a **b** c" << "a **b** c";
    QTest::newRow("bold with underscores") << top << "a __b c__ d" << "a **b c** d";
    QTest::newRow("italic with underscore") << top << "_i_ and *j*" << "*i* and *j*";
    // An underscore between letters opens no italics, or names such as this one would lose
    // characters.
    QTest::newRow("underscores inside words stay") << top << "snake_case_name" << "snake_case_name";
    QTest::newRow("dash item") << top << "- one" << "* one";
    QTest::newRow("plus item, indented") << top << "    + two" << "    * two";
    QTest::newRow("star item") << top << "* three" << "* three";
    // The number is dropped, since dash, plus, star and numbered items all end up as the one star
    // item.
    QTest::newRow("numbered item") << top << "12. twelve" << "* twelve";
    QTest::newRow("item with formatting") << top << "- __b__ [[alpha]]" << "* **b** [[Alpha]]";
    QTest::newRow("rule stays") << top << "---" << "---";
    QTest::newRow("inline formula") << top << "so $x^2$ holds" << "so $$x^2$$ holds";
    QTest::newRow("display formula stays") << top << "$$\\sum$$" << "$$\\sum$$";
    // Two dollars on a line are not enough for a formula: here they would enclose "5 or ".
    QTest::newRow("prices are no formula") << top << "costs $5 or $6" << "costs $5 or $6";
    // The italic in the middle line would become *a* elsewhere, so this row fails if the open
    // block is forgotten from one line to the next.
    QTest::newRow("formula block kept verbatim")
        << top << "$$\n_a_ - b\n$$" << "$$\n_a_ - b\n$$";
    QTest::newRow("wiki link by file name") << top << "see [[alpha]]" << "see [[Alpha]]";
    // The alias is lost on purpose: the link is written with the title of the card it leads to.
    QTest::newRow("wiki link with alias") << top << "[[alpha|the first]]" << "[[Alpha]]";
    QTest::newRow("wiki link to a heading") << top << "[[Beta#Part two]]" << "[[Beta]]";
    QTest::newRow("wiki link with heading and alias") << top << "[[Beta#x|y]]" << "[[Beta]]";
    QTest::newRow("a shared name goes to the first note") << top << "[[Beta]]" << "[[Beta]]";
    QTest::newRow("wiki link by path") << top << "[[sub/Beta]]" << "[[Beta (2)]]";
    QTest::newRow("wiki link outside the folder") << top << "[[Elsewhere]]" << "[[Elsewhere]]";
    // No note is named before the hash, so there is nothing to link to and the heading's text
    // alone remains.
    QTest::newRow("heading of the same note") << top << "[[#Intro]]" << "Intro";
    QTest::newRow("link to a note") << top << "[text](alpha.md)" << "[[Alpha]]";
    // Three steps are needed here: #top is cut off, %20 becomes a blank, and the rest is looked up
    // below "sub", giving "sub/Gamma Ray.md".
    QTest::newRow("link to a note, percent-encoded, from a subfolder")
        << "sub" << "[g](Gamma%20Ray.md#top)" << "[[Gamma Ray]]";
    QTest::newRow("link up a folder") << "sub" << "[a](../alpha.md)" << "[[Alpha]]";
    QTest::newRow("external link") << top << "[site](https://example.org/a)"
                                   << "site (https://example.org/a)";
    QTest::newRow("external link with title")
        << top << "[site](https://e.org \"Title\")" << "site (https://e.org)";
    QTest::newRow("link to a file that is no note") << top << "[pdf](doc.pdf)" << "pdf (doc.pdf)";
    QTest::newRow("heading") << top << "# Title" << "**Title**";
    // The level is not kept: one hash and six both give a bold line, and the closing hashes go
    // too.
    QTest::newRow("deep heading with closing hashes") << top << "###### Deep ##" << "**Deep**";
    QTest::newRow("heading with a link") << top << "## On [[alpha]]" << "**On [[Alpha]]**";
    QTest::newRow("a lone hash stays") << top << "#" << "#";
    QTest::newRow("tag line is no heading") << top << "#idea" << "#idea";
    // The file name alone is shown, decoded: "img/cat%201.png" gives "cat 1.png".
    QTest::newRow("image") << top << "![a cat](img/cat%201.png)" << "[cat 1.png]";
    QTest::newRow("embed") << top << "![[diagram.svg|200]]" << "[diagram.svg]";
    QTest::newRow("inline code verbatim") << top << "`__x__ [[y]]`" << "`__x__ [[y]]`";
    // The text is \_a_ once C++ has read the literal. The backslash takes the first underscore out
    // of play, so the second has no partner.
    QTest::newRow("escape verbatim") << top << "\\_a_" << "\\_a_";
    QTest::newRow("fenced code verbatim")
        << top << "```cpp\n- a __b__\n```\n- c" << "```cpp\n- a __b__\n```\n* c";
    // The backticks inside are content. If they closed the block, _x_ would be converted; _y_
    // after the real end shows that conversion starts again.
    QTest::newRow("tilde fence closes only on its own kind")
        << top << "~~~\n```\n_x_\n~~~\n_y_" << "~~~\n```\n_x_\n~~~\n*y*";
    QTest::newRow("tables and quotes stay as text")
        << top << "| a | b |\n> quote" << "| a | b |\n> quote";
    QTest::newRow("last line converted") << top << "a\n\n_end_" << "a\n\n*end*";
}

void TestMarkdownConverter::convertsToCardMarkup()
{
    QFETCH(QString, folder);
    QFETCH(QString, markdown);
    QFETCH(QString, expected);
    const NoteLinks links = folderLinks();
    QCOMPARE(MarkdownConverter(links, folder).convert(markdown).content, expected);
}

void TestMarkdownConverter::collectsTagsAndAttachments_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("attachments");

    // Tags keep the order in which they first appear, and the second #a adds nothing.
    QTest::newRow("tags at start, after a blank, nested, repeated")
        << QString() << "#a text #b/c and #a" << QStringList{"a", "b/c"} << QStringList{};
    QTest::newRow("numbers, anchors and code are no tags")
        << QString() << "issue #12, x#y, `#code`, [l](p.md#h)" << QStringList{}
        << QStringList{};
    // The hash of the heading itself is followed by a blank and makes no tag; the slash that ends
    // "#now/" is cut off.
    QTest::newRow("tag in a heading and a list item")
        << QString() << "# Plan #work\n- do #now/" << QStringList{"work", "now"}
        << QStringList{};
    QTest::newRow("tags in fenced code are none")
        << QString() << "```\n#not\n```" << QStringList{} << QStringList{};
    QTest::newRow("unicode tag") << QString() << "#想法" << QStringList{"想法"} << QStringList{};
    // The image path is joined to the note's folder, the embed keeps its name as written, and the
    // web address stays whole. The second pics/a.png is not listed again.
    QTest::newRow("attachments from a subfolder, each once")
        << "notes" << "![](pics/a.png) ![[b.pdf]] ![x](pics/a.png) ![r](https://e.org/c.jpg)"
        << QStringList{} << QStringList{"notes/pics/a.png", "b.pdf", "https://e.org/c.jpg"};
}

void TestMarkdownConverter::collectsTagsAndAttachments()
{
    QFETCH(QString, folder);
    QFETCH(QString, markdown);
    QFETCH(QStringList, tags);
    QFETCH(QStringList, attachments);
    const NoteLinks links = folderLinks();
    const MarkdownConverter::Result result = MarkdownConverter(links, folder).convert(markdown);
    QCOMPARE(result.tags, tags);
    QCOMPARE(result.attachments, attachments);
}

QTEST_GUILESS_MAIN(TestMarkdownConverter)
#include "test_markdown_converter.moc"
