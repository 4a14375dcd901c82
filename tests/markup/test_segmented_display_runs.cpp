/*
 * Checks that display runs built segment by segment show the same as runs built from the whole
 * content in one go. Each test passes content and a selection to update, then compares runs() with
 * DisplayRuns::forEditing for the same arguments, both flattened to strings by shown(). Fixed
 * contents, random contents and edits to content already loaded are covered. The edit test also
 * adds up the runs in the pieces update returns, to check that a small edit without dollars
 * rebuilds under a quarter of them.
 */
#include "markup/display_runs.h"
#include "markup/segmented_display_runs.h"
#include "markup_test_support.h"

#include <QTest>

namespace {

// What runs show, with neighbouring runs of one style joined: segments may
// split a text run, which shows nothing different.
QStringList shown(const QList<DisplayRun> &runs)
{
    QStringList pieces;
    // A style string contains bars, so this empty start value cannot equal one. The first run
    // therefore goes to the else branch, and pieces.last() is not called on an empty list.
    QString lastStyle;
    for (const DisplayRun &run : runs) {
        // Formula and title go in through one arg call, which fills both places at once, so a
        // percent sign and digit inside a formula is not taken for a place to fill.
        const QString style = QStringLiteral("%1%2%3%4%5|%6|%7")
                                  .arg(int(run.kind))
                                  .arg(run.bold)
                                  .arg(run.italic)
                                  .arg(run.hidden)
                                  .arg(run.typeset)
                                  .arg(run.formula, run.referenceTitle);
        const QString text =
            escaped(run.text) + QStringLiteral("@%1-%2").arg(run.rawStart).arg(run.rawEnd);
        if (style == lastStyle && run.kind == DisplayRun::Kind::Text) {
            // Keeps the start of the earlier run and takes the end of this one: "ab" at 0-2
            // followed by "c" at 2-3 in the same style becomes "abc@0-3". Runs of other kinds stay
            // separate, so a formula split in two shows up as a difference.
            pieces.last() = pieces.last().section(u'@', 0, 0) + escaped(run.text) +
                            QStringLiteral("@%1-%2")
                                .arg(pieces.last().section(u'@', 1).section(u'-', 0, 0))
                                .arg(run.rawEnd);
        } else {
            pieces << style + u' ' + text;
        }
        lastStyle = style;
    }
    return pieces;
}

// Ends with a line break, so each repeated copy starts on a new line. Formulas over lines, lone
// dollars and a dollar pair inside a title make the pairing of dollars depend on text further
// away.
const QString lines = QStringLiteral("A line with **bold**, *italic* and a [[Reference]].\n"
                                     "* a list item with ***both***\n"
                                     "  * an indented item\n"
                                     "Inline $$x^2$$ and a display formula:\n"
                                     "$$\\sum_k\nk$$\n"
                                     "costs $5, and a formula over lines $$a\n"
                                     "b$$ then $1 back\n"
                                     "A [[title with $$ in it]] and then\n"
                                     "$$a formula\n"
                                     "over lines$$\n"
                                     "中文的**重点**和[[卡片]]。\n"
                                     "\n"
                                     "Plain prose after a blank line.\n");

} // namespace

// Segment by segment, the runs show what the whole content's runs show.
class TestSegmentedDisplayRuns : public QObject {
    Q_OBJECT

private slots:
    void showsWhatTheWholeShows_data();
    void showsWhatTheWholeShows();
    void randomContentsShowTheSame();
    void editedContentShowsTheSame_data();
    void editedContentShowsTheSame();
};

void TestSegmentedDisplayRuns::showsWhatTheWholeShows_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    const QString many = lines.repeated(5);
    QTest::newRow("no selection") << many << -1 << -1;
    // Offset 15 lies between the b and the o of the first bold word.
    QTest::newRow("caret in bold") << many << 15 << 15;
    QTest::newRow("caret in a formula over lines")
        << many << int(lines.indexOf(u'$') + 3) << int(lines.indexOf(u'$') + 3);
    QTest::newRow("selection across segments") << many << 30 << int(many.size() - 30);
    QTest::newRow("selection to the end") << many << 0 << int(many.size());
    QTest::newRow("empty") << QString() << -1 << -1;
}

void TestSegmentedDisplayRuns::showsWhatTheWholeShows()
{
    QFETCH(QString, content);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    // Guards the comparison below: content that came out as one segment would pass without testing
    // any join. Empty content is exempt.
    QVERIFY(SegmentedDisplayRuns::segmentStarts(content, 1).size() > 5 || content.isEmpty());
    SegmentedDisplayRuns segmented(1);
    segmented.update(content, selectionStart, selectionEnd);
    QCOMPARE(shown(segmented.runs()),
             shown(DisplayRuns::forEditing(content, selectionStart, selectionEnd)));
}

void TestSegmentedDisplayRuns::randomContentsShowTheSame()
{
    const QList<QString> contents = markupCorpus(300, 40, 7);
    for (const QString &content : contents) {
        SegmentedDisplayRuns segmented(1);
        const qsizetype caret = content.size() / 2;
        segmented.update(content, caret, caret);
        QCOMPARE(shown(segmented.runs()), shown(DisplayRuns::forEditing(content, caret, caret)));
    }
}

void TestSegmentedDisplayRuns::editedContentShowsTheSame_data()
{
    QTest::addColumn<QString>("inserted");
    QTest::newRow("a letter") << "x";
    QTest::newRow("a formula's dollars") << "$$";
    QTest::newRow("a line break") << "\n";
    QTest::newRow("a bold marker") << "**";
}

// Kept segments and new ones together show what the edited whole shows.
void TestSegmentedDisplayRuns::editedContentShowsTheSame()
{
    QFETCH(QString, inserted);
    const QString before = lines.repeated(5);
    SegmentedDisplayRuns segmented(1);
    segmented.update(before, 10, 10);
    // The cast gives all three values one type, which the braced list needs.
    for (const qsizetype at : {qsizetype(3), before.size() / 2, before.size() - 4}) {
        const QString after = QString(before).insert(at, inserted);
        const qsizetype caret = at + inserted.size();
        qsizetype rebuilt = 0;
        for (const SegmentedDisplayRuns::Piece &piece : segmented.update(after, caret, caret)) {
            rebuilt += piece.after.size();
        }
        QCOMPARE(shown(segmented.runs()), shown(DisplayRuns::forEditing(after, caret, caret)));
        // Only what the edit and the selection touched was built again
        // (dollars may change how every later formula pairs).
        QVERIFY(inserted.contains(u'$') || rebuilt < segmented.runs().size() / 4);
        // Going back to the first content tests the reverse edit and gives the next position the
        // same starting state.
        segmented.update(before, 10, 10);
        QCOMPARE(shown(segmented.runs()), shown(DisplayRuns::forEditing(before, 10, 10)));
    }
}

QTEST_GUILESS_MAIN(TestSegmentedDisplayRuns)
#include "test_segmented_display_runs.moc"
