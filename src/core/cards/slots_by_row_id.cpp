/*
 * Keeps row ids unique and ascending in one array, so lookups are binary searches, while a change
 * in the middle shifts the rows behind it.
 */
#include "cards/slots_by_row_id.h"

#include <algorithm>

namespace {
constexpr auto rowIdBefore = [](const auto &row, qint64 rowId) { return row.rowId < rowId; };
} // namespace

LargeArray<SlotsByRowId::Row>::iterator SlotsByRowId::lowerBound(qint64 rowId)
{
    return std::lower_bound(m_rows.begin(), m_rows.end(), rowId, rowIdBefore);
}

LargeArray<SlotsByRowId::Row>::const_iterator SlotsByRowId::lowerBound(qint64 rowId) const
{
    return std::lower_bound(m_rows.cbegin(), m_rows.cend(), rowId, rowIdBefore);
}

std::optional<int> SlotsByRowId::find(qint64 rowId) const
{
    const auto found = lowerBound(rowId);
    // With ids 3 and 7, a search for 5 stops at 7, so the id must be compared too.
    if (found == m_rows.cend() || found->rowId != rowId) {
        return std::nullopt;
    }
    return found->slot;
}

void SlotsByRowId::insert(qint64 rowId, int slot)
{
    // An id equal to the last goes on to the search below, which replaces its slot.
    if (m_rows.empty() || m_rows.back().rowId < rowId) {
        m_rows.push_back({rowId, slot});
        return;
    }
    const auto found = lowerBound(rowId);
    if (found != m_rows.end() && found->rowId == rowId) {
        found->slot = slot;
        return;
    }
    m_rows.insert(found, {rowId, slot});
}

void SlotsByRowId::erase(qint64 rowId)
{
    const auto found = lowerBound(rowId);
    if (found != m_rows.end() && found->rowId == rowId) {
        // The remaining rows keep their slot numbers.
        m_rows.erase(found);
    }
}
