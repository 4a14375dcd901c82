/*
 * Presents every nth card of a source list as a list of its own without copying cards: row numbers
 * are computed, and data is read through to the source. A new source, column or column count, and
 * cards inserted, removed or moved in the source, reset the whole model. Changed data alone is
 * mapped to the rows of this column and passed on.
 */
#include "card_column_model.h"

#include <algorithm>

CardColumnModel::CardColumnModel(QObject *parent) : QAbstractListModel(parent) {}

template<typename Change> void CardColumnModel::remake(Change change)
{
    beginResetModel();
    change();
    endResetModel();
}

void CardColumnModel::setSource(CardListModel *source)
{
    if (m_source == source) {
        return;
    }
    remake([&] {
        if (m_source) {
            // Without this the old source would go on resetting this model.
            disconnect(m_source, nullptr, this, nullptr);
        }
        m_source = source;
        if (source) {
            // One card inserted or removed shifts the cards after it into other columns, so the
            // column is reset as a whole.
            const auto remakeColumn = [this] { remake([] {}); };
            connect(source, &QAbstractItemModel::rowsInserted, this, remakeColumn);
            connect(source, &QAbstractItemModel::rowsRemoved, this, remakeColumn);
            connect(source, &QAbstractItemModel::rowsMoved, this, remakeColumn);
            connect(source, &QAbstractItemModel::modelReset, this, remakeColumn);
            connect(source, &QAbstractItemModel::dataChanged, this,
                    &CardColumnModel::sourceDataChanged);
        }
    });
    emit sourceChanged();
}

void CardColumnModel::setColumn(int column)
{
    if (m_column == column) {
        return;
    }
    remake([&] { m_column = column; });
    emit columnChanged();
}

void CardColumnModel::setColumns(int columns)
{
    // Clamped before the comparison, so the count that rowCount divides by is never 0.
    columns = std::max(columns, 1);
    if (m_columns == columns) {
        return;
    }
    remake([&] { m_columns = columns; });
    emit columnsChanged();
}

int CardColumnModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source || m_column < 0 || m_column >= m_columns) {
        return 0;
    }
    const int sourceRows = m_source->rowCount();
    // Rounded up: 7 cards in 3 columns give (7 - 0 + 2) / 3 = 3 rows in column 0 and (7 - 1 + 2) /
    // 3 = 2 in column 1.
    return sourceRows > m_column ? (sourceRows - m_column + m_columns - 1) / m_columns : 0;
}

QVariant CardColumnModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    // The index check goes through rowCount, which is 0 without a source, so m_source is set here.
    return m_source->data(m_source->index(sourceRow(index.row())), role);
}

QHash<int, QByteArray> CardColumnModel::roleNames() const
{
    return CardListModel().roleNames();
}

void CardColumnModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                        const QList<int> &roles)
{
    // The rows of this column between the two source rows.
    const int first = (topLeft.row() - m_column + m_columns - 1) / m_columns;
    // Rounded down, while first is rounded up: in column 1 of 3, source rows 2 to 7 give rows 1 to
    // 2, which are source rows 4 and 7.
    const int last = (bottomRight.row() - m_column) / m_columns;
    if (bottomRight.row() >= m_column && first <= last) {
        emit dataChanged(index(std::max(first, 0)), index(last), roles);
    }
}
