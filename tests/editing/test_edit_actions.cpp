/*
 * Runs the insert actions on a real controller and compares the resulting text and caret. Each
 * table row holds an action kind, a marked input and the marked text expected; execute() parses
 * the input, loads it into a controller, runs the action built by actionOfKind() and writes the
 * caret back as "|". A separate test covers the change signal and the composing range.
 */
#include "editing/insert_bold_action.h"
#include "editing/insert_italic_action.h"
#include "editing/insert_latex_action.h"
#include "editing/insert_list_action.h"
#include "editing/insert_reference_action.h"
#include "editing/insert_right_pair_reference_action.h"
#include "editing/text_editor_controller.h"
#include "editing_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Maps the first column of the table to an action bound to the controller, which must outlive it.
// An unlisted kind aborts the run through qFatal, so a misspelt row cannot pass unnoticed.
std::unique_ptr<BaseEditAction> actionOfKind(const QString &kind, TextEditorController &controller)
{
    if (kind == u"bold") {
        return std::make_unique<InsertBoldAction>(controller);
    }
    if (kind == u"italic") {
        return std::make_unique<InsertItalicAction>(controller);
    }
    if (kind == u"latex") {
        return std::make_unique<InsertLatexAction>(controller);
    }
    if (kind == u"reference") {
        return std::make_unique<InsertReferenceAction>(controller);
    }
    if (kind == u"right pair") {
        return std::make_unique<InsertRightPairReferenceAction>(controller);
    }
    if (kind == u"list") {
        return std::make_unique<InsertListAction>(controller);
    }
    qFatal("unknown action kind");
}

// Puts the kind into the row name, as in "bold: caret", because the wrapping cases reuse the same
// names for several kinds and would otherwise be indistinguishable in the output.
void addRow(const char *kind, const char *name, const QString &marked, const QString &expected)
{
    QTest::addRow("%s: %s", kind, name) << QString::fromUtf8(kind) << marked << expected;
}

// The same cases for every kind that wraps the selection in a pair of markers.
void addWrappingRows(const char *kind, const QString &opening, const QString &closing)
{
    addRow(kind, "caret", "ab|cd", "ab" + opening + "|" + closing + "cd");
    addRow(kind, "empty text", "|", opening + "|" + closing);
    // The caret follows the base, moved by the length of the opening marker. With "**" the base at
    // 2 gives caret 4, before the word; in the backward row the base at 6 gives caret 8, after it.
    addRow(kind, "forward", "a ^word| b", "a " + opening + "|word" + closing + " b");
    addRow(kind, "backward", "a |word^ b", "a " + opening + "word|" + closing + " b");
    addRow(kind, "no selection: caret at the end", "text", "text" + opening + "|" + closing);
    // Offsets count UTF-16 units, so this emoji takes two; a caret moved by one per visible
    // character would land inside it.
    addRow(kind, "surrogate pair selected", "^😀|x", opening + "|😀" + closing + "x");
    addRow(kind, "after a surrogate pair", "😀|", "😀" + opening + "|" + closing);
}

} // namespace

class TestEditActions : public QObject {
    Q_OBJECT

private slots:
    void execute_data();
    void execute();
    void executeIsOneChangeAndEndsComposing();
};

void TestEditActions::execute_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("expected");

    addWrappingRows("bold", QStringLiteral("**"), QStringLiteral("**"));
    addWrappingRows("italic", QStringLiteral("*"), QStringLiteral("*"));
    addWrappingRows("latex", QStringLiteral("$$"), QStringLiteral("$$"));
    addWrappingRows("reference", QStringLiteral("[["), QStringLiteral("]]"));

    addRow("bold", "whole text forward", "^word|", "**|word**");
    // Markers already around the caret are not interpreted: the new pair goes in as plain text.
    addRow("italic", "inside bold", "**a|b**", "**a*|*b**");

    // This kind adds just the closing "]]", as the opening pair is already in the text. The caret
    // stays at the base, since nothing is inserted before it.
    addRow("right pair", "caret after [[", "x [[|", "x [[|]]");
    addRow("right pair", "caret before text", "[[|ab", "[[|]]ab");
    addRow("right pair", "forward", "[[^ab|", "[[|ab]]");
    addRow("right pair", "backward", "[[|ab^", "[[ab|]]");
    addRow("right pair", "no selection", "[[", "[[|]]");

    addRow("list", "empty text", "|", "* |");
    addRow("list", "start of the text", "|abc", "* |abc");
    addRow("list", "after text", "line|", "line\n* |");
    addRow("list", "inside a line", "ab|cd", "ab\n* |cd");
    addRow("list", "empty line", "a\n|", "a\n* |");
    addRow("list", "empty line before text", "a\n|b", "a\n* |b");
    // A line with nothing but blanks before the caret counts as empty: the marker follows the
    // blanks and no line feed is added.
    addRow("list", "whitespace-only line", "a\n \t|", "a\n \t* |");
    addRow("list", "whitespace-only first line", "  |", "  * |");
    addRow("list", "text on an earlier line only", "ab\ncd\n|", "ab\ncd\n* |");
    // A selection is moved to a line of its own: a line feed goes before the marker because "a "
    // precedes it, and another after the selected text. The base at 2 moves by the three inserted
    // characters to 5.
    addRow("list", "forward after text", "a ^x| rest", "a \n* |x\n rest");
    addRow("list", "backward after text", "a |x^ rest", "a \n* x|\n rest");
    addRow("list", "forward at the start", "^x|y", "* |x\ny");
    addRow("list", "backward on an empty line", "a\n|x^", "a\n* x|\n");
    // One marker is added for the whole selection, not one per line, and the closing line feed
    // comes even at the end of the text.
    addRow("list", "selection over several lines", "^a\nb|", "* |a\nb\n");
    addRow("list", "no selection", "line", "line\n* |");
    addRow("list", "after a surrogate pair", "😀|", "😀\n* |");
}

void TestEditActions::execute()
{
    QFETCH(QString, kind);
    QFETCH(QString, marked);
    QFETCH(QString, expected);

    const MarkedText value = parseMarks(marked);
    TextEditorController controller;
    controller.setValue(value.text, value.selection);
    actionOfKind(kind, controller)->execute();

    // withCaret() shows the extent alone, so a selection left open has to be caught here.
    QVERIFY(controller.selection().isCollapsed());
    QCOMPARE(withCaret(controller.text(), controller.selection().extentOffset), expected);
}

void TestEditActions::executeIsOneChangeAndEndsComposing()
{
    TextEditorController controller;
    controller.setValue(QStringLiteral("ab"), TextSelection::collapsed(2), 0, 2);
    // Created after setValue(), so the spy counts just the signals of the action.
    QSignalSpy spy(&controller, &TextEditorController::changed);

    InsertBoldAction(controller).execute();

    QCOMPARE(spy.count(), 1);
    // The text changes and the composing range is reset to -1 within the single signal counted
    // above.
    QCOMPARE(controller.text(), QStringLiteral("ab****"));
    QCOMPARE(controller.composingStart(), -1);
    QCOMPARE(controller.composingEnd(), -1);
}

QTEST_GUILESS_MAIN(TestEditActions)
#include "test_edit_actions.moc"
