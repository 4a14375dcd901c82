/*
 * Checks how a text and a query are split into runs of plain text, hits and tag marks, and how
 * those runs become styled text. The table tests fetch a row, call SearchHighlight and flatten the
 * result with described(), so a run compares as one prefixed string. Plain runs are expected
 * around a hit even where they are empty, so a change in how runs are cut fails here although the
 * text on screen would look the same.
 */
#include "ui/search/search_highlight.h"

#include <QTest>

// The hit texts of the search bar: which part of a title, content or tag name
// shows, and which part is marked.
class TestSearchHighlight : public QObject {
    Q_OBJECT

private slots:
    // Qt Test fills the table from the slot with the _data suffix and then runs its namesake once
    // per row, so the two names must stay paired.
    void cardText_data();
    void cardText();
    void tagName_data();
    void tagName();
    void styledTextIsEscaped();
};

namespace {
// "0:plain", "1:hit", "#:mark"; a "multi" entry at the end for the multi-line form.
QStringList described(const HighlightedText &highlighted)
{
    QStringList result;
    for (const HighlightRun &run : highlighted.runs) {
        const char *kind = run.kind == HighlightRun::Kind::hit       ? "1:"
                           : run.kind == HighlightRun::Kind::tagMark ? "#:"
                                                                     : "0:";
        result << QLatin1String(kind) + run.text;
    }
    // The form is compared as one more entry at the end, so expectations for the single-line form
    // must leave it out.
    if (highlighted.multiLine) {
        result << QStringLiteral("multi");
    }
    return result;
}

// n characters, none of them a letter of the queries below.
QString filler(int n, QChar ch = QLatin1Char('.'))
{
    return QString(n, ch);
}
} // namespace

void TestSearchHighlight::cardText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("runs");

    // 100 characters: the hit at 60, 37 after it: 20 before it show.
    QTest::newRow("hit in the middle: 20 before")
        << filler(60) + "fox" + filler(37) << "fox"
        << QStringList{"0:" + filler(20), "1:fox", "0:" + filler(37)};
    QTest::newRow("hit near the start: from the start")
        << filler(10) + "fox" + filler(87) << "fox"
        << QStringList{"0:" + filler(10), "1:fox", "0:" + filler(87)};
    // Two characters follow the hit, so 38 go before it to make 40 in all. With 37 following, as
    // in the first row, that sum would leave 3, and the minimum of 20 applies instead.
    QTest::newRow("hit near the end: 38 before")
        << filler(95) + "fox" + filler(2) << "fox"
        << QStringList{"0:" + filler(38), "1:fox", "0:" + filler(2)};
    QTest::newRow("hit at the very end: 40 before")
        << filler(50) + "fox"
        << "fox" << QStringList{"0:" + filler(40), "1:fox", "0:"};
    QTest::newRow("hit at the very start")
        << "fox" + filler(5) << "fox" << QStringList{"0:", "1:fox", "0:" + filler(5)};
    QTest::newRow("letter case of the text kept")
        << "The FOX ran"
        << "fox" << QStringList{"0:The ", "1:FOX", "0: ran"};
    QTest::newRow("query trimmed") << "a fox"
                                   << "  fox" << QStringList{"0:a ", "1:fox", "0:"};
    QTest::newRow("line feeds read as spaces") << "one\nfox\ntwo"
                                               << "fox" << QStringList{"0:one ", "1:fox", "0: two"};
    QTest::newRow("no hit: the whole text on one line") << "no\nhit"
                                                        << "fox" << QStringList{"0:no hit"};
    QTest::newRow("chinese") << "这是卡片笔记"
                             << "卡片" << QStringList{"0:这是", "1:卡片", "0:笔记"};
    QTest::newRow("pattern characters are literal")
        << "x%_[\"y"
        << "%_[\"" << QStringList{"0:x", "1:%_[\"", "0:y"};
    // Lines without a query word drop out: two of the five remain, joined by a run holding just
    // the line feed. A kept line starts and ends with a plain run, here an empty one after Fox and
    // after dog.
    QTest::newRow("several words: the lines holding one, in red in their case")
        << "one\nThe Fox\ntwo\na dog\nthree"
        << "fox dog"
        << QStringList{"0:The ", "1:Fox", "0:", "0:\n", "0:a ", "1:dog", "0:", "multi"};
    QTest::newRow("several words, mixed chinese and latin")
        << "卡片 card\n无关\n笔记Card"
        << "卡片 card"
        << QStringList{
               "0:", "1:卡片", "0: ", "1:card", "0:", "0:\n", "0:笔记", "1:Card", "0:", "multi"};
    QTest::newRow("several words, none found: the whole text on one line")
        << "one\ntwo"
        << "fox dog" << QStringList{"0:one two"};
    // A trailing space is enough to select the multi-line form, while the leading spaces in the
    // trimmed row are not.
    QTest::newRow("trailing space makes several words")
        << "a fox"
        << "fox " << QStringList{"0:a ", "1:fox", "0:", "multi"};
}

void TestSearchHighlight::cardText()
{
    // QFETCH looks a column up by the variable's name, so names and types must match those in the
    // data slot.
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(QStringList, runs);
    QCOMPARE(described(SearchHighlight::cardText(text, query)), runs);
}

void TestSearchHighlight::tagName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("runs");

    QTest::newRow("hit inside") << "programming"
                                << "gram" << QStringList{"#:# ", "0:pro", "1:gram", "0:ming"};
    // 26 characters stand before the hit, so the first 11 are cut, with no ellipsis in their
    // place.
    QTest::newRow("the 15 characters before the hit")
        << "a-very-long-tag-name-with-gram"
        << "gram" << QStringList{"#:# ", "0:-tag-name-with-", "1:gram", "0:"};
    QTest::newRow("exactly 15 before")
        << filler(15) + "x"
        << "x" << QStringList{"#:# ", "0:" + filler(15), "1:x", "0:"};
    QTest::newRow("hit at the start") << "grammar"
                                      << "gram" << QStringList{"#:# ", "0:", "1:gram", "0:mar"};
    QTest::newRow("upper case query") << "network"
                                      << "NET" << QStringList{"#:# ", "0:", "1:net", "0:work"};
    // Unlike in card texts, the space counts as part of the query. A miss gives the bare name
    // without the leading mark run.
    QTest::newRow("query not trimmed: no hit") << "net"
                                               << " net" << QStringList{"0:net"};
    QTest::newRow("no hit") << "abc"
                            << "x" << QStringList{"0:abc"};
}

void TestSearchHighlight::tagName()
{
    QFETCH(QString, name);
    QFETCH(QString, query);
    QFETCH(QStringList, runs);
    QCOMPARE(described(SearchHighlight::tagName(name, query)), runs);
}

void TestSearchHighlight::styledTextIsEscaped()
{
    const HighlightedText highlighted = SearchHighlight::cardText("<i>a&x\ny a", "a y");
    const QString hit = QStringLiteral("<font color=\"#ff0000\">%1</font>");
    // Escaping has to happen on the text of a run before the font tags go around it; done on the
    // joined result it would turn the tags into visible text. The second colour does not appear,
    // since a card text has no tag mark.
    QCOMPARE(highlighted.toStyledText(Qt::red, Qt::green),
             "&lt;i&gt;" + hit.arg("a") + "&amp;x<br>" + hit.arg("y") + " " + hit.arg("a"));
}

QTEST_APPLESS_MAIN(TestSearchHighlight)
#include "test_search_highlight.moc"
