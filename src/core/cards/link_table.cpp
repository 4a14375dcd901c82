/*
 * Holds links sorted by row id and mirrors each one in two indexes, by its from slot and by its to
 * slot. A bulk load calls append() for each link and then finishAppending() once; later edits go
 * through put() and remove(), which change rows and indexes together.
 */
#include "cards/link_table.h"

#include <algorithm>

void LinkTable::clear()
{
    m_rows.clear();
    m_removedRows = 0;
    m_byFrom.clear();
    m_byTo.clear();
}

void LinkTable::reserve(qsizetype links)
{
    m_rows.reserve(size_t(links));
}

LargeArray<LinkTable::Row>::iterator LinkTable::rowAt(qint64 rowId)
{
    return std::lower_bound(m_rows.begin(), m_rows.end(), rowId,
                            [](const Row &row, qint64 id) { return row.rowId < id; });
}

void LinkTable::placeRow(qint64 rowId, Link link)
{
    if (m_rows.empty() || m_rows.back().rowId < rowId) {
        m_rows.push_back({rowId, link});
        return;
    }
    const auto found = rowAt(rowId);
    if (found != m_rows.end() && found->rowId == rowId) {
        // A removed mark is being reused, so it no longer counts as removed.
        if (found->link.from < 0) {
            --m_removedRows;
        }
        found->link = link;
        return;
    }
    m_rows.insert(found, {rowId, link});
}

void LinkTable::dropRemovedRows()
{
    // Of 10 rows, 5 marks are kept; the sixth triggers the sweep.
    if (m_removedRows * 2 <= m_rows.size()) {
        return;
    }
    std::erase_if(m_rows, [](const Row &row) { return row.link.from < 0; });
    m_removedRows = 0;
}

void LinkTable::append(qint64 rowId, int from, int to)
{
    placeRow(rowId, {from, to});
}

void LinkTable::finishAppending()
{
    m_byFrom.pack(m_rows.size(), [this](size_t i) {
        return std::pair(m_rows[i].link.from, End{m_rows[i].rowId, m_rows[i].link.to});
    });
    m_byTo.pack(m_rows.size(), [this](size_t i) {
        return std::pair(m_rows[i].link.to, End{m_rows[i].rowId, m_rows[i].link.from});
    });
}

QList<LinkTable::Link> LinkTable::put(qint64 rowId, int from, int to)
{
    QList<Link> displaced;
    // With row 7 as (1, 2) and row 9 as (1, 3), put(7, 1, 3) returns both old links and leaves
    // just row 7 of the two.
    if (auto old = remove(rowId)) {
        displaced.append(*old);
    }
    const Ends owned = fromEnds(from);
    // Copied because remove() edits the very ends the span views.
    const std::vector<End> sameOwner(owned.begin(), owned.end());
    for (const End &end : sameOwner) {
        if (end.other == to) {
            displaced.append(*remove(end.rowId));
        }
    }
    placeRow(rowId, {from, to});
    m_byFrom.insert(from, {rowId, to});
    m_byTo.insert(to, {rowId, from});
    return displaced;
}

std::optional<LinkTable::Link> LinkTable::remove(qint64 rowId)
{
    const auto found = rowAt(rowId);
    if (found == m_rows.end() || found->rowId != rowId || found->link.from < 0) {
        return std::nullopt;
    }
    // Copied out first, since dropRemovedRows() may move the rows and invalidate the iterator.
    const Link link = found->link;
    found->link.from = -1;
    ++m_removedRows;
    m_byFrom.erase(link.from, rowId);
    m_byTo.erase(link.to, rowId);
    dropRemovedRows();
    return link;
}
