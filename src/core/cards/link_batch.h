#pragma once

#include "cards/id_pool.h"

#include <QByteArrayView>
#include <vector>

// Link rows read in row id order, handed on in batches: the places of a
// batch's ids in the id pools are asked of memory together while the next
// rows are read, instead of waited for one after another. Rows is anything
// with append(rowId, fromSlot, toSlot); flush() hands on the last batch.
template<typename Rows> class LinkBatch {
public:
    LinkBatch(IdPool &fromPool, IdPool &toPool, Rows &rows)
        : m_fromPool(fromPool), m_toPool(toPool), m_rows(rows)
    {
        m_batch.reserve(size);
    }
    LinkBatch(const LinkBatch &) = delete;
    LinkBatch &operator=(const LinkBatch &) = delete;

    void add(qint64 rowId, QByteArrayView from, QByteArrayView to)
    {
        const std::optional<IdPool::Key> fromKey = IdPool::keyOf(from);
        const std::optional<IdPool::Key> toKey = IdPool::keyOf(to);
        if (!fromKey || !toKey) {
            // Ids too long to be kept in a batch are looked up at once.
            flush();
            m_rows.append(rowId, m_fromPool.slotOf(from), m_toPool.slotOf(to));
            return;
        }
        m_fromPool.prefetch(*fromKey);
        m_toPool.prefetch(*toKey);
        m_batch.push_back({rowId, *fromKey, *toKey});
        if (m_batch.size() == size) {
            flush();
        }
    }

    void flush()
    {
        for (const Row &row : m_batch) {
            const int from = m_fromPool.slotOf(row.from);
            m_rows.append(row.rowId, from, m_toPool.slotOf(row.to));
        }
        m_batch.clear();
    }

private:
    static constexpr size_t size = 16;
    struct Row {
        qint64 rowId;
        IdPool::Key from;
        IdPool::Key to;
    };
    IdPool &m_fromPool;
    IdPool &m_toPool;
    Rows &m_rows;
    std::vector<Row> m_batch;
};
