#pragma once

#include "cards/link_ends.h"

#include <QList>
#include <optional>
#include <vector>

// One link table held in memory, by slot numbers of its two ends: rows by
// row id, and for each end the links in the order they were written.
class LinkTable {
public:
    struct Link {
        int from; // the card that owns the link
        int to;   // the tag, parent or referred card
    };
    using End = LinkEnds::End;
    using Ends = LinkEnds::Span; // valid until the table changes

    void clear();
    void reserve(qsizetype links);
    // Adds a link read in row id order; finishAppending() makes the links
    // appended since the table was cleared known by their ends.
    void append(qint64 rowId, int from, int to);
    void finishAppending();
    // Adds or replaces a link; returns the links it displaced (same row id, or
    // the same pair under another row id, which a unique index had replaced).
    QList<Link> put(qint64 rowId, int from, int to);
    std::optional<Link> remove(qint64 rowId);

    // The rows held, removed ones not yet dropped included: a bound for sizing.
    size_t rowCount() const { return m_rows.size(); }
    Ends fromEnds(int from) const { return m_byFrom.at(from); }
    Ends toEnds(int to) const { return m_byTo.at(to); }

private:
    struct Row {
        qint64 rowId;
        Link link; // from < 0: removed
    };
    LargeArray<Row>::iterator rowAt(qint64 rowId);
    void placeRow(qint64 rowId, Link link);
    void dropRemovedRows();

    // By row id, ascending: rows come in that order, so adding one is an
    // append; a removed row stays as a mark until half of them are marks.
    LargeArray<Row> m_rows;
    size_t m_removedRows = 0;
    LinkEnds m_byFrom;
    LinkEnds m_byTo;
};
