#pragma once

#include "cards/large_array_allocator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

// Gives every identifier a small number (its slot), so tables can be indexed
// by slot instead of hashing texts again and again. Slots are never reused.
// Lookups take the UTF-8 bytes straight from SQLite and allocate nothing.
class IdPool {
    static constexpr int inlineSize = 23;

public:
    // A pool that only numbers identifiers, and keeps no text of them to hand
    // out, costs about half the memory (its buckets only): for a table of
    // slots that is translated into another pool's slots (translate).
    enum class Texts { kept, dropped };
    explicit IdPool(Texts texts = Texts::kept) : m_texts(texts) {}

    // An identifier of up to 23 bytes with its hash, copied out of SQLite's
    // row: lets a batch of rows be looked up after their places in the table
    // were asked of memory together.
    struct Key {
        quint32 hash = 0;
        quint8 size = 0;
        char bytes[inlineSize];
        QByteArrayView view() const { return {bytes, size}; }
    };
    // Nothing for an identifier too long to copy.
    static std::optional<Key> keyOf(QByteArrayView utf8);
    // Asks for the key's place in the table ahead of slotOf(key).
    void prefetch(const Key &key) const;
    int slotOf(const Key &key);
    // The same, keeping id (the key's text) as the text of a new slot.
    int slotOf(const Key &key, const QString &id);

    void clear();
    void reserve(qsizetype size);
    // The slot of an identifier given as UTF-8 bytes; a new one when unseen.
    int slotOf(QByteArrayView utf8);
    int slotOf(const QString &id);
    const QString &id(int slot) const { return m_ids[slot]; } // in a pool that keeps texts
    int size() const { return m_size; }
    // For every slot of another pool, the slot of the same identifier here.
    struct Translation {
        std::vector<int> mapped; // by the other pool's slot; -1 while missing
        struct Missing {
            int slot; // the other pool's
            QByteArray id;
        };
        std::vector<Missing> missing; // in the other pool's slot order
    };
    // Only reads this pool: several threads may translate at once, as long
    // as none changes it.
    Translation translate(const IdPool &other) const;
    // Gives the missing identifiers new slots, in order.
    void complete(Translation &translation);

private:
    // Identifiers are 21 bytes: most keys live in their bucket, and a bucket
    // is half a cache line, so a lookup touches one place in memory.
    struct alignas(32) Bucket {
        quint32 hash = 0;
        qint32 slot = -1;
        quint8 size = 0; // above inlineSize for a key kept in m_longKeys
        char bytes[inlineSize];
    };
    static_assert(sizeof(Bucket) == 32);
    bool keyEquals(const Bucket &bucket, QByteArrayView utf8) const;
    int slotOf(QByteArrayView utf8, quint32 hash, const QString *id = nullptr);
    std::optional<int> find(QByteArrayView utf8, quint32 hash) const;
    void grow();
    void place(const Bucket &bucket);
    void prefetch(quint32 hash) const;
    QByteArrayView keyOf(const Bucket &bucket) const;

    // Open addressing, a power of two in size.
    LargeArray<Bucket> m_buckets;
    QHash<int, QByteArray> m_longKeys; // by slot, the keys too long for their bucket
    QList<QString> m_ids;
    Texts m_texts;
    int m_size = 0;
};
