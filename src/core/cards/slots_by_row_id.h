#pragma once

#include "cards/large_array_allocator.h"

#include <QtGlobal>
#include <optional>

// The slot of each row, by row id. Kept sorted by row id: a first load reads
// rows in that order, so filling it is appending, and the rows written later
// mostly get the highest row ids.
class SlotsByRowId {
public:
    void clear() { m_rows.clear(); }
    void reserve(qsizetype rows) { m_rows.reserve(size_t(rows)); }
    qsizetype size() const { return qsizetype(m_rows.size()); }

    std::optional<int> find(qint64 rowId) const;
    void insert(qint64 rowId, int slot); // replaces the slot of a row held
    void erase(qint64 rowId);

private:
    struct Row {
        qint64 rowId;
        int slot;
    };
    LargeArray<Row>::iterator lowerBound(qint64 rowId);
    LargeArray<Row>::const_iterator lowerBound(qint64 rowId) const;

    LargeArray<Row> m_rows;
};
