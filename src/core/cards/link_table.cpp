#include "cards/link_table.h"

#include <algorithm>

namespace {
const QList<qint64> noRows;
}

void LinkTable::clear()
{
    m_links.clear();
    m_byFrom.clear();
    m_byTo.clear();
}

void LinkTable::reserve(qsizetype size)
{
    m_byFrom.reserve(size);
    m_byTo.reserve(size);
}

void LinkTable::append(qint64 rowId, const QString &from, const QString &to)
{
    m_links.emplace_hint(m_links.end(), rowId, Link{from, to});
    m_byFrom[from].append(rowId);
    m_byTo[to].append(rowId);
}

QList<LinkTable::Link> LinkTable::put(qint64 rowId, const QString &from, const QString &to)
{
    QList<Link> displaced;
    if (auto old = remove(rowId)) {
        displaced.append(*old);
    }
    for (qint64 other : QList<qint64>(fromRows(from))) {
        if (m_links.at(other).to == to) {
            displaced.append(*remove(other));
        }
    }
    m_links.emplace(rowId, Link{from, to});
    insertSorted(m_byFrom[from], rowId);
    insertSorted(m_byTo[to], rowId);
    return displaced;
}

std::optional<LinkTable::Link> LinkTable::remove(qint64 rowId)
{
    const auto found = m_links.find(rowId);
    if (found == m_links.end()) {
        return std::nullopt;
    }
    const Link link = found->second;
    m_links.erase(found);
    m_byFrom[link.from].removeOne(rowId);
    m_byTo[link.to].removeOne(rowId);
    return link;
}

const QList<qint64> &LinkTable::fromRows(const QString &from) const
{
    const auto found = m_byFrom.constFind(from);
    return found == m_byFrom.cend() ? noRows : *found;
}

const QList<qint64> &LinkTable::toRows(const QString &to) const
{
    const auto found = m_byTo.constFind(to);
    return found == m_byTo.cend() ? noRows : *found;
}

void LinkTable::insertSorted(QList<qint64> &rows, qint64 rowId)
{
    rows.insert(std::lower_bound(rows.begin(), rows.end(), rowId), rowId);
}
