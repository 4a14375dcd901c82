/*
 * Turns two id lists into a short script of row changes. It first collects the removals, then
 * walks the new list from the top, giving each row an insertion, a move or nothing. Every change
 * uses the row numbers valid after the changes before it, so a caller must apply them in order.
 * Finding a kept row's current place takes a logarithmic count instead of a scan.
 */
#include "row_diff.h"

#include <QHash>
#include <QSet>

namespace {
// Counts of marked positions before a position, with marks removable one by one.
class MarkCounter {
public:
    explicit MarkCounter(int size) : m_tree(size + 1, 0)
    {
        for (int position = 0; position < size; ++position) {
            add(position, 1);
        }
    }

    void unmark(int position) { add(position, -1); }

    int markedBefore(int position) const
    {
        int count = 0;
        for (int index = position; index > 0; index -= index & -index) {
            count += m_tree[index];
        }
        return count;
    }

private:
    void add(int position, int delta)
    {
        for (int index = position + 1; index < m_tree.size(); index += index & -index) {
            m_tree[index] += delta;
        }
    }

    // A Fenwick tree: slot i sums the marks of the i & -i positions ending at position i - 1. Slot
    // 0 is unused, hence the size + 1.
    QList<int> m_tree;
};

// Appends the change, joining it to the previous one when they form one run.
void append(QList<RowChange> &changes, const RowChange &change)
{
    if (!changes.isEmpty()) {
        RowChange &previous = changes.last();
        // Consecutive insertions always join, while moves must also land on consecutive rows. For
        // a b c d becoming c d a b, the moves 2 to 0 and 3 to 1 join into rows 2..3 moving to 0.
        const bool follows = previous.kind == change.kind && previous.last + 1 == change.first;
        const int previousCount = previous.last - previous.first + 1;
        const bool joins =
            follows && (change.kind == RowChange::Kind::insert ||
                        (change.kind == RowChange::Kind::move &&
                         previous.destination + previousCount == change.destination));
        if (joins) {
            previous.last = change.last;
            return;
        }
    }
    changes.append(change);
}

QList<RowChange> removals(const QStringList &oldIds, const QSet<QString> &newIds, QStringList &kept)
{
    QList<RowChange> changes;
    // Going upwards keeps the lower row numbers valid while the removals are applied. Rows next to
    // each other become one range: with b and c gone from a b c d, row 2 starts the range 2..2 and
    // row 1 widens it to 1..2.
    for (int row = int(oldIds.size()) - 1; row >= 0; --row) {
        if (newIds.contains(oldIds[row])) {
            continue;
        }
        if (!changes.isEmpty() && changes.last().first == row + 1) {
            changes.last().first = row;
        } else {
            changes.append(RowChange{RowChange::Kind::remove, row, row});
        }
    }
    for (const QString &id : oldIds) {
        if (newIds.contains(id)) {
            kept.append(id);
        }
    }
    return changes;
}
} // namespace

namespace RowDiff {
QList<RowChange> diff(const QStringList &oldIds, const QStringList &newIds)
{
    const QSet<QString> newSet(newIds.cbegin(), newIds.cend());
    QStringList kept;
    QList<RowChange> changes = removals(oldIds, newSet, kept);

    QHash<QString, int> keptIndex;
    keptIndex.reserve(kept.size());
    for (int index = 0; index < kept.size(); ++index) {
        keptIndex.insert(kept[index], index);
    }
    // Rows 0..row-1 are final; below them wait the kept rows not yet placed,
    // in their old order.
    MarkCounter waiting(int(kept.size()));
    for (int row = 0; row < newIds.size(); ++row) {
        const auto found = keptIndex.constFind(newIds[row]);
        if (found == keptIndex.cend()) {
            append(changes, RowChange{RowChange::Kind::insert, row, row});
            continue;
        }
        // A waiting row stands after the finished rows and after the waiting rows that preceded it
        // in the old order. With no such rows before it, current equals row and no move is needed.
        const int current = row + waiting.markedBefore(*found);
        waiting.unmark(*found);
        if (current != row) {
            append(changes, RowChange{RowChange::Kind::move, current, current, row});
        }
    }
    return changes;
}
} // namespace RowDiff
