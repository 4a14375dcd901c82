/*
 * Looks up and edits the link ends of a slot in two layers: the packed run, and a copy in
 * m_changed that hides the run from the first insert or erase on.
 */
#include "cards/link_ends.h"

#include <algorithm>

void LinkEnds::clear()
{
    m_starts.clear();
    m_packed.clear();
    m_changed.clear();
}

LinkEnds::Span LinkEnds::packedAt(int slot) const
{
    // With starts {0, 2, 3}, slot 1 is the last one with a run; slot 2 gets an empty span.
    if (size_t(slot) + 1 >= m_starts.size()) {
        return {};
    }
    return Span(m_packed).subspan(m_starts[slot], m_starts[slot + 1] - m_starts[slot]);
}

LinkEnds::Span LinkEnds::at(int slot) const
{
    if (!m_changed.empty()) {
        const auto found = m_changed.find(slot);
        if (found != m_changed.end()) {
            return found->second;
        }
    }
    return packedAt(slot);
}

std::vector<LinkEnds::End> &LinkEnds::changed(int slot)
{
    const auto [found, isNew] = m_changed.try_emplace(slot);
    // Copied on the first change only: copying again would undo earlier edits.
    if (isNew) {
        const Span packed = packedAt(slot);
        found->second.assign(packed.begin(), packed.end());
    }
    return found->second;
}

void LinkEnds::insert(int slot, End end)
{
    std::vector<End> &ends = changed(slot);
    const auto position = std::lower_bound(ends.begin(), ends.end(), end.rowId,
                                           [](const End &e, qint64 id) { return e.rowId < id; });
    ends.insert(position, end);
}

void LinkEnds::erase(int slot, qint64 rowId)
{
    std::erase_if(changed(slot), [rowId](const End &e) { return e.rowId == rowId; });
}
