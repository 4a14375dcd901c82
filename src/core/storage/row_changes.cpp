/*
 * Folds a later change set into an earlier one, so the newest fate of a row wins: written, then
 * deleted, leaves it only in deleted.
 */
#include "storage/row_changes.h"

void ChangeSet::merge(const ChangeSet &other)
{
    tables.unite(other.tables);
    // One part without details makes the whole set undetailed.
    detailed = detailed && other.detailed;
    for (auto it = other.rows.cbegin(); it != other.rows.cend(); ++it) {
        TableRowChanges &mine = rows[it.key()];
        for (qint64 rowId : it->deleted) {
            mine.written.remove(rowId);
            mine.deleted.insert(rowId);
        }
        for (qint64 rowId : it->written) {
            mine.deleted.remove(rowId);
            mine.written.insert(rowId);
        }
    }
}
