/*
 * Checks from a table of rows that head() cuts a content after a number of lines, or earlier when
 * the characters reach a budget.
 */
#include "ui/text/visible_lines.h"

#include <QTest>

// What a view cut after a number of lines builds of a content.
class TestVisibleLines : public QObject {
    Q_OBJECT

private slots:
    void head_data();
    void head();
};

void TestVisibleLines::head_data()
{
    using VisibleLines::charactersPerLine;
    using VisibleLines::maximumCharacters;
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("head");
    QTest::newRow("empty") << "" << 3 << "";
    QTest::newRow("fewer lines") << "a\nb" << 3 << "a\nb";
    QTest::newRow("as many lines") << "a\nb\nc" << 3 << "a\nb\nc";
    QTest::newRow("more lines") << "a\nb\nc\nd" << 3 << "a\nb\nc";
    // Two empty lines are kept; the break that ends the second is dropped, leaving a single "\n".
    QTest::newRow("empty lines count") << "\n\n\nd" << 2 << "\n";
    QTest::newRow("one line too long for the lines")
        << QString(3 * charactersPerLine, u'x') << 2 << QString(2 * charactersPerLine, u'x');
    // The budget covers the whole content: "a\n" uses 2 of the 2 * charactersPerLine characters,
    // and the long line gets the rest.
    QTest::newRow("long line after short ones")
        << QStringLiteral("a\n") + QString(3 * charactersPerLine, u'x') << 2
        << QStringLiteral("a\n") + QString(2 * charactersPerLine - 2, u'x');
    // So many lines would allow more than maximumCharacters, which then sets the limit.
    QTest::newRow("every line, up to the maximum")
        << QString(2 * maximumCharacters, u'x') << 9999 << QString(maximumCharacters, u'x');
}

void TestVisibleLines::head()
{
    QFETCH(QString, content);
    QFETCH(int, lines);
    QTEST(VisibleLines::head(content, lines), "head");
}

QTEST_GUILESS_MAIN(TestVisibleLines)
#include "test_visible_lines.moc"
