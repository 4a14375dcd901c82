/*
 * Hands note texts to MarkdownNoteReader::fromText and compares the title, body, tags, parents and
 * times it gets back. Two forms are told apart: our export, which opens with a heading, an id line
 * and an empty line and needs no conversion, and any other text, which may open with front matter
 * and is marked for conversion. The source path and the file time are the same constants in every
 * row and serve as fallbacks for the title and the times.
 */
#include "mdimport/markdown_note_reader.h"

#include <QTest>

// One note's text: our own export read back as written, other notes with
// their front matter taken apart and what it does not use kept as text.
class TestMarkdownNoteReader : public QObject {
    Q_OBJECT

private slots:
    void readsNote_data();
    void readsNote();
    void readsTimes_data();
    void readsTimes();
};

namespace {
const QDateTime modified = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
// The title falls back to the last part of the path without its ending, so it is "File name" here.
const MarkdownSource source{QStringLiteral("dir/File name.md"), QString(), QStringLiteral("dir")};
} // namespace

void TestMarkdownNoteReader::readsNote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("parents");

    const QStringList none;
    QTest::newRow("no front matter: title from the file name")
        << "Some *text*" << "File name" << "Some *text*" << true << none << none;
    // Three list entries give four tags, because "b c" is split at the blank; the hash of '#d' is
    // dropped. The quotes keep the colon in the title, and the alias is cut from the parent link.
    QTest::newRow("front matter title, inline tag list, parent link")
        << "---\ntitle: \"The: title\"\ntags: [a, \"b c\", '#d']\nup: \"[[Top|alias]]\"\n---\nBody"
        << "The: title" << "Body" << true << QStringList{"a", "b", "c", "d"}
        << QStringList{"Top"};
    QTest::newRow("block lists, parent key, several parents")
        << "---\ntags:\n  - x\n  - y/z\nparent:\n  - \"[[P1]]\"\n  - \"[[P2#h]]\"\n---\n"
        << "File name" << "" << true << QStringList{"x", "y/z"} << QStringList{"P1", "P2"};
    QTest::newRow("comma-separated tags, plain parent title")
        << "---\ntags: one, two\nup: Plain\n---\nB" << "File name" << "B" << true
        << QStringList{"one", "two"} << QStringList{"Plain"};
    // Only the title line is taken out. The rest keeps its order, and the indented line stays
    // below its key.
    QTest::newRow("other keys kept as text before the body")
        << "---\naliases: [A1]\ntitle: T\nauthor: me\n  nested: 1\n---\nBody"
        << "T" << "aliases: [A1]\nauthor: me\n  nested: 1\nBody" << true << none << none;
    // Without a closing line nothing is taken from the block, not even the title.
    QTest::newRow("unclosed front matter is body")
        << "---\ntitle: T\nno end" << "File name" << "---\ntitle: T\nno end" << true << none
        << none;
    QTest::newRow("rule later in the text is no front matter")
        << "Intro\n---\ntitle: T\n---" << "File name" << "Intro\n---\ntitle: T\n---" << true
        << none << none;
    QTest::newRow("Windows line ends")
        << "---\r\ntitle: W\r\n---\r\nA\r\nB" << "W" << "A\nB" << true << none << none;
    // The lists are read link by link and not split at commas, so "t, 2" remains one tag. The
    // first empty line ends the properties; everything after it is the body, up to the last line
    // end.
    QTest::newRow("our export, all lines")
        << "# a/b title\n* id: abcdefghijklmnopqrstu\n* tags: [[t1]], [[t, 2]]\n"
           "* parents: [[P]], [[Q]]\n* children: [[C]]\n\n* item\n\n# kept heading\n"
        << "a/b title" << "* item\n\n# kept heading\n" << false << QStringList{"t1", "t, 2"}
        << QStringList{"P", "Q"};
    QTest::newRow("our export, only the id, empty content")
        << "# T\n* id: x\n\n" << "T" << "" << false << none << none;
    // A line that looks like a property is content once the empty line has passed.
    QTest::newRow("our export, content starting with a property-like line")
        << "# T\n* id: x\n\n* tags: [[not a tag]]" << "T" << "* tags: [[not a tag]]" << false
        << none << none;
    // The header uses plain line ends, so the "\r\n" further down belongs to the content and must
    // survive.
    QTest::newRow("our export keeps the content's own line ends")
        << "# T\n* id: x\n\na\r\nb" << "T" << "a\r\nb" << false << none << none;
    // Here the header has "\r\n" as well, which shows that the whole file was changed, so the body
    // is turned back to "\n".
    QTest::newRow("our export whose line ends were all changed")
        << "# T\r\n* id: x\r\n\r\na\r\nb" << "T" << "a\nb" << false << none << none;
    // The empty line is part of what marks an export. Without it the heading is ordinary text and
    // the title comes from the file name.
    QTest::newRow("heading and id without the empty line is plain Markdown")
        << "# T\n* id: x\ntext" << "File name" << "# T\n* id: x\ntext" << true << none << none;
}

void TestMarkdownNoteReader::readsNote()
{
    QFETCH(QString, text);
    const ImportedNote note = MarkdownNoteReader::fromText(source, text, modified);
    QTEST(note.title, "title");
    QTEST(note.body, "body");
    QTEST(note.needsConversion, "converted");
    QTEST(note.tags, "tags");
    QTEST(note.parentTitles, "parents");
    QCOMPARE(note.source.relativePath, source.relativePath);
}

void TestMarkdownNoteReader::readsTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("created");
    QTest::addColumn<QDateTime>("updated");
    QTest::addColumn<QString>("body");

    const QDateTime day(QDate(2021, 2, 3), QTime(0, 0));
    const QDateTime moment(QDate(2021, 2, 3), QTime(4, 5, 6));
    QTest::newRow("none: the file's time") << "x" << modified << modified << "x";
    // A date alone means midnight. The missing "updated" falls back to the file's time, not to the
    // created date.
    QTest::newRow("date only") << "---\ncreated: 2021-02-03\n---\nx" << day << modified << "x";
    // Both separators, "T" and a blank, are read, with or without quotes, and the fraction .789 is
    // dropped.
    QTest::newRow("date and time, both keys")
        << "---\ncreated: 2021-02-03T04:05:06\nupdated: \"2021-02-03 04:05:06.789\"\n---\nx"
        << moment << moment << "x";
    // A value that cannot be read as a time is not lost: the line moves into the body and the
    // file's time is used.
    QTest::newRow("not a time: kept as text")
        << "---\ncreated: last spring\n---\nx" << modified << modified << "created: last spring\nx";
    QTest::newRow("our export: the file's time") << "# T\n* id: i\n\nx" << modified << modified
                                                 << "x";
}

void TestMarkdownNoteReader::readsTimes()
{
    QFETCH(QString, text);
    const ImportedNote note = MarkdownNoteReader::fromText(source, text, modified);
    QTEST(note.createdAt, "created");
    QTEST(note.updatedAt, "updated");
    QTEST(note.body, "body");
}

QTEST_GUILESS_MAIN(TestMarkdownNoteReader)
#include "test_markdown_note_reader.moc"
