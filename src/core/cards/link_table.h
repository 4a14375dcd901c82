#pragma once

#include <QHash>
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
    static Ends &endsAt(std::vector<Ends> &ends, int slot);
    static void insertSorted(Ends &ends, End end);
    static void erase(Ends &ends, qint64 rowId);

    QHash<qint64, Link> m_links;
    std::vector<Ends> m_byFrom;
    std::vector<Ends> m_byTo;
};
