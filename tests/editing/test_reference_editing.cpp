/*
 * Checks the functions that decide, from a text and its selection, whether the caret is in a
 * "[[...]]" reference, what has been typed there and what choosing a title does. Each function has
 * a table of marked texts and a test that parses them and compares the answer. The functions
 * differ on purpose in how they treat selections, line feeds and a missing closing pair, so
 * similar rows have different answers in different tables. A last test covers offsets beyond the
 * text.
 */
#include "editing/reference_editing.h"
#include "editing_test_support.h"

#include <QTest>

namespace {

// An absent answer, written into the tables' text columns.
const QString none = QStringLiteral("(none)");

// Keeps an absent answer apart from an empty one: "[[|]]" has the empty string inside it, while a
// text without pairs has no answer.
QString orNone(const std::optional<QString> &text)
{
    return text.value_or(none);
}

} // namespace

class TestReferenceEditing : public QObject {
    Q_OBJECT

private slots:
    void textInsideReference_data();
    void textInsideReference();
    void caretLeftReference_data();
    void caretLeftReference();
    void suggestionQuery_data();
    void suggestionQuery();
    void chooseSuggestion_data();
    void chooseSuggestion();
    void endsWithOpeningPair_data();
    void endsWithOpeningPair();
    void selectionBeyondTheTextHasNoCaret();
};

void TestReferenceEditing::textInsideReference_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("expected");

    // The answer covers both sides of the caret, from the opening pair before it to the closing
    // pair after it.
    QTest::newRow("between the pairs") << "x [[ab|cd]] y"
                                       << "abcd";
    QTest::newRow("empty reference") << "[[|]]"
                                     << "";
    QTest::newRow("caret right after [[") << "[[|ab]]"
                                          << "ab";
    QTest::newRow("caret right before ]]") << "[[ab|]]"
                                           << "ab";
    // The search goes backwards from the caret, so the nearest "[[" wins and the closed reference
    // before it is left out.
    QTest::newRow("last [[ before the caret") << "[[a]] [[b|]]"
                                              << "b";
    QTest::newRow("earlier line holds a reference") << "[[x]]\n[[ab|]]"
                                                    << "ab";
    // A line feed between the pairs rules the reference out, on whichever side of the caret it
    // stands. One before the opening pair, as in the row above, does no harm.
    QTest::newRow("line feed before the caret") << "[[a\nb|]]" << none;
    QTest::newRow("line feed after the caret") << "[[a|b\nc]]" << none;
    QTest::newRow("no pairs") << "plain|text" << none;
    QTest::newRow("no closing pair") << "[[ab|" << none;
    QTest::newRow("no opening pair") << "ab|]]" << none;
    QTest::newRow("caret before the reference") << "|[[ab]]" << none;
    QTest::newRow("caret after the reference") << "[[ab]]|" << none;
    // Just one "]" follows the caret here, so no closing pair is found.
    QTest::newRow("caret inside the closing pair") << "[[ab]|]" << none;
    // The pairs need not belong together: between two references the text
    // from the first "[[" to the second "]]" counts.
    QTest::newRow("caret between two references") << "[[a]] b| [[c]]"
                                                  << "a]] b [[c";
    // This function wants a collapsed selection; the same text with a bare caret would give "ab".
    QTest::newRow("forward selection") << "[[^ab|]]" << none;
    QTest::newRow("backward selection") << "[[|ab^]]" << none;
    QTest::newRow("no selection") << "[[ab]]" << none;
    QTest::newRow("surrogate pairs") << "[[😀|😀]]"
                                     << "😀😀";
}

void TestReferenceEditing::textInsideReference()
{
    QFETCH(QString, marked);
    QFETCH(QString, expected);

    const MarkedText value = parseMarks(marked);
    QCOMPARE(orNone(ReferenceEditing::textInsideReference(value.text, value.selection)), expected);
}

void TestReferenceEditing::caretLeftReference_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<bool>("left");

    // The caret has left when no "[[" stands before it, or when a "]]" stands between the last
    // "[[" and the caret. A reference still being typed needs no closing pair.
    QTest::newRow("typing a title") << "[[ab|" << false;
    QTest::newRow("inside a closed reference") << "[[ab|]]" << false;
    QTest::newRow("right after [[") << "x [[|" << false;
    QTest::newRow("past the closing pair") << "[[ab]]|" << true;
    QTest::newRow("past the closing pair and more") << "[[ab]] c|" << true;
    QTest::newRow("no [[ before the caret") << "ab|[[c]]" << true;
    // With the caret between the brackets just one "[" precedes it, which is no opening pair.
    QTest::newRow("half an opening pair") << "[|[" << true;
    // The "]]" belongs before the last "[[" and so does not count.
    QTest::newRow("new reference after a closed one") << "[[a]] [[b|" << false;
    QTest::newRow("line feed does not close") << "[[a\nb|" << false;
    // The caret is the extent: a backward selection looks before its start.
    QTest::newRow("forward selection past ]]") << "[[^ab]]|" << true;
    QTest::newRow("backward selection from past ]]") << "[[|ab]]^" << false;
    // Without a selection there is no caret that could have left, so the answer is false.
    QTest::newRow("no selection") << "[[ab]]" << false;
}

void TestReferenceEditing::caretLeftReference()
{
    QFETCH(QString, marked);
    QFETCH(bool, left);

    const MarkedText value = parseMarks(marked);
    QCOMPARE(ReferenceEditing::caretLeftReference(value.text, value.selection), left);
}

void TestReferenceEditing::suggestionQuery_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty query") << "[[|]]"
                                 << "";
    QTest::newRow("typed title") << "[[ab|]]"
                                 << "ab";
    // Just the part before the caret is the query; textInsideReference() would return "abcd" for
    // this text.
    QTest::newRow("caret inside the title") << "[[ab|cd]]"
                                            << "ab";
    QTest::newRow("last [[ counts") << "x [[a]] [[bc|"
                                    << "bc";
    // The query does not stop at a closing pair. Noticing that the caret has moved past one is the
    // job of caretLeftReference(), which returns true for this text.
    QTest::newRow("past a closed reference") << "[[ab]] c|"
                                             << "ab]] c";
    QTest::newRow("line feed kept") << "[[a\nb|"
                                    << "a\nb";
    // A selection need not be collapsed here; the query runs up to the extent. In the backward row
    // the extent is right after "[[", which gives an empty query.
    QTest::newRow("forward selection") << "[[^ab|]]"
                                       << "ab";
    QTest::newRow("backward selection") << "[[|ab^]]"
                                        << "";
    QTest::newRow("no [[") << "ab|]]" << none;
    QTest::newRow("no selection") << "[[ab]]" << none;
}

void TestReferenceEditing::suggestionQuery()
{
    QFETCH(QString, marked);
    QFETCH(QString, expected);

    const MarkedText value = parseMarks(marked);
    QCOMPARE(orNone(ReferenceEditing::suggestionQuery(value.text, value.selection)), expected);
}

void TestReferenceEditing::chooseSuggestion_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty reference") << "[[|]]"
                                     << "Alpha"
                                     << "[[Alpha]]|";
    QTest::newRow("typed query replaced") << "[[al|]]"
                                          << "Alpha"
                                          << "[[Alpha]]|";
    // The whole title is replaced, not just the query "ab" before the caret. The caret lands
    // behind the closing pair, at 2 + 2 + 5 + 2 = 11.
    QTest::newRow("text on both sides replaced") << "x [[ab|cd]] y"
                                                 << "Alpha"
                                                 << "x [[Alpha]]| y";
    // The pairs nearest to the caret mark what is replaced, so the neighbours stay as they are.
    QTest::newRow("other references kept") << "[[a]] [[b|]] [[c]]"
                                           << "Alpha"
                                           << "[[a]] [[Alpha]]| [[c]]";
    // Unlike textInsideReference(), choosing accepts a line feed between the pairs and replaces it
    // with the rest.
    QTest::newRow("reference over two lines") << "[[a\nb|]]"
                                              << "Alpha"
                                              << "[[Alpha]]|";
    QTest::newRow("surrogate pairs") << "😀[[|]]"
                                     << "β😀"
                                     << "😀[[β😀]]|";
    // Both pairs must be present; otherwise there is no result at all, rather than the unchanged
    // text.
    QTest::newRow("no closing pair") << "[[ab|"
                                     << "Alpha" << none;
    QTest::newRow("no opening pair") << "ab|]]"
                                     << "Alpha" << none;
    QTest::newRow("no selection") << "[[ab]]"
                                  << "Alpha" << none;
}

void TestReferenceEditing::chooseSuggestion()
{
    QFETCH(QString, marked);
    QFETCH(QString, title);
    QFETCH(QString, expected);

    const MarkedText value = parseMarks(marked);
    const auto choice = ReferenceEditing::chooseSuggestion(value.text, value.selection, title);
    // The result is read just when there is one; an absent choice is compared as the "(none)"
    // text.
    QCOMPARE(choice ? withCaret(choice->text, choice->caret) : none, expected);
}

void TestReferenceEditing::endsWithOpeningPair_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<bool>("ends");

    QTest::newRow("right after [[") << "a [[|" << true;
    QTest::newRow("before closing pair") << "[[|]]" << true;
    QTest::newRow("one bracket") << "[|" << false;
    QTest::newRow("text after [[") << "[[a|" << false;
    QTest::newRow("empty text") << "|" << false;
    // The text before the start of the selection is what counts, whichever end is the caret. Here
    // and in the backward row the start is 2, right after "[["; in the row after those it is 3 and
    // "a" intervenes.
    QTest::newRow("forward selection from [[") << "[[^ab|" << true;
    QTest::newRow("backward selection to [[") << "[[|ab^" << true;
    QTest::newRow("selection starting after text") << "[[a^b|" << false;
    // The text does end with "[[", but without a selection there is no position to look before.
    QTest::newRow("no selection") << "[[" << false;
}

void TestReferenceEditing::endsWithOpeningPair()
{
    QFETCH(QString, marked);
    QFETCH(bool, ends);

    const MarkedText value = parseMarks(marked);
    QCOMPARE(ReferenceEditing::endsWithOpeningPair(value.text, value.selection), ends);
}

void TestReferenceEditing::selectionBeyondTheTextHasNoCaret()
{
    const QString text = QStringLiteral("[[ab]]");
    // Offset 7 in a text of 6 characters. Such a selection has to be treated like none, giving
    // false or an absent answer, instead of being cut down to the end of the text, where
    // caretLeftReference() would return true.
    const TextSelection beyond = TextSelection::collapsed(text.size() + 1);
    QVERIFY(!ReferenceEditing::textInsideReference(text, beyond));
    QVERIFY(!ReferenceEditing::caretLeftReference(text, beyond));
    QVERIFY(!ReferenceEditing::suggestionQuery(text, beyond));
    QVERIFY(!ReferenceEditing::chooseSuggestion(text, beyond, QStringLiteral("A")));
    QVERIFY(!ReferenceEditing::endsWithOpeningPair(text, beyond));
}

QTEST_GUILESS_MAIN(TestReferenceEditing)
#include "test_reference_editing.moc"
