#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <optional>

// One link table held in memory: rows by row id, and the row ids of each end
// in the order they were written.
class LinkTable {
public:
    struct Link {
        QString from; // the card that owns the link
        QString to;   // the tag, parent or referred card
    };

    void clear();
    void reserve(qsizetype size);
    // Adds a link read in row id order.
    void append(qint64 rowId, const QString &from, const QString &to);
    // Adds or replaces a link; returns the links it displaced (same row id, or
    // the same pair under another row id, which a unique index had replaced).
    QList<Link> put(qint64 rowId, const QString &from, const QString &to);
    std::optional<Link> remove(qint64 rowId);

    const Link &link(qint64 rowId) const { return m_links.at(rowId); }
    const QList<qint64> &fromRows(const QString &from) const;
    const QList<qint64> &toRows(const QString &to) const;

private:
    static void insertSorted(QList<qint64> &rows, qint64 rowId);

    std::map<qint64, Link> m_links;
    QHash<QString, QList<qint64>> m_byFrom;
    QHash<QString, QList<qint64>> m_byTo;
};
