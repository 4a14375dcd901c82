#pragma once

#include "ui/home/card_list_model.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// One column of a grid of cards laid out row by row: the cards at column,
// column + columns, column + 2 * columns, ... of the source list. Changed
// cards show as changed rows; a list of other cards or in another order
// makes the column anew.
class CardColumnModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CardListModel *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int column READ column WRITE setColumn NOTIFY columnChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
public:
    explicit CardColumnModel(QObject *parent = nullptr);

    CardListModel *source() const { return m_source; }
    void setSource(CardListModel *source);
    int column() const { return m_column; }
    void setColumn(int column);
    int columns() const { return m_columns; }
    // At least 1.
    void setColumns(int columns);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceChanged();
    void columnChanged();
    void columnsChanged();

private:
    int sourceRow(int row) const { return row * m_columns + m_column; }
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                           const QList<int> &roles);
    template<typename Change> void remake(Change change);

    QPointer<CardListModel> m_source;
    int m_column = 0;
    int m_columns = 1;
};
