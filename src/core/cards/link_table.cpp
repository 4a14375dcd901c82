#include "cards/link_table.h"

#include <algorithm>

namespace {
const LinkTable::Ends noEnds;
}

void LinkTable::clear()
{
    m_rows.clear();
    m_removedRows = 0;
    m_byFrom.clear();
    m_byTo.clear();
}

void LinkTable::reserve(qsizetype links, qsizetype ends)
{
    m_rows.reserve(size_t(links));
    m_byFrom.reserve(ends);
    m_byTo.reserve(ends);
}

LinkTable::Ends &LinkTable::endsAt(std::vector<Ends> &ends, int slot)
{
    if (size_t(slot) >= ends.size()) {
        ends.resize(size_t(slot) + 1);
    }
    return ends[slot];
}

std::vector<LinkTable::Row>::iterator LinkTable::rowAt(qint64 rowId)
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
    if (m_removedRows * 2 <= m_rows.size()) {
        return;
    }
    std::erase_if(m_rows, [](const Row &row) { return row.link.from < 0; });
    m_removedRows = 0;
}

void LinkTable::append(qint64 rowId, int from, int to)
{
    placeRow(rowId, {from, to});
    endsAt(m_byFrom, from).append({rowId, to});
    endsAt(m_byTo, to).append({rowId, from});
}

QList<LinkTable::Link> LinkTable::put(qint64 rowId, int from, int to)
{
    QList<Link> displaced;
    if (auto old = remove(rowId)) {
        displaced.append(*old);
    }
    const Ends sameOwner = fromEnds(from);
    for (const End &end : sameOwner) {
        if (end.other == to) {
            displaced.append(*remove(end.rowId));
        }
    }
    placeRow(rowId, {from, to});
    insertSorted(endsAt(m_byFrom, from), {rowId, to});
    insertSorted(endsAt(m_byTo, to), {rowId, from});
    return displaced;
}

std::optional<LinkTable::Link> LinkTable::remove(qint64 rowId)
{
    const auto found = rowAt(rowId);
    if (found == m_rows.end() || found->rowId != rowId || found->link.from < 0) {
        return std::nullopt;
    }
    const Link link = found->link;
    found->link.from = -1;
    ++m_removedRows;
    erase(m_byFrom[link.from], rowId);
    erase(m_byTo[link.to], rowId);
    dropRemovedRows();
    return link;
}

const LinkTable::Ends &LinkTable::fromEnds(int from) const
{
    return size_t(from) < m_byFrom.size() ? m_byFrom[from] : noEnds;
}

const LinkTable::Ends &LinkTable::toEnds(int to) const
{
    return size_t(to) < m_byTo.size() ? m_byTo[to] : noEnds;
}

void LinkTable::insertSorted(Ends &ends, End end)
{
    const auto position = std::lower_bound(ends.begin(), ends.end(), end.rowId,
                                           [](const End &e, qint64 id) { return e.rowId < id; });
    ends.insert(position, end);
}

void LinkTable::erase(Ends &ends, qint64 rowId)
{
    const auto found =
        std::find_if(ends.begin(), ends.end(), [rowId](const End &e) { return e.rowId == rowId; });
    if (found != ends.end()) {
        ends.erase(found);
    }
}
