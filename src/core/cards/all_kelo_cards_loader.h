#pragma once

#include "cards/id_pool.h"
#include "cards/kelo_card.h"
#include "cards/link_table.h"
#include "cards/slots_by_row_id.h"
#include "storage/row_changes.h"

#include <QList>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CardRowsReadAside;
class FrozenLinks;
class LinkRowsReadAside;
class MyDatabase;
class SqliteStatement;

// Keeps every card with its tags and relations in memory, newest first.
// The first load reads the card rows and the link tables once, many rows on
// several connections at once (all_kelo_cards_first_load.cpp); later changes
// re-read only the rows that were written and rebuild only the cards they
// touch. The result always equals a fresh load.
class AllKeloCardsLoader {
public:
    explicit AllKeloCardsLoader(MyDatabase &database);

    static TableSet tables();

    // From now on the loader reads its changes from this database (the same
    // file, through another connection).
    void readFrom(MyDatabase &database) { m_database = &database; }

    const QList<KeloCard> &load();
    const QList<KeloCard> &apply(const ChangeSet &changes);
    const QList<KeloCard> &cards() const { return m_list; }

private:
    struct SortKey {
        qint64 updatedAt = 0;
        qint64 rowId = 0;
        bool operator<(const SortKey &other) const; // newest first
    };
    struct CardEntry {
        qint64 rowId = 0;
        qint64 updatedAt = 0;            // seconds, for the order of the list
        std::optional<KeloCard> card;    // as listed once built; none while the row is gone
        std::optional<SortKey> listedAt; // where the card sits in the list
    };
    struct LinkSource {
        const QString &table;
        QString toColumn;
        LinkTable &links;
        bool toIsCard;
    };

    struct Sizes {
        qint64 cards;
        QList<qint64> linkRows; // in the order of linkSources()
    };

    QList<LinkSource> linkSources();
    static QString linkRowsSql(const LinkSource &source);
    void clear();
    Sizes reserve();
    qint64 rowCount(const QString &table);
    // Each reads the rows the condition selects and returns their row ids.
    QSet<qint64> readCards(const QString &condition);
    QSet<qint64> readTags(const QString &condition);
    QSet<qint64> readLinks(const LinkSource &source, const QString &condition, bool incremental);
    // The card rows of a first load, in ranges of row ids (conditions) that
    // are read at the same time on connections of their own; one range when
    // the rows are few.
    QStringList cardRanges(qint64 cards);
    void readCardsInRanges(const QString &file, qint64 cards);
    void takeCardsReadAside(CardRowsReadAside &range);
    // The rows of each link table of a first load, read meanwhile on a
    // connection of their own, in the order of linkSources(); none when the
    // file cannot be shared so, or the rows are few.
    std::vector<std::unique_ptr<LinkRowsReadAside>> readLinksAside(const QString &file,
                                                                   const Sizes &sizes);
    // The rows of a link table read aside, and the slots of their ends in
    // this loader's pools.
    struct LinksReadAside {
        const LinkSource &source;
        const LinkRowsReadAside &aside;
        IdPool::Translation cardSlots;
        IdPool::Translation tagSlots;
        void fill() const; // appends the rows to the source's table
    };
    void takeLinksReadAside(std::vector<LinksReadAside> &tables);
    // The links of a first load: as read aside where that succeeded, else
    // read here.
    void readAllLinks(const std::vector<std::unique_ptr<LinkRowsReadAside>> &linksAside);
    QSet<qint64> readRows(const QSet<qint64> &rowIds,
                          const std::function<QSet<qint64>(const QString &)> &read);

    void putCard(qint64 rowId, const SqliteStatement &statement);
    void removeCardRow(qint64 rowId);
    void removeTagRow(qint64 rowId);
    void removeLink(const LinkSource &source, qint64 rowId);
    CardEntry &entryAt(int slot);
    void markDirty(int slot);
    void markTagged(int tagSlot);
    void markNeighbours(int slot);
    void markLink(const LinkTable::Link &link, bool toIsCard);

    // Gives the card of the entry its tags and relations as they stand.
    void relate(CardEntry &entry, int slot) const;
    QList<KeloCard> related(LinkTable::Ends ends) const;
    void buildAll();
    // The tags and relations of every card as they stand, for the cards of a
    // full load.
    QExplicitlySharedDataPointer<const FrozenLinks> freezeLinks() const;
    void freezeTags(FrozenLinks &links, int slot) const;
    void freezeRelated(FrozenLinks &links, LinkTable::Ends ends) const;
    void rebuildDirty();
    void removeFromList(CardEntry &entry);
    void insertIntoList(CardEntry &entry, int slot);

    MyDatabase *m_database;
    bool m_loaded = false;
    IdPool m_cardIds;
    IdPool m_tagIds;
    LargeArray<CardEntry> m_cards; // by card slot
    SlotsByRowId m_cardSlotByRowId;
    std::vector<std::optional<QString>> m_tagNames; // by tag slot
    SlotsByRowId m_tagSlotByRowId;
    LinkTable m_tagLinks;
    LinkTable m_edges;
    LinkTable m_references;
    std::vector<int> m_dirty;
    std::vector<bool> m_isDirty;

    LargeArray<SortKey> m_order; // parallel to m_list
    QList<KeloCard> m_list;
};
