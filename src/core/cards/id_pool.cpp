#include "cards/id_pool.h"

#include <QHashFunctions>

void IdPool::clear()
{
    m_buckets.clear();
    m_keys.clear();
    m_ids.clear();
}

void IdPool::reserve(qsizetype size)
{
    m_keys.reserve(size);
    m_ids.reserve(size);
    while (m_buckets.size() < size_t(size) * 2) {
        grow();
    }
}

int IdPool::slotOf(QByteArrayView utf8)
{
    if (size_t(m_ids.size()) * 2 >= m_buckets.size()) {
        grow();
    }
    const size_t hash = qHashBits(utf8.data(), size_t(utf8.size()));
    const size_t mask = m_buckets.size() - 1;
    for (size_t index = hash & mask;; index = (index + 1) & mask) {
        const Bucket &bucket = m_buckets[index];
        if (bucket.slot < 0) {
            break;
        }
        if (bucket.hash == hash && QByteArrayView(m_keys[bucket.slot]) == utf8) {
            return bucket.slot;
        }
    }
    const int slot = int(m_ids.size());
    m_keys.append(utf8.toByteArray());
    m_ids.append(QString::fromUtf8(utf8));
    place(hash, slot);
    return slot;
}

int IdPool::slotOf(const QString &id)
{
    return slotOf(QByteArrayView(id.toUtf8()));
}

void IdPool::grow()
{
    const size_t size = std::max<size_t>(16, m_buckets.size() * 2);
    const std::vector<Bucket> old = std::exchange(m_buckets, std::vector<Bucket>(size));
    for (const Bucket &bucket : old) {
        if (bucket.slot >= 0) {
            place(bucket.hash, bucket.slot);
        }
    }
}

void IdPool::place(size_t hash, int slot)
{
    const size_t mask = m_buckets.size() - 1;
    size_t index = hash & mask;
    while (m_buckets[index].slot >= 0) {
        index = (index + 1) & mask;
    }
    m_buckets[index] = {hash, slot};
}
