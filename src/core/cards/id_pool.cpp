/*
 * Numbers identifiers with dense slots from 0, in the order they are first seen. Lookup goes
 * through an open-addressing hash table: find() probes from the bucket of the hash, slotOf() adds
 * what is not found, and grow() rebuilds the table without changing slots. Short ids lie in their
 * buckets, longer ones in m_longKeys by slot. translate() and complete() map the slots of another
 * pool to this one.
 */
#include "cards/id_pool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// Identifiers are random texts: mixing them eight bytes at a time spreads
// them well and costs a fraction of a general-purpose hash.
size_t hashOf(QByteArrayView utf8)
{
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15ULL;
    // Starting from the size gives a text and the same text with zero bytes behind it different
    // starting values, though both pad to the same last word.
    std::uint64_t hash = std::uint64_t(utf8.size()) * multiplier;
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 29;
    };
    const char *bytes = utf8.data();
    const char *end = bytes + utf8.size();
    for (; end - bytes >= 8; bytes += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        mix(word);
    }
    if (bytes != end) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, size_t(end - bytes));
        mix(word);
    }
    // Callers keep the low 32 bits, so the high half is folded into them.
    return size_t(hash ^ (hash >> 32));
}

// Identifiers this short compare faster word by word in place than through a
// call of memcmp.
bool sameBytes(const char *a, const char *b, size_t size)
{
    for (; size >= 8; size -= 8, a += 8, b += 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) {
            return false;
        }
    }
    for (; size > 0; --size) {
        if (*a++ != *b++) {
            return false;
        }
    }
    return true;
}
} // namespace

void IdPool::clear()
{
    // Numbering starts again at 0, so slots given out earlier no longer hold.
    m_buckets.clear();
    m_longKeys.clear();
    m_ids.clear();
    m_size = 0;
}

void IdPool::reserve(qsizetype size)
{
    if (m_texts == Texts::kept) {
        m_ids.reserve(size);
    }
    // At least two buckets for each id: for 100 ids an empty table grows through 16, 32, 64 and
    // 128 to 256.
    while (m_buckets.size() < size_t(size) * 2) {
        grow();
    }
}

std::optional<IdPool::Key> IdPool::keyOf(QByteArrayView utf8)
{
    // A longer id has no key and must go through slotOf() with its bytes.
    if (utf8.size() > inlineSize) {
        return std::nullopt;
    }
    Key key;
    key.hash = quint32(hashOf(utf8));
    key.size = quint8(utf8.size());
    std::memcpy(key.bytes, utf8.data(), size_t(utf8.size()));
    return key;
}

void IdPool::prefetch(const Key &key) const
{
    prefetch(key.hash);
}

void IdPool::prefetch(quint32 hash) const
{
    if (!m_buckets.empty()) {
        __builtin_prefetch(&m_buckets[hash & (m_buckets.size() - 1)]);
    }
}

int IdPool::slotOf(const Key &key)
{
    return slotOf(key.view(), key.hash);
}

int IdPool::slotOf(const Key &key, const QString &id)
{
    return slotOf(key.view(), key.hash, &id);
}

int IdPool::slotOf(QByteArrayView utf8)
{
    return slotOf(utf8, quint32(hashOf(utf8)));
}

int IdPool::slotOf(QByteArrayView utf8, quint32 hash, const QString *id)
{
    // At most half of the buckets are ever taken, which keeps probes short and guarantees find()
    // an empty bucket to stop at. With 16 buckets, the call made when 8 ids are in grows the table
    // to 32.
    if (size_t(m_size) * 2 >= m_buckets.size()) {
        grow();
    }
    if (const std::optional<int> found = find(utf8, hash)) {
        return *found;
    }
    Bucket bucket;
    bucket.hash = hash;
    bucket.slot = m_size++;
    // Every long id gets the size inlineSize + 1, a mark that its bytes are in m_longKeys; its
    // real length is known there alone.
    bucket.size = quint8(std::min<qsizetype>(utf8.size(), inlineSize + 1));
    if (utf8.size() <= inlineSize) {
        std::memcpy(bucket.bytes, utf8.data(), size_t(utf8.size()));
    }
    if (utf8.size() > inlineSize) {
        m_longKeys.insert(bucket.slot, utf8.toByteArray());
    }
    if (m_texts == Texts::kept) {
        // Appended once for each new slot, so the index in m_ids is the slot.
        m_ids.append(id ? *id : QString::fromUtf8(utf8));
    }
    place(bucket);
    return bucket.slot;
}

std::optional<int> IdPool::find(QByteArrayView utf8, quint32 hash) const
{
    if (m_buckets.empty()) {
        return std::nullopt;
    }
    const size_t mask = m_buckets.size() - 1;
    // place() takes the first free bucket from the hash onwards, wrapping at the end, so an empty
    // bucket proves the id is not in the pool.
    for (size_t index = hash & mask;; index = (index + 1) & mask) {
        const Bucket &bucket = m_buckets[index];
        if (bucket.slot < 0) {
            return std::nullopt;
        }
        if (bucket.hash == hash && keyEquals(bucket, utf8)) {
            return bucket.slot;
        }
    }
}

int IdPool::slotOf(const QString &id)
{
    return slotOf(QByteArrayView(id.toUtf8()));
}

IdPool::Translation IdPool::translate(const IdPool &other) const
{
    // Slots are dense, so each place gets a bucket. Going by slot keeps mapped indexed by the
    // other pool's slots and lists the missing ids in that order.
    std::vector<const Bucket *> bySlot(size_t(other.m_size));
    for (const Bucket &bucket : other.m_buckets) {
        if (bucket.slot >= 0) {
            bySlot[size_t(bucket.slot)] = &bucket;
        }
    }
    // The places of the ids some slots ahead are asked of memory meanwhile.
    constexpr size_t ahead = 8;
    Translation translation;
    translation.mapped.reserve(bySlot.size());
    for (size_t slot = 0; slot < bySlot.size(); ++slot) {
        if (slot + ahead < bySlot.size()) {
            prefetch(bySlot[slot + ahead]->hash);
        }
        const QByteArrayView id = other.keyOf(*bySlot[slot]);
        // The hash kept by the other pool serves here too, since both use hashOf().
        const std::optional<int> found = find(id, bySlot[slot]->hash);
        // -1 stands until complete() numbers the id; this pool stays unchanged here.
        translation.mapped.push_back(found.value_or(-1));
        if (!found) {
            translation.missing.push_back({int(slot), id.toByteArray()});
        }
    }
    return translation;
}

void IdPool::complete(Translation &translation)
{
    // The list is emptied as it is taken, so a second call adds nothing. slotOf() searches again,
    // so an id added since translate() gets its existing slot.
    for (const Translation::Missing &missing : std::exchange(translation.missing, {})) {
        translation.mapped[size_t(missing.slot)] = slotOf(QByteArrayView(missing.id));
    }
}

QByteArrayView IdPool::keyOf(const Bucket &bucket) const
{
    if (bucket.size > inlineSize) {
        return *m_longKeys.constFind(bucket.slot);
    }
    return {bucket.bytes, bucket.size};
}

void IdPool::grow()
{
    // The size stays a power of two, so that size - 1 works as the mask for the hash.
    const size_t size = std::max<size_t>(16, m_buckets.size() * 2);
    const auto old = std::exchange(m_buckets, decltype(m_buckets)(size));
    for (const Bucket &bucket : old) {
        if (bucket.slot >= 0) {
            // The ids are known to differ, so they are placed by their stored hashes without
            // comparing any bytes.
            place(bucket);
        }
    }
}

void IdPool::place(const Bucket &bucket)
{
    const size_t mask = m_buckets.size() - 1;
    size_t index = bucket.hash & mask;
    while (m_buckets[index].slot >= 0) {
        index = (index + 1) & mask;
    }
    m_buckets[index] = bucket;
}

bool IdPool::keyEquals(const Bucket &bucket, QByteArrayView utf8) const
{
    if (utf8.size() > inlineSize) {
        // A long id can match only a bucket with the long mark, and then by its full bytes. A
        // short one never equals that mark, so the comparison below does not read the unused bytes
        // of a long id's bucket.
        return bucket.size > inlineSize && keyOf(bucket) == utf8;
    }
    return bucket.size == utf8.size() && sameBytes(bucket.bytes, utf8.data(), size_t(utf8.size()));
}
