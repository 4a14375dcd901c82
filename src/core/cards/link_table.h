#pragma once

#include <QList>
#include <QVarLengthArray>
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
    struct End {
        qint64 rowId;
        int other; // the slot at the other end
    };
    using Ends = QVarLengthArray<End, 2>;

    void clear();
    void reserve(qsizetype links, qsizetype ends);
    // Adds a link read in row id order.
    void append(qint64 rowId, int from, int to);
    // Adds or replaces a link; returns the links it displaced (same row id, or
    // the same pair under another row id, which a unique index had replaced).
    QList<Link> put(qint64 rowId, int from, int to);
    std::optional<Link> remove(qint64 rowId);

    const Ends &fromEnds(int from) const;
    const Ends &toEnds(int to) const;

private:
    struct Row {
        qint64 rowId;
        Link link; // from < 0: removed
    };
    std::vector<Row>::iterator rowAt(qint64 rowId);
    void placeRow(qint64 rowId, Link link);
    void dropRemovedRows();
    static Ends &endsAt(std::vector<Ends> &ends, int slot);
    static void insertSorted(Ends &ends, End end);
    static void erase(Ends &ends, qint64 rowId);

    // By row id, ascending: rows come in that order, so adding one is an
    // append; a removed row stays as a mark until half of them are marks.
    std::vector<Row> m_rows;
    size_t m_removedRows = 0;
    std::vector<Ends> m_byFrom;
    std::vector<Ends> m_byTo;
};
