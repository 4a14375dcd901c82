#pragma once

#include "ui/home/row_diff.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QStringList>

// A list model of rows that have ids. A new list of rows is applied as the
// removals, insertions and moves that turn the old ids into the new ones,
// then as changed data for the rows that differ, so views keep their
// delegates and scroll positions. Row types need an id member and ==.
template<typename Row> class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const QList<Row> &rows() const { return m_rows; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

protected:
    void setRows(const QList<Row> &rows)
    {
        const QStringList newIds = idsOf(rows);
        if (QSet<QString>(newIds.cbegin(), newIds.cend()).size() != newIds.size()) {
            // Rows are matched by id; a list repeating an id can only be shown anew.
            beginResetModel();
            m_rows = rows;
            endResetModel();
            return;
        }
        applyStructure(rows, newIds);
        applyData(rows);
    }

    const Row *rowAt(const QModelIndex &index) const
    {
        return checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
                   ? &m_rows.at(index.row())
                   : nullptr;
    }

private:
    static QStringList idsOf(const QList<Row> &rows)
    {
        QStringList ids;
        ids.reserve(rows.size());
        for (const Row &row : rows) {
            ids.append(row.id);
        }
        return ids;
    }

    void applyStructure(const QList<Row> &rows, const QStringList &newIds)
    {
        for (const RowChange &change : RowDiff::diff(idsOf(m_rows), newIds)) {
            const int count = change.last - change.first + 1;
            switch (change.kind) {
            case RowChange::Kind::remove:
                this->beginRemoveRows({}, change.first, change.last);
                m_rows.remove(change.first, count);
                this->endRemoveRows();
                break;
            case RowChange::Kind::insert:
                this->beginInsertRows({}, change.first, change.last);
                for (int row = change.first; row <= change.last; ++row) {
                    m_rows.insert(row, rows[row]);
                }
                this->endInsertRows();
                break;
            case RowChange::Kind::move:
                this->beginMoveRows({}, change.first, change.last, {}, change.destination);
                for (int offset = 0; offset < count; ++offset) {
                    m_rows.move(change.first + offset, change.destination + offset);
                }
                this->endMoveRows();
                break;
            }
        }
    }

    void applyData(const QList<Row> &rows)
    {
        for (int row = 0; row < rows.size(); ++row) {
            if (!(m_rows[row] == rows[row])) {
                m_rows[row] = rows[row];
                emit this->dataChanged(this->index(row), this->index(row));
            }
        }
    }

    QList<Row> m_rows;
};
