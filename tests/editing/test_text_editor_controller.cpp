/*
 * Checks that the controller's text, selection and composing range change together and that
 * changed() reports this once for a call that alters something. The tests that count signals start
 * from the state made by fill and attach a QSignalSpy afterwards, so the filling itself is not
 * counted. Calls with offsets that do not fit the text must throw std::out_of_range and leave
 * text, ranges and signal count as they were. The slots ending in _data supply the rows that Qt
 * Test feeds to the slot of the same name without that ending.
 */
#include "editing/text_editor_controller.h"
#include "editing_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

namespace {

const QString startText = QStringLiteral("abc");
const TextSelection startSelection = TextSelection::collapsed(1);

// A controller holding "abc", the caret after "a" and "bc" being composed.
void fill(TextEditorController &controller)
{
    // The end is exclusive: 1 to 3 covers the characters at offsets 1 and 2. Being equal to the
    // length, 3 is also the largest offset the text "abc" allows.
    controller.setValue(startText, startSelection, 1, 3);
}

// The spy must be created after fill, or the signal from filling would be counted. A failing
// QCOMPARE returns from this helper but not from its caller, so call it as the last step of a
// test.
void checkUnchanged(const TextEditorController &controller, const QSignalSpy &spy)
{
    QCOMPARE(spy.count(), 0);
    QCOMPARE(controller.text(), startText);
    QCOMPARE(controller.selection(), startSelection);
    QCOMPARE(controller.composingStart(), 1);
    QCOMPARE(controller.composingEnd(), 3);
}

} // namespace

class TestTextEditorController : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyWithoutSelection();
    void setValue_data();
    void setValue();
    void setTextDropsSelectionAndComposing();
    void setSelection_data();
    void setSelection();
    void refusesOffsetsOutsideTheText_data();
    void refusesOffsetsOutsideTheText();
    void isComposing_data();
    void isComposing();
    void partsAroundTheSelection_data();
    void partsAroundTheSelection();
};

void TestTextEditorController::startsEmptyWithoutSelection()
{
    TextEditorController controller;
    QCOMPARE(controller.text(), QString());
    // Having no selection is a state of its own, distinct from a caret at offset 0.
    QVERIFY(!controller.selection().isValid());
    QCOMPARE(controller.composingStart(), -1);
    QCOMPARE(controller.composingEnd(), -1);
}

void TestTextEditorController::setValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextSelection>("selection");
    // Qt Test requires the streamed type to match the column's. A bare 1 would be an int, hence
    // the qsizetype(...) around the offsets in the rows.
    QTest::addColumn<qsizetype>("composingStart");
    QTest::addColumn<qsizetype>("composingEnd");
    QTest::addColumn<int>("emissions");

    // Setting a value equal to the one held must stay silent.
    QTest::newRow("same value") << startText << startSelection << qsizetype(1) << qsizetype(3) << 0;
    QTest::newRow("text") << QStringLiteral("abd") << startSelection << qsizetype(1) << qsizetype(3)
                          << 1;
    QTest::newRow("selection") << startText << TextSelection{1, 2} << qsizetype(1) << qsizetype(3)
                               << 1;
    // The pair -1, -1 means that nothing is being composed. Ending the composing counts as a
    // change even when text and caret stay put.
    QTest::newRow("composing range ended")
        << startText << startSelection << qsizetype(-1) << qsizetype(-1) << 1;
    // Three differences in one call still give a single signal, so a listener does not see a
    // half-updated value.
    QTest::newRow("all three") << QStringLiteral("abcd") << TextSelection::collapsed(4)
                               << qsizetype(-1) << qsizetype(-1) << 1;
}

void TestTextEditorController::setValue()
{
    QFETCH(QString, text);
    QFETCH(TextSelection, selection);
    QFETCH(qsizetype, composingStart);
    QFETCH(qsizetype, composingEnd);
    QFETCH(int, emissions);

    TextEditorController controller;
    fill(controller);
    QSignalSpy spy(&controller, &TextEditorController::changed);
    controller.setValue(text, selection, composingStart, composingEnd);

    QCOMPARE(spy.count(), emissions);
    QCOMPARE(controller.text(), text);
    QCOMPARE(controller.selection(), selection);
    QCOMPARE(controller.composingStart(), composingStart);
    QCOMPARE(controller.composingEnd(), composingEnd);
}

void TestTextEditorController::setTextDropsSelectionAndComposing()
{
    TextEditorController controller;
    fill(controller);
    QSignalSpy spy(&controller, &TextEditorController::changed);

    // The text is the same "abc", yet a signal is due, because the call drops the caret at 1 and
    // the composing range 1 to 3.
    controller.setText(startText);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(controller.selection(), TextSelection::collapsed(-1));
    QCOMPARE(controller.composingStart(), -1);
    QCOMPARE(controller.composingEnd(), -1);

    // Now there is nothing left to drop, so the count stays at 1.
    controller.setText(startText);
    QCOMPARE(spy.count(), 1);
}

void TestTextEditorController::setSelection_data()
{
    QTest::addColumn<TextSelection>("selection");
    QTest::addColumn<int>("emissions");

    QTest::newRow("same") << startSelection << 0;
    // Offset 3 is the place after the last character, which is still inside the allowed range.
    QTest::newRow("caret moved") << TextSelection::collapsed(3) << 1;
    // The base lies after the extent. The direction is kept and not normalised to 0, 3.
    QTest::newRow("backward") << TextSelection{3, 0} << 1;
    QTest::newRow("cleared") << TextSelection{} << 1;
}

void TestTextEditorController::setSelection()
{
    QFETCH(TextSelection, selection);
    QFETCH(int, emissions);

    TextEditorController controller;
    fill(controller);
    QSignalSpy spy(&controller, &TextEditorController::changed);
    controller.setSelection(selection);

    QCOMPARE(spy.count(), emissions);
    QCOMPARE(controller.selection(), selection);
    // Moving or clearing the selection leaves the text and the composing range alone.
    QCOMPARE(controller.text(), startText);
    QCOMPARE(controller.composingStart(), 1);
    QCOMPARE(controller.composingEnd(), 3);
}

void TestTextEditorController::refusesOffsetsOutsideTheText_data()
{
    // Chooses the call under test: true for setSelection, false for setValue. With true, the text
    // and composing columns are not used.
    QTest::addColumn<bool>("onlySelection");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextSelection>("selection");
    QTest::addColumn<qsizetype>("composingStart");
    QTest::addColumn<qsizetype>("composingEnd");

    const qsizetype none = -1;
    // "abc" has length 3, so 4 is the first offset too large. Base and extent get a row each,
    // since either can be the wrong one.
    QTest::newRow("selection base beyond")
        << true << startText << TextSelection{4, 0} << none << none;
    QTest::newRow("selection extent beyond")
        << true << startText << TextSelection{0, 4} << none << none;
    // -1 is taken by "no selection", so -2 is the first offset too small.
    QTest::newRow("selection below -1")
        << true << startText << TextSelection{-2, 0} << none << none;
    // Offset 3 fits the held "abc" but not the new "ab": the selection has to be checked against
    // the text that arrives with it.
    QTest::newRow("selection beyond a shorter new text")
        << false << QStringLiteral("ab") << TextSelection::collapsed(3) << none << none;
    QTest::newRow("composing beyond the text")
        << false << startText << startSelection << qsizetype(1) << qsizetype(4);
    // Both offsets lie inside the text; the order alone is wrong.
    QTest::newRow("composing reversed")
        << false << startText << startSelection << qsizetype(2) << qsizetype(1);
    // A start of -1 is accepted only together with an end of -1.
    QTest::newRow("composing half open")
        << false << startText << startSelection << qsizetype(-1) << qsizetype(2);
}

void TestTextEditorController::refusesOffsetsOutsideTheText()
{
    QFETCH(bool, onlySelection);
    QFETCH(QString, text);
    QFETCH(TextSelection, selection);
    QFETCH(qsizetype, composingStart);
    QFETCH(qsizetype, composingEnd);

    TextEditorController controller;
    fill(controller);
    QSignalSpy spy(&controller, &TextEditorController::changed);
    if (onlySelection) {
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, controller.setSelection(selection));
    } else {
        QVERIFY_THROWS_EXCEPTION(
            std::out_of_range, controller.setValue(text, selection, composingStart, composingEnd));
    }
    checkUnchanged(controller, spy);
}

void TestTextEditorController::isComposing_data()
{
    QTest::addColumn<qsizetype>("composingStart");
    QTest::addColumn<qsizetype>("composingEnd");
    QTest::addColumn<bool>("composing");

    QTest::newRow("none") << qsizetype(-1) << qsizetype(-1) << false;
    // An empty range inside the text is accepted by setValue but does not count as composing.
    QTest::newRow("empty range") << qsizetype(2) << qsizetype(2) << false;
    QTest::newRow("range") << qsizetype(0) << qsizetype(2) << true;
}

void TestTextEditorController::isComposing()
{
    QFETCH(qsizetype, composingStart);
    QFETCH(qsizetype, composingEnd);
    QFETCH(bool, composing);

    TextEditorController controller;
    controller.setValue(startText, startSelection, composingStart, composingEnd);
    QCOMPARE(controller.isComposing(), composing);
}

void TestTextEditorController::partsAroundTheSelection_data()
{
    // In the marked column ^ stands at the base and | at the extent, while a | alone is a caret.
    // The marks are not part of the text.
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("after");

    QTest::newRow("caret") << "ab|cd"
                           << "ab"
                           << ""
                           << "cd";
    QTest::newRow("forward") << "a^bc|d"
                             << "a"
                             << "bc"
                             << "d";
    QTest::newRow("backward") << "a|bc^d"
                              << "a"
                              << "bc"
                              << "d";
    QTest::newRow("whole text") << "^abcd|"
                                << ""
                                << "abcd"
                                << "";
    // Without a selection there is no place to split at, so the parts before and after are empty
    // too, although the text is "abcd".
    QTest::newRow("no selection") << "abcd"
                                  << ""
                                  << ""
                                  << "";
    // The emoji takes two UTF-16 units, so the selection runs from 1 to 3. Offsets counted in
    // visible characters would cut the pair in half.
    QTest::newRow("surrogate pair selected") << "x^😀|y"
                                             << "x"
                                             << "😀"
                                             << "y";
}

void TestTextEditorController::partsAroundTheSelection()
{
    QFETCH(QString, marked);
    QFETCH(QString, before);
    QFETCH(QString, selected);
    QFETCH(QString, after);

    const MarkedText value = parseMarks(marked);
    TextEditorController controller;
    controller.setValue(value.text, value.selection);
    QCOMPARE(controller.textBefore(), before);
    QCOMPARE(controller.selectedText(), selected);
    QCOMPARE(controller.textAfter(), after);
}

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTextEditorController)
#include "test_text_editor_controller.moc"
