/*
 * Checks how DisplayRuns splits card text into runs for reading and for editing. The table tests
 * call it through runsFor() and compare either a compact text made by describe() or single fields
 * of a formula. The last test has no expected output: it feeds random contents to
 * checkRunsCoverContent() and uses the parser itself to tell which contents must come back as one
 * plain run. Positions are offsets into the raw content with an exclusive end, and a selection of
 * -1, -1 stands for none.
 */
#include "markup/display_runs.h"
#include "markup/parse_exception.h"
#include "markup/text_parser.h"
#include "markup_test_support.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// No default case, so that a compiler can warn when a new kind is not handled here. The question
// mark covers a value outside the enum.
QChar kindLetter(DisplayRun::Kind kind)
{
    switch (kind) {
    case DisplayRun::Kind::Text:
        return u'T';
    case DisplayRun::Kind::Marker:
        return u'M';
    case DisplayRun::Kind::ListMarker:
        return u'L';
    case DisplayRun::Kind::Reference:
        return u'R';
    case DisplayRun::Kind::Formula:
        return u'F';
    }
    return u'?';
}

// One run as <kind><b: bold><i: italic><h: hidden>"<text>"[rawStart,rawEnd],
// a reference followed by its title in parentheses; runs joined by spaces.
QString describe(const QList<DisplayRun> &runs)
{
    // The flags come in the fixed order b, i, h, and the expectations have to follow it: a hidden
    // marker of bold italic text at 11 to 12 reads Mbih""[11,12].
    QStringList parts;
    for (const DisplayRun &run : runs) {
        QString part = kindLetter(run.kind);
        part += run.bold ? QStringLiteral("b") : QString();
        part += run.italic ? QStringLiteral("i") : QString();
        part += run.hidden ? QStringLiteral("h") : QString();
        part += u'"' + escaped(run.text) + u'"';
        if (run.kind == DisplayRun::Kind::Reference) {
            part += u'(' + run.referenceTitle + u')';
        }
        // arg() is applied to the range alone and not to the whole part, so a percent sign with a
        // digit in the card's text is not taken for a placeholder.
        parts << part + QStringLiteral("[%1,%2]").arg(run.rawStart).arg(run.rawEnd);
    }
    return parts.join(u' ');
}

// "reading" typesets formulas. A mode other than "reading" and "editing", such as
// "reading-source", reads without typesetting, so a misspelt mode ends up there too.
QList<DisplayRun> runsFor(const QString &mode, const QString &content, int selectionStart,
                          int selectionEnd)
{
    if (mode == u"editing") {
        return DisplayRuns::forEditing(content, selectionStart, selectionEnd);
    }
    return DisplayRuns::forReading(content, selectionStart, selectionEnd, mode == u"reading");
}

// Joins what is visible; hidden runs have empty text and add nothing. With boldOnly, bold markers
// that are shown count as well, so "a **b** c" with the caret at 2 gives "**b**".
QString displayedText(const QList<DisplayRun> &runs, bool boldOnly)
{
    QString text;
    for (const DisplayRun &run : runs) {
        if (run.bold || !boldOnly) {
            text += run.text;
        }
    }
    return text;
}

// What every list of runs keeps: the runs tile the content in order, and
// each one's displayed forms map character by character onto its raw range.
void checkRunsCoverContent(const QList<DisplayRun> &runs, const QString &content)
{
    // Names the failing content in the messages. It is a local variable because QVERIFY2 gets a
    // bare pointer into it.
    const QByteArray where = '"' + escaped(content).toUtf8() + '"';
    qsizetype offset = 0;
    for (const DisplayRun &run : runs) {
        const QString raw = content.mid(run.rawStart, run.rawLength());
        // Each run starts where the one before ended and has a length, so there are no gaps,
        // overlaps or empty runs. The check after the loop adds that the last one reaches the end.
        // Empty content passes with no runs at all.
        QVERIFY2(run.rawStart == offset && run.rawLength() > 0, where.constData());
        offset = run.rawEnd;
        // Hidden and empty text go together in both directions, and the next check allows only
        // markers to be hidden.
        QVERIFY2(run.hidden == run.text.isEmpty(), where.constData());
        QVERIFY2(!run.hidden || run.kind == DisplayRun::Kind::Marker, where.constData());
        if (run.hidden) {
            continue;
        }
        QString shown = run.text;
        if (run.kind == DisplayRun::Kind::ListMarker) {
            QVERIFY2(shown.endsWith(QStringLiteral("\u2022 ")), where.constData());
            // The bullet stands in for the star of the raw text and has the same length. For "\n\n
            // • " the size is 6, so index 4 is replaced and the result equals the raw "\n\n  * ".
            shown.replace(shown.size() - 2, 1, u'*');
        }
        // Whatever is shown has the length of its raw range, so a position in the display can be
        // turned into one in the content by adding rawStart.
        QVERIFY2(shown == raw, where.constData());
        if (run.kind == DisplayRun::Kind::Reference) {
            QVERIFY2(raw == "[[" + run.referenceTitle + "]]", where.constData());
        }
        if (run.kind == DisplayRun::Kind::Formula) {
            QVERIFY2(raw == "$$" + run.formula + "$$", where.constData());
            // The fallback has to be an exact slice of the content, wherever it starts. In "a
            // $$x$$ b" that is "$$x$$" at 2 when editing and "x" at 4 when reading; both pass.
            QVERIFY2(content.mid(run.fallbackRawStart, run.fallbackText.size()) == run.fallbackText,
                     where.constData());
        }
    }
    QVERIFY2(offset == content.size(), where.constData());
}

// Uses the parser's own verdict, so the random test needs no second idea of what is valid.
// Exceptions of other types are not caught and end the test.
bool parses(const QString &content)
{
    try {
        TextParser(content).parse();
        return true;
    } catch (const ParseException &) {
        return false;
    }
}

} // namespace

class TestDisplayRuns : public QObject {
    Q_OBJECT

private slots:
    void runs_data();
    void runs();
    void editingShowsMarkersAroundTheCaret_data();
    void editingShowsMarkersAroundTheCaret();
    void formulas_data();
    void formulas();
    void runsCoverTheContent();
};

void TestDisplayRuns::runs_data()
{
    QTest::addColumn<QString>("mode"); // reading, reading-source or editing
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("runs");

    // The bold span covers [2,7] of these 9 characters. Its markers show when either end of the
    // selection lies in that range, both limits included: carets at 2, 5 and 7 show them, 1 and 8
    // don't. Selections 3 to 8 and 0 to 3 show them with one end inside, while 0 to 9 hides them
    // although it covers the span.
    const QString bold = QStringLiteral("a **b** c");
    const QString hidden = R"(T"a "[0,2] Mbh""[2,4] Tb"b"[4,5] Mbh""[5,7] T" c"[7,9])";
    const QString shown = R"(T"a "[0,2] Mb"**"[2,4] Tb"b"[4,5] Mb"**"[5,7] T" c"[7,9])";
    // Both modes must give the same runs for these rows. Nested spans are judged one by one: in
    // "*it* and ***both***" the bold span is [9,19] and the italic one [11,17], so a caret at 12
    // shows both pairs of markers and one at 10 only the bold pair. Bullets stay bullets even
    // under the caret.
    for (const char *mode : {"reading", "editing"}) {
        // Returns a pointer because an auto return type would drop the reference and try to copy
        // the row. The mode in the name keeps the rows of the two passes apart.
        const auto row = [mode](const char *name) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(mode, name)));
        };
        *row("no selection") << mode << bold << -1 << -1 << hidden;
        *row("caret before the span") << mode << bold << 1 << 1 << hidden;
        *row("caret at the span's start") << mode << bold << 2 << 2 << shown;
        *row("caret inside the span") << mode << bold << 5 << 5 << shown;
        *row("caret at the span's end") << mode << bold << 7 << 7 << shown;
        *row("caret after the span") << mode << bold << 8 << 8 << hidden;
        *row("selection around the span") << mode << bold << 0 << 9 << hidden;
        *row("selection from inside to beyond") << mode << bold << 3 << 8 << shown;
        *row("selection from before to inside") << mode << bold << 0 << 3 << shown;
        *row("selection ending at the span's start") << mode << bold << 0 << 2 << shown;
        *row("only the touched span shows")
            << mode << "**a** **b**" << 1 << 1
            << R"(Mb"**"[0,2] Tb"a"[2,3] Mb"**"[3,5] T" "[5,6] Mbh""[6,8] Tb"b"[8,9] Mbh""[9,11])";
        *row("italic and bold italic")
            << mode << "*it* and ***both***" << -1 << -1
            << R"(Mih""[0,1] Ti"it"[1,3] Mih""[3,4] T" and "[4,9] Mbh""[9,11] Mbih""[11,12] )"
               R"(Tbi"both"[12,16] Mbih""[16,17] Mbh""[17,19])";
        *row("caret inside bold italic")
            << mode << "*it* and ***both***" << 12 << 12
            << R"(Mih""[0,1] Ti"it"[1,3] Mih""[3,4] T" and "[4,9] Mb"**"[9,11] Mbi"*"[11,12] )"
               R"(Tbi"both"[12,16] Mbi"*"[16,17] Mb"**"[17,19])";
        *row("caret in the bold pair before the italic")
            << mode << "*it* and ***both***" << 10 << 10
            << R"(Mih""[0,1] Ti"it"[1,3] Mih""[3,4] T" and "[4,9] Mb"**"[9,11] Mbih""[11,12] )"
               R"(Tbi"both"[12,16] Mbih""[16,17] Mb"**"[17,19])";
        *row("list marker") << mode << "* item" << -1 << -1 << R"(Lb"• "[0,2] T"item"[2,6])";
        *row("list marker under the caret")
            << mode << "* item" << 1 << 1 << R"(Lb"• "[0,2] T"item"[2,6])";
        *row("list marker with its line breaks")
            << mode << "x\n\n  * y" << -1 << -1 << R"(T"x"[0,1] Lb"\n\n  • "[1,7] T"y"[7,8])";
        *row("reference") << mode << "see [[Card A]]" << -1 << -1
                          << R"(T"see "[0,4] R"[[Card A]]"(Card A)[4,14])";
        *row("reference in bold") << mode << "**see [[A]]**" << -1 << -1
                                  << R"(Mbh""[0,2] Tb"see "[2,6] Rb"[[A]]"(A)[6,11] Mbh""[11,13])";
        // The span's range is the one its pattern matched, [0,5] here.
        *row("italic overrun, caret at its recorded end")
            << mode << "*[[a*]]*" << 5 << 5 << R"(Mi"*"[0,1] Ri"[[a*]]"(a*)[1,7] Mi"*"[7,8])";
        *row("italic overrun, caret past its recorded end")
            << mode << "*[[a*]]*" << 6 << 6 << R"(Mih""[0,1] Ri"[[a*]]"(a*)[1,7] Mih""[7,8])";
        *row("formula") << mode << "a $$x$$" << -1 << -1 << R"(T"a "[0,2] F"$$x$$"[2,7])";
        *row("content the parser rejects")
            << mode << "**a [[b**]]" << -1 << -1 << R"(T"**a [[b**]]"[0,11])";
        *row("empty content") << mode << "" << -1 << -1 << "";
    }
}

void TestDisplayRuns::runs()
{
    QFETCH(QString, mode);
    QFETCH(QString, content);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, runs);

    // Comparing the text form checks kinds, flags, texts and ranges together, and a failure prints
    // both lists in readable form.
    QCOMPARE(describe(runsFor(mode, content, selectionStart, selectionEnd)), runs);
}

void TestDisplayRuns::editingShowsMarkersAroundTheCaret_data()
{
    // boldText joins the bold runs only. It shows that markers under the caret are bold like the
    // text between them.
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("displayed");
    QTest::addColumn<QString>("boldText");

    QTest::newRow("caret at 0") << "a **b** c" << 0 << "a b c"
                                << "b";
    QTest::newRow("caret at 2") << "a **b** c" << 2 << "a **b** c"
                                << "**b**";
    QTest::newRow("caret at 5") << "a **b** c" << 5 << "a **b** c"
                                << "**b**";
    QTest::newRow("caret at 7") << "a **b** c" << 7 << "a **b** c"
                                << "**b**";
    // A list marker is a bold run by itself and, unlike the stars of a span, does not turn back
    // into its source when the caret touches it.
    QTest::newRow("bullet at 0") << "* x" << 0 << "• x"
                                 << "• ";
    QTest::newRow("bullet at 2") << "* x" << 2 << "• x"
                                 << "• ";
    QTest::newRow("bullet at 3") << "* x" << 3 << "• x"
                                 << "• ";
}

void TestDisplayRuns::editingShowsMarkersAroundTheCaret()
{
    QFETCH(QString, content);
    QFETCH(int, caret);
    QFETCH(QString, displayed);
    QFETCH(QString, boldText);

    // A caret is a selection whose start and end are equal.
    const auto runs = DisplayRuns::forEditing(content, caret, caret);
    QCOMPARE(displayedText(runs, false), displayed);
    QCOMPARE(displayedText(runs, true), boldText);
}

void TestDisplayRuns::formulas_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    // typeset tells whether the formula is to be drawn as one, isBlock whether it is a block, as
    // for a formula alone on its line. The fallback columns give the source text to use in its
    // place and where that starts in the content.
    QTest::addColumn<bool>("typeset");
    QTest::addColumn<bool>("isBlock");
    QTest::addColumn<QString>("fallbackText");
    QTest::addColumn<int>("fallbackRawStart");

    // The formula covers [0,7]. Editing shows its source with the caret at 0, 3 or 7, both limits
    // included, and typesets it with the caret at 10 on the next line.
    const QString lineFormula = QStringLiteral("$$x^2$$\nabc");
    QTest::newRow("editing, caret inside")
        << "editing" << lineFormula << 3 << 3 << false << true << "$$x^2$$" << 0;
    QTest::newRow("editing, caret at start")
        << "editing" << lineFormula << 0 << 0 << false << true << "$$x^2$$" << 0;
    QTest::newRow("editing, caret at end")
        << "editing" << lineFormula << 7 << 7 << false << true << "$$x^2$$" << 0;
    QTest::newRow("editing, caret on the next line")
        << "editing" << lineFormula << 10 << 10 << true << true << "$$x^2$$" << 0;
    QTest::newRow("editing, no selection")
        << "editing" << lineFormula << -1 << -1 << true << true << "$$x^2$$" << 0;
    // This formula covers [2,7]. Here both ends of the selection must lie in the range to show the
    // source: 2 to 7 does, while 3 to 9 and 0 to 4 leave it typeset. Bold and italic markers
    // differ, as one end is enough for them.
    const QString inlineFormula = QStringLiteral("a $$x$$ b");
    QTest::newRow("editing, selection from inside to beyond")
        << "editing" << inlineFormula << 3 << 9 << true << false << "$$x$$" << 2;
    QTest::newRow("editing, selection from before to inside")
        << "editing" << inlineFormula << 0 << 4 << true << false << "$$x$$" << 2;
    QTest::newRow("editing, selection covering it exactly")
        << "editing" << inlineFormula << 2 << 7 << false << false << "$$x$$" << 2;
    // With nothing between the dollars, editing shows the source even without a selection. The
    // reading row below still marks it as typeset, with an empty fallback at 2.
    QTest::newRow("editing, empty formula") << "editing"
                                            << "$$$$" << -1 << -1 << false << true << "$$$$" << 0;
    // Reading ignores the caret when it decides on typesetting. Its fallback leaves out the
    // dollars, so it starts at 4 and not at 2.
    QTest::newRow("reading, caret inside")
        << "reading" << inlineFormula << 3 << 3 << true << false << "x" << 4;
    QTest::newRow("reading, empty formula") << "reading"
                                            << "$$$$" << -1 << -1 << true << true << "" << 2;
    QTest::newRow("reading, display style")
        << "reading"
        << "$$\\frac{a}{b}$$" << -1 << -1 << true << true << "\\frac{a}{b}" << 2;
    QTest::newRow("reading without typesetting")
        << "reading-source" << inlineFormula << -1 << -1 << false << false << "x" << 4;
}

void TestDisplayRuns::formulas()
{
    QFETCH(QString, mode);
    QFETCH(QString, content);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(bool, typeset);
    QFETCH(bool, isBlock);
    QFETCH(QString, fallbackText);
    QFETCH(int, fallbackRawStart);

    const auto runs = runsFor(mode, content, selectionStart, selectionEnd);
    // Takes the first formula; each row's content has just one. The check for end() has to come
    // before the fields are read.
    const auto formula = std::find_if(runs.begin(), runs.end(), [](const DisplayRun &run) {
        return run.kind == DisplayRun::Kind::Formula;
    });
    QVERIFY(formula != runs.end());
    QCOMPARE(formula->typeset, typeset);
    QCOMPARE(formula->isBlock, isBlock);
    // The run's text keeps the dollars in each mode, even where the fallback drops them.
    QCOMPARE(formula->text, "$$" + formula->formula + "$$");
    QCOMPARE(formula->fallbackText, fallbackText);
    QCOMPARE(formula->fallbackRawStart, fallbackRawStart);
}

// Over random contents and selections, in every mode: the runs tile the
// content, and content the parser rejects becomes one plain run.
void TestDisplayRuns::runsCoverTheContent()
{
    // Fixed seeds here and for the corpus, so each run tests the same contents and selections.
    QRandomGenerator random(11);
    for (const QString &content : markupCorpus(5000, 40, 23)) {
        const int size = int(content.size());
        // The + 1 lets the position fall behind the last character, and keeps the limit above 0
        // for empty content.
        const int first = int(random.bounded(size + 1));
        const int second = int(random.bounded(size + 1));
        // No selection, a caret, and a range put in ascending order. The range shrinks to a caret
        // when both numbers are equal.
        const QList<std::pair<int, int>> selections = {
            {-1, -1}, {first, first}, {std::min(first, second), std::max(first, second)}};
        for (const auto &[start, end] : selections) {
            for (const char *mode : {"reading", "reading-source", "editing"}) {
                const auto runs = runsFor(mode, content, start, end);
                checkRunsCoverContent(runs, content);
                if (!parses(content)) {
                    // plain() gives the expected run, and the size check makes sure that it is a
                    // single one, so text with broken markup is shown as it was typed.
                    QCOMPARE(runs, DisplayRuns::plain(content));
                    QCOMPARE(runs.size(), 1);
                }
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestDisplayRuns)
#include "test_display_runs.moc"
