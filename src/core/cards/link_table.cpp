#include "cards/link_table.h"

#include <algorithm>

namespace {
const LinkTable::Ends noEnds;
}

void LinkTable::clear()
{
    m_links.clear();
    m_byFrom.clear();
    m_byTo.clear();
}

void LinkTable::reserve(qsizetype links, qsizetype ends)
{
    m_links.reserve(links);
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

void LinkTable::append(qint64 rowId, int from, int to)
{
    m_links.insert(rowId, {from, to});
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
    m_links.insert(rowId, {from, to});
    insertSorted(endsAt(m_byFrom, from), {rowId, to});
    insertSorted(endsAt(m_byTo, to), {rowId, from});
    return displaced;
}

std::optional<LinkTable::Link> LinkTable::remove(qint64 rowId)
{
    const auto found = m_links.constFind(rowId);
    if (found == m_links.cend()) {
        return std::nullopt;
    }
    const Link link = *found;
    m_links.erase(found);
    erase(m_byFrom[link.from], rowId);
    erase(m_byTo[link.to], rowId);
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
