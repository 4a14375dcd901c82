#pragma once

#include <QHash>
#include <QSet>
#include <QString>

using TableSet = QSet<QString>;

// Rows touched by writes, by SQLite row id, per table.
struct TableRowChanges {
    QSet<qint64> written; // inserted or updated
    QSet<qint64> deleted;
};

// What one announcement tells the watchers: the tables that changed and,
// when `detailed`, exactly which rows of them were written or deleted.
// Whole-file replacements and compaction are not detailed.
struct ChangeSet {
    TableSet tables;
    bool detailed = true;
    QHash<QString, TableRowChanges> rows;

    bool isEmpty() const { return tables.isEmpty(); }
    void merge(const ChangeSet &other);
    bool touches(const TableSet &watched) const { return tables.intersects(watched); }
};
