/*
 * Finds the ranges of raw text touched by a change, by comparing the display runs before and after
 * it. forSelection() compares them index by index; forEdit() drops equal runs from both ends, the
 * rear ones through sameAfterShift(), and returns one range over the rest and the edit.
 */
#include "display_run_changes.h"

#include <algorithm>

QList<DisplayRunChanges::Range> DisplayRunChanges::forSelection(const QList<DisplayRun> &before,
                                                                const QList<DisplayRun> &after)
{
    // Runs of different number cannot be paired, so everything from the first to the last counts
    // as changed.
    if (before.size() != after.size()) {
        return after.isEmpty()
                   ? QList<Range>()
                   : QList<Range>{{after.constFirst().rawStart, after.constLast().rawEnd}};
    }
    QList<Range> ranges;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (before.at(i) == after.at(i)) {
            continue;
        }
        const DisplayRun &run = after.at(i);
        // Touching runs are merged: 0 to 4 and 4 to 9 give 0 to 9.
        if (!ranges.isEmpty() && ranges.constLast().second == run.rawStart) {
            ranges.last().second = run.rawEnd;
        } else {
            ranges.append({run.rawStart, run.rawEnd});
        }
    }
    return ranges;
}

DisplayRunChanges::Range DisplayRunChanges::forEdit(const QList<DisplayRun> &before,
                                                    const QList<DisplayRun> &after, qsizetype from,
                                                    qsizetype removed, qsizetype added)
{
    const qsizetype common = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < common && before.at(head) == after.at(head)) {
        ++head;
    }
    const qsizetype shift = added - removed;
    qsizetype tail = 0;
    // Stopping at common - head keeps a run from being counted at both ends.
    while (tail < common - head && sameAfterShift(before.at(before.size() - 1 - tail),
                                                  after.at(after.size() - 1 - tail), shift)) {
        ++tail;
    }
    Range range(from, from + added);
    const qsizetype last = after.size() - 1 - tail;
    // If no run is left between head and tail, the edit's own range stands.
    if (head <= last) {
        range.first = std::min(range.first, after.at(head).rawStart);
        range.second = std::max(range.second, after.at(last).rawEnd);
    }
    return range;
}

bool DisplayRunChanges::sameAfterShift(const DisplayRun &before, const DisplayRun &after,
                                       qsizetype shift)
{
    DisplayRun moved = before;
    moved.rawStart += shift;
    moved.rawEnd += shift;
    if (moved.kind == DisplayRun::Kind::Formula) {
        moved.fallbackRawStart += shift;
    }
    return moved == after;
}
