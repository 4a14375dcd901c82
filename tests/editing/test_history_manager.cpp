/*
 * Exercises an undo history that stores copies of a card together with its selection. Session
 * imitates an editor on top of it: typing pushes the old state, while undo and redo hand over the
 * current state and take back the stored one. The table test runs scripted steps through a Session
 * and uses trail() to see what both stacks hold; the other tests call the history directly to pin
 * down skipped pushes, pausing, clearing, refused calls and the size limit.
 */
#include "editing/history_manager.h"
#include "editing_test_support.h"

#include <QTest>
#include <stdexcept>

namespace {

// The two step markers share a list with typed contents, so a script cannot type "<" or ">" as
// content.
const QString undoStep = QStringLiteral("<");
const QString redoStep = QStringLiteral(">");

KeloCard cardWith(const QString &title, const QString &content)
{
    return KeloCard(QStringLiteral("card-1"), title, content);
}

// An editing session as the editor drives the history: each typed content
// pushes the state before it; undo and redo put the entry they return in place.
struct Session {
    HistoryManager history;
    KeloCard card = cardWith(QStringLiteral("Title"), QString());
    TextSelection selection = TextSelection::collapsed(0);

    // The push has to come before the content changes, or the history would record the new state
    // and undo would lead nowhere. The caret ends up behind the content, so "ab" gives offset 2.
    void type(const QString &content)
    {
        history.push(card, selection);
        card.setContent(content);
        selection = TextSelection::collapsed(content.size());
    }

    // The current state is passed in because the history keeps it for the opposite direction: what
    // undo receives is what a later redo returns.
    void undo() { restore(history.undo(card, selection)); }
    void redo() { restore(history.redo(card, selection)); }

    // Takes over content and selection but not the title, which no step of a session changes.
    void restore(const HistoryManager::Entry &entry)
    {
        card.setContent(entry.card.content());
        selection = entry.selection;
    }

    void run(const QStringList &steps)
    {
        for (const QString &step : steps) {
            if (step == undoStep) {
                undo();
            } else if (step == redoStep) {
                redo();
            } else {
                type(step);
            }
        }
    }
};

// The contents met by undoing (or redoing) a copy of the session to the end.
QStringList trail(Session session, bool undoing)
{
    // The session came in by value, so emptying its stacks here leaves the caller's untouched;
    // steps() can therefore ask for both trails from the same state.
    QStringList contents;
    while (undoing ? session.history.undoAble() : session.history.redoAble()) {
        undoing ? session.undo() : session.redo();
        contents.append(session.card.content());
    }
    return contents;
}

// Counts the undo entries by undoing a copy to the end, since the tests otherwise learn just
// whether any entry exists. The contents of the temporary session do not matter.
int undoSteps(const HistoryManager &history)
{
    Session session;
    session.history = history;
    return int(trail(session, true).size());
}

} // namespace

class TestHistoryManager : public QObject {
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void pushesOnlyADifferentState_data();
    void pushesOnlyADifferentState();
    void skippedPushKeepsRedo();
    void pausedHistoryRecordsNothing();
    void entriesKeepTheirSelection();
    void entriesAreCopies();
    void clearEmptiesBothStacks();
    void refusesUndoAndRedoWithoutEntries();
    void undoKeepsTheNewestWithinTheLimit_data();
    void undoKeepsTheNewestWithinTheLimit();
};

void TestHistoryManager::steps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("undoTrail");
    QTest::addColumn<QStringList>("redoTrail");

    // Typing "a" pushes "" and typing "ab" pushes "a", so undoing meets "a" first and then the
    // empty start.
    QTest::newRow("two typed steps")
        << QStringList{"a", "ab"} << "ab" << QStringList{"a", ""} << QStringList{};
    QTest::newRow("undo once") << QStringList{"a", "ab", "<"} << "a" << QStringList{""}
                               << QStringList{"ab"};
    // Each undo moves the state it leaves to the redo side: first "ab", then "a". Redoing meets
    // them in reverse, "a" before "ab".
    QTest::newRow("undo twice") << QStringList{"a", "ab", "<", "<"} << "" << QStringList{}
                                << QStringList{"a", "ab"};
    QTest::newRow("undo twice, redo twice") << QStringList{"a", "ab", "<", "<", ">", ">"} << "ab"
                                            << QStringList{"a", ""} << QStringList{};
    QTest::newRow("undo, redo, undo")
        << QStringList{"a", "ab", "<", ">", "<"} << "a" << QStringList{""} << QStringList{"ab"};
    // After the undo the content is "a" and "ab" waits for redo. Typing "ax" pushes "a" and drops
    // "ab", which no longer follows from the current text.
    QTest::newRow("typing after undo empties redo")
        << QStringList{"a", "ab", "<", "ax"} << "ax" << QStringList{"a", ""} << QStringList{};
    QTest::newRow("typing after undoing everything")
        << QStringList{"a", "<", "b"} << "b" << QStringList{""} << QStringList{};
    // The steps try to push "", "a" and "a" again. The last equals the newest entry and is
    // skipped, so one undo from "b" reaches "a" and the next reaches "".
    QTest::newRow("state equal to the top is not pushed")
        << QStringList{"a", "a", "b"} << "b" << QStringList{"a", ""} << QStringList{};
}

void TestHistoryManager::steps()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, content);
    QFETCH(QStringList, undoTrail);
    QFETCH(QStringList, redoTrail);

    Session session;
    session.run(steps);

    QCOMPARE(session.card.content(), content);
    QCOMPARE(trail(session, true), undoTrail);
    QCOMPARE(trail(session, false), redoTrail);
}

void TestHistoryManager::pushesOnlyADifferentState_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<bool>("pushed");

    const QString id = QStringLiteral("card-1");
    QTest::newRow("same title and content") << id << "T"
                                            << "text" << QStringList{} << false;
    QTest::newRow("other title") << id << "U"
                                 << "text" << QStringList{} << true;
    QTest::newRow("other content") << id << "T"
                                   << "text!" << QStringList{} << true;
    // Contents are compared exactly, without trimming.
    QTest::newRow("only surrounding whitespace differs") << id << "T"
                                                         << "text\n"
                                                         << QStringList{} << true;
    // A change of tags alone makes no undo step, although the tags are stored in the entry.
    QTest::newRow("only tags differ") << id << "T"
                                      << "text" << QStringList{"tag"} << false;
    // The id takes no part in the comparison either, so another card with the same title and
    // content is skipped.
    QTest::newRow("same text, other card") << "other"
                                           << "T"
                                           << "text" << QStringList{} << false;
}

void TestHistoryManager::pushesOnlyADifferentState()
{
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QStringList, tags);
    QFETCH(bool, pushed);

    KeloCard next(id, title, content);
    next.setTags(tags);
    HistoryManager history;
    // The two pushes also use different selections, 4 and 0. The rows expecting no second entry
    // thus show that a moved caret alone is not a new state.
    history.push(cardWith("T", "text"), TextSelection::collapsed(4));
    history.push(next, TextSelection::collapsed(0));
    QCOMPARE(undoSteps(history), pushed ? 2 : 1);
}

void TestHistoryManager::skippedPushKeepsRedo()
{
    HistoryManager history;
    history.push(cardWith("T", "a"), TextSelection::collapsed(1));
    history.push(cardWith("T", "ab"), TextSelection::collapsed(2));
    // Undo takes "ab" off, leaving "a" as the newest undo entry and "abc" waiting for redo.
    history.undo(cardWith("T", "abc"), TextSelection::collapsed(3));

    // Equal to the newest entry, so nothing is pushed. Redo must survive that, because it is
    // emptied by a recorded push and not by the mere call.
    history.push(cardWith("T", "a"), TextSelection::collapsed(1));
    QVERIFY(history.redoAble());
    QCOMPARE(undoSteps(history), 1);
}

void TestHistoryManager::pausedHistoryRecordsNothing()
{
    HistoryManager history;
    history.push(cardWith("T", "a"), TextSelection::collapsed(1));
    // Leaves the undo side empty and one entry for redo, so that both effects of a push would be
    // visible.
    history.undo(cardWith("T", "ab"), TextSelection::collapsed(2));

    history.stop();
    QVERIFY(history.isPaused());
    // A push while paused neither adds an entry nor empties redo; the same push after start() does
    // both.
    history.push(cardWith("T", "x"), TextSelection::collapsed(1));
    QVERIFY(!history.undoAble());
    QVERIFY(history.redoAble());

    history.start();
    QVERIFY(!history.isPaused());
    history.push(cardWith("T", "x"), TextSelection::collapsed(1));
    QVERIFY(history.undoAble());
    QVERIFY(!history.redoAble());
}

void TestHistoryManager::entriesKeepTheirSelection()
{
    HistoryManager history;
    // The ends differ, so an entry that kept just a caret would fail the comparison.
    const TextSelection pushed{4, 1};
    const TextSelection current = TextSelection::collapsed(5);
    history.push(cardWith("T", "abcd"), pushed);

    const HistoryManager::Entry undone = history.undo(cardWith("T", "abcde"), current);
    QCOMPARE(undone.card.content(), QStringLiteral("abcd"));
    QCOMPARE(undone.selection, pushed);

    // Redo hands back the content and selection that were given to undo, not those pushed at
    // first.
    const HistoryManager::Entry redone = history.redo(undone.card, undone.selection);
    QCOMPARE(redone.card.content(), QStringLiteral("abcde"));
    QCOMPARE(redone.selection, current);
}

void TestHistoryManager::entriesAreCopies()
{
    KeloCard card = cardWith("T", "text");
    card.setTags({QStringLiteral("tag")});
    card.setFrom({KeloCard::shallow(QStringLiteral("p"), QStringLiteral("Parent"))});
    HistoryManager history;
    history.push(card, TextSelection::collapsed(0));
    // Changes the card after the push. If the entry shared its lists with this card, the tags and
    // the parent would be missing from the undone card below.
    card.setTags({});
    card.setFrom({});

    const KeloCard undone = history.undo(card, TextSelection::collapsed(0)).card;
    QCOMPARE(undone.id(), card.id());
    QCOMPARE(undone.tags(), QStringList{QStringLiteral("tag")});
    QCOMPARE(undone.from().size(), 1);
    QCOMPARE(undone.from().first().title(), QStringLiteral("Parent"));
}

void TestHistoryManager::clearEmptiesBothStacks()
{
    HistoryManager history;
    history.push(cardWith("T", "a"), TextSelection::collapsed(1));
    history.push(cardWith("T", "ab"), TextSelection::collapsed(2));
    // Leaves one entry on each side; without this undo the check of redo would pass even if
    // clear() ignored that side.
    history.undo(cardWith("T", "abc"), TextSelection::collapsed(3));

    history.clear();
    QVERIFY(!history.undoAble());
    QVERIFY(!history.redoAble());
}

void TestHistoryManager::refusesUndoAndRedoWithoutEntries()
{
    HistoryManager history;
    // The caller has to ask undoAble() or redoAble() first. A refused call also must not store the
    // state passed to it, which the two checks at the end confirm.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, history.undo(cardWith("T", ""), {}));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, history.redo(cardWith("T", ""), {}));
    QVERIFY(!history.undoAble());
    QVERIFY(!history.redoAble());
}

void TestHistoryManager::undoKeepsTheNewestWithinTheLimit_data()
{
    QTest::addColumn<QStringList>("pushed");
    QTest::addColumn<QStringList>("undone");
    QTest::newRow("all fit") << QStringList{"aaa", "bbb"} << QStringList{"bbb", "aaa"};
    // Three contents of 4 make 12, over the limit of 10. Dropping "aaaa" leaves 8, so the other
    // two stay.
    QTest::newRow("oldest dropped")
        << QStringList{"aaaa", "bbbb", "cccc"} << QStringList{"cccc", "bbbb"};
    // The 20 characters exceed the limit by themselves. The older "a" goes, but the entry just
    // pushed is kept, so the last change can be undone whatever its length.
    QTest::newRow("the newest stays, however long")
        << QStringList{"a", QString(20, u'z')} << QStringList{QString(20, u'z')};
}

// A history limited to 10 characters of content.
void TestHistoryManager::undoKeepsTheNewestWithinTheLimit()
{
    QFETCH(QStringList, pushed);
    HistoryManager history(10);
    for (const QString &content : pushed) {
        history.push(cardWith("T", content), TextSelection::collapsed(0));
    }
    QStringList undone;
    while (history.undoAble()) {
        // Undo returns the newest entry first, so the expected lists run opposite to the order of
        // the pushes.
        undone << history.undo(cardWith("T", "now"), {}).card.content();
    }
    QTEST(undone, "undone");
}

QTEST_GUILESS_MAIN(TestHistoryManager)
#include "test_history_manager.moc"
