#pragma once

#include "log/app_log.h"
#include "row_diff.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Base of the list models whose rows are items with a unique id. A new list
// changes the rows that differ (removals, insertions, moves by id, changed
// data), never the whole model, so scroll positions and delegates survive.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // Makes the rows equal to the items, changing only what differs; idOf
    // gives an item's id.
    template<typename T, typename IdOf>
    void replaceRows(QList<T> &rows, const QList<T> &items, IdOf idOf)
    {
        const QStringList newIds = idsOf(items, idOf);
        if (QSet<QString>(newIds.cbegin(), newIds.cend()).size() != newIds.size()) {
            // Rows are matched by id; a list repeating an id can only be shown anew.
            LOG_ERROR() << "list repeats an id; showing it anew";
            beginResetModel();
            rows = items;
            endResetModel();
            return;
        }
        applyStructure(rows, items, RowDiff::diff(idsOf(rows, idOf), newIds));
        applyData(rows, items);
    }

private:
    template<typename T, typename IdOf> static QStringList idsOf(const QList<T> &items, IdOf idOf)
    {
        QStringList ids;
        ids.reserve(items.size());
        for (const T &item : items) {
            ids.append(idOf(item));
        }
        return ids;
    }

    // Removes, inserts and moves rows until their ids are the new ids.
    template<typename T>
    void applyStructure(QList<T> &rows, const QList<T> &items, const QList<RowChange> &changes)
    {
        for (const RowChange &change : changes) {
            const int count = change.last - change.first + 1;
            switch (change.kind) {
            case RowChange::Kind::remove:
                beginRemoveRows({}, change.first, change.last);
                rows.remove(change.first, count);
                endRemoveRows();
                break;
            case RowChange::Kind::insert:
                beginInsertRows({}, change.first, change.last);
                for (int row = change.first; row <= change.last; ++row) {
                    rows.insert(row, items[row]);
                }
                endInsertRows();
                break;
            case RowChange::Kind::move:
                beginMoveRows({}, change.first, change.last, {}, change.destination);
                for (int offset = 0; offset < count; ++offset) {
                    rows.move(change.first + offset, change.destination + offset);
                }
                endMoveRows();
                break;
            }
        }
    }

    // Replaces the items that changed, reporting them as changed data.
    template<typename T> void applyData(QList<T> &rows, const QList<T> &items)
    {
        int runStart = -1;
        for (int row = 0; row <= items.size(); ++row) {
            const bool changed = row < items.size() && rows[row] != items[row];
            if (changed) {
                rows[row] = items[row];
                runStart = runStart < 0 ? row : runStart;
            } else if (runStart >= 0) {
                emit dataChanged(index(runStart), index(row - 1));
                runStart = -1;
            }
        }
    }
};
