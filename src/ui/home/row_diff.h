#pragma once

#include <QList>
#include <QStringList>

// One structural change of a list of rows, in the terms of the item models.
struct RowChange {
    enum class Kind { remove, insert, move };
    Kind kind;
    int first;           // remove, move: first row before the change; insert: first new row
    int last;            // inclusive
    int destination = 0; // move: the row the moved rows are placed before (always <= first)
};

namespace RowDiff {
// The removals, insertions and moves that turn the rows with the old ids into
// the rows with the new ids, applied one after the other. Ids are unique in
// each list. Removals come first, from the bottom up; then the rows are set
// from the top down, each by an insertion or by moving a kept row up.
QList<RowChange> diff(const QStringList &oldIds, const QStringList &newIds);
} // namespace RowDiff
