/*
 * Checks RowDiff::diff() in two ways: that its changes are right and that there are few of them.
 * For the first, apply() replays the changes on the old rows and the outcome must equal the new
 * rows, over chosen cases and generated ones. For the second, common edits of a card list must
 * give an exact number of changes.
 */
#include "ui/home/row_diff.h"

#include <QRandomGenerator>
#include <QTest>

// The changes of a diff, applied in order, turn the old rows into the new.
class TestRowDiff : public QObject {
    Q_OBJECT

private slots:
    void changesTurnOldIntoNew_data();
    void changesTurnOldIntoNew();
    void typicalChangesAreSmall_data();
    void typicalChangesAreSmall();
};

namespace {
QStringList apply(QStringList rows, const QList<RowChange> &changes, const QStringList &target)
{
    // The indexes of a change refer to the rows as the earlier changes left them, so the order
    // must be kept.
    for (const RowChange &change : changes) {
        const int count = change.last - change.first + 1;
        switch (change.kind) {
        case RowChange::Kind::remove:
            rows.remove(change.first, count);
            break;
        case RowChange::Kind::insert:
            for (int row = change.first; row <= change.last; ++row) {
                // The text comes from the same index in the target, so an insert is right only if
                // its rows land at their final positions. From "abc" to "xyzabc", rows 0 to 2 take
                // x, y and z.
                rows.insert(row, target[row]);
            }
            break;
        case RowChange::Kind::move:
            // The loop below works for upward moves only. Lifting a row shifts the rows above its
            // old place down by one and leaves the rest of the block where it was.
            Q_ASSERT(change.destination <= change.first);
            for (int offset = 0; offset < count; ++offset) {
                // For "abcdef" to "deabcf" the block 3 to 4 goes to 0: moving 3 to 0 gives
                // "dabcef", then moving 4 to 1 gives "deabcf".
                rows.move(change.first + offset, change.destination + offset);
            }
            break;
        }
    }
    return rows;
}

QStringList letters(const char *text)
{
    QStringList rows;
    for (const char *c = text; *c; ++c) {
        rows.append(QString(QLatin1Char(*c)));
    }
    return rows;
}

QStringList shuffled(QStringList rows, QRandomGenerator &random)
{
    // Swaps each row, from the last down, with one at 0 to i, since bounded() leaves out its upper
    // limit. Empty and single-row lists pass through unchanged.
    for (qsizetype i = rows.size() - 1; i > 0; --i) {
        rows.swapItemsAt(i, random.bounded(int(i + 1)));
    }
    return rows;
}
} // namespace

void TestRowDiff::changesTurnOldIntoNew_data()
{
    QTest::addColumn<QStringList>("oldRows");
    QTest::addColumn<QStringList>("newRows");

    QTest::newRow("same") << letters("abcd") << letters("abcd");
    QTest::newRow("from empty") << QStringList() << letters("abc");
    QTest::newRow("to empty") << letters("abc") << QStringList();
    QTest::newRow("all replaced") << letters("abc") << letters("xyz");
    QTest::newRow("reversed") << letters("abcdef") << letters("fedcba");
    QTest::newRow("mixed") << letters("abcdefg") << letters("xgbyaf");
    QTest::newRow("block moves up") << letters("abcdefg") << letters("efabcdg");

    // The fixed seed repeats the same sequence in each run, so a failing row can be reproduced.
    QRandomGenerator random(20240517);
    for (int round = 0; round < 20; ++round) {
        QStringList pool;
        for (int i = 0; i < 40; ++i) {
            pool.append(QString::number(i));
        }
        pool = shuffled(pool, random);
        // Both lists are cut from one shuffled pool of 40 different numbers, so neither holds
        // duplicates. The old rows are the first 5 to 29. The new ones start at index 0 to 9, so
        // the lists usually share some rows, and are shuffled again to bring in moves.
        const QStringList oldRows = pool.mid(0, random.bounded(5, 30));
        const QStringList newRows =
            shuffled(pool.mid(random.bounded(0, 10), random.bounded(5, 30)), random);
        QTest::newRow(qPrintable(QStringLiteral("random %1").arg(round))) << oldRows << newRows;
    }
}

void TestRowDiff::changesTurnOldIntoNew()
{
    QFETCH(QStringList, oldRows);
    QFETCH(QStringList, newRows);

    QCOMPARE(apply(oldRows, RowDiff::diff(oldRows, newRows), newRows), newRows);
}

void TestRowDiff::typicalChangesAreSmall_data()
{
    QTest::addColumn<QStringList>("oldRows");
    QTest::addColumn<QStringList>("newRows");
    QTest::addColumn<int>("changes");

    QTest::newRow("unchanged") << letters("abcde") << letters("abcde") << 0;
    QTest::newRow("new card on top") << letters("abcde") << letters("xabcde") << 1;
    // One change is possible only as a move of row 3 to 0. A remove followed by an insert would
    // count as 2.
    QTest::newRow("edited card to top") << letters("abcde") << letters("dabce") << 1;
    QTest::newRow("card deleted") << letters("abcde") << letters("abde") << 1;
    QTest::newRow("run of new cards") << letters("abc") << letters("xyzabc") << 1;
    // Neighbouring rows must be joined into one range: b to e go as a single remove of rows 1 to
    // 4.
    QTest::newRow("run of deleted cards") << letters("abcdef") << letters("af") << 1;
    QTest::newRow("run moved up") << letters("abcdef") << letters("deabcf") << 1;
}

void TestRowDiff::typicalChangesAreSmall()
{
    QFETCH(QStringList, oldRows);
    QFETCH(QStringList, newRows);
    QFETCH(int, changes);

    QCOMPARE(RowDiff::diff(oldRows, newRows).size(), changes);
}

QTEST_GUILESS_MAIN(TestRowDiff)
#include "test_row_diff.moc"
