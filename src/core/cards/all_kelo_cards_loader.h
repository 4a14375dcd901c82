#pragma once

#include "cards/kelo_card.h"
#include "cards/link_table.h"
#include "storage/row_changes.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <vector>

class MyDatabase;

// Keeps every card with its tags and relations in memory, newest first.
// The first load reads the card rows and the link tables once; later changes
// re-read only the rows that were written and rebuild only the cards they
// touch. The result always equals a fresh load.
class AllKeloCardsLoader {
public:
    explicit AllKeloCardsLoader(MyDatabase &database);

    static TableSet tables();

    const QList<KeloCard> &load();
    const QList<KeloCard> &apply(const ChangeSet &changes);
    const QList<KeloCard> &cards() const { return m_list; }

private:
    struct SortKey {
        qint64 updatedAt = 0;
        qint64 rowId = 0;
        bool operator<(const SortKey &other) const; // newest first
        bool operator==(const SortKey &other) const = default;
    };
    struct CardEntry {
        qint64 rowId = 0;
        KeloCardRow row;
        KeloCard shallow{QString()};
    };

    // Each returns the row ids it read.
    QSet<qint64> readCards(const QString &condition);
    QSet<qint64> readTags(const QString &condition);
    QSet<qint64> readLinks(const QString &table, const QString &toColumn, LinkTable &links,
                           const QString &condition, bool incremental);
    void putCard(qint64 rowId, const KeloCardRow &row);
    void removeCardRow(qint64 rowId);
    void removeTagRow(qint64 rowId);
    void removeLink(LinkTable &links, qint64 rowId, bool toIsCard);
    void markNeighbours(const QString &cardId);
    void markLink(const LinkTable::Link &link, bool toIsCard);

    KeloCard build(const CardEntry &entry) const;
    void buildAll();
    void rebuildDirty();
    void removeFromList(const QString &id);
    void insertIntoList(const QString &id);

    MyDatabase &m_database;
    bool m_loaded = false;
    QHash<QString, CardEntry> m_cards;
    QHash<qint64, QString> m_cardIdByRowId;
    QHash<QString, QString> m_tagNames;
    QHash<qint64, QString> m_tagIdByRowId;
    LinkTable m_tagLinks;
    LinkTable m_edges;
    LinkTable m_references;
    QSet<QString> m_dirty;

    std::vector<SortKey> m_order;      // parallel to m_list
    QHash<QString, SortKey> m_listed;  // where each listed card sits
    QList<KeloCard> m_list;
};
