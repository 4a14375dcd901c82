#pragma once

#include "cards/large_array_allocator.h"

#include <QtGlobal>
#include <span>
#include <unordered_map>
#include <vector>

// For every slot, the links that end there, in row id order. After a first
// read they are packed into one array, one run per slot; a slot changed
// since keeps its ends aside, so a change costs no repacking.
class LinkEnds {
public:
    // Packed to 12 bytes: there are several per card, and reading the row id
    // by value (never through a pointer) is all the code does with it.
#pragma pack(push, 4)
    struct End {
        qint64 rowId;
        int other; // the slot at the other end
    };
#pragma pack(pop)
    static_assert(sizeof(End) == 12);
    using Span = std::span<const End>;

    void clear();
    // Packs count ends; endAt(i) gives the slot and end of the i-th, in row
    // id order.
    template<typename EndAt> void pack(size_t count, EndAt endAt);
    Span at(int slot) const;
    void insert(int slot, End end); // in row id order
    void erase(int slot, qint64 rowId);

private:
    Span packedAt(int slot) const;
    std::vector<End> &changed(int slot);

    LargeArray<quint32> m_starts; // by slot, one more than slots: where its run begins
    LargeArray<End> m_packed;
    std::unordered_map<int, std::vector<End>> m_changed;
};

template<typename EndAt> void LinkEnds::pack(size_t count, EndAt endAt)
{
    clear();
    for (size_t i = 0; i < count; ++i) {
        const size_t slot = size_t(endAt(i).first);
        if (slot + 2 > m_starts.size()) {
            m_starts.resize(slot + 2);
        }
        ++m_starts[slot + 1];
    }
    for (size_t slot = 1; slot < m_starts.size(); ++slot) {
        m_starts[slot] += m_starts[slot - 1];
    }
    std::vector<quint32> next(m_starts.begin(), m_starts.end());
    m_packed.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const auto [slot, end] = endAt(i);
        m_packed[next[slot]++] = end;
    }
}
