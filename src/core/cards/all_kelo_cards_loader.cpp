#include "cards/all_kelo_cards_loader.h"

#include "storage/my_database.h"
#include "storage/sqlite_statement.h"
#include "storage/table_schema.h"

#include <algorithm>
#include <functional>

namespace {
const QString cardColumns = QStringLiteral(
    "SELECT rowid, id, title, content, created_at, updated_at, sync_status, synced_at "
    "FROM kelo_card_rows");

// "WHERE rowid IN (1, 2, 3)": row ids are numbers, written in directly.
QStringList rowIdConditions(const QSet<qint64> &rowIds)
{
    constexpr int chunk = 500;
    QStringList conditions;
    QStringList numbers;
    for (qint64 rowId : rowIds) {
        numbers << QString::number(rowId);
        if (numbers.size() == chunk) {
            conditions << QStringLiteral(" WHERE rowid IN (%1)").arg(numbers.join(QLatin1Char(',')));
            numbers.clear();
        }
    }
    if (!numbers.isEmpty()) {
        conditions << QStringLiteral(" WHERE rowid IN (%1)").arg(numbers.join(QLatin1Char(',')));
    }
    return conditions;
}
// Reads the given rows, chunk by chunk; returns the row ids found.
QSet<qint64> readRows(const QSet<qint64> &rowIds,
                      const std::function<QSet<qint64>(const QString &)> &read)
{
    QSet<qint64> seen;
    for (const QString &condition : rowIdConditions(rowIds)) {
        seen.unite(read(condition));
    }
    return seen;
}

// Rows reported as written that are gone by now: a later write in the same
// turn replaced them through a unique index, which reports no deletion.
QSet<qint64> missing(const QSet<qint64> &written, const QSet<qint64> &seen)
{
    return QSet<qint64>(written).subtract(seen);
}
} // namespace

bool AllKeloCardsLoader::SortKey::operator<(const SortKey &other) const
{
    if (updatedAt != other.updatedAt) {
        return updatedAt > other.updatedAt;
    }
    return rowId > other.rowId;
}

AllKeloCardsLoader::AllKeloCardsLoader(MyDatabase &database) : m_database(database) {}

TableSet AllKeloCardsLoader::tables()
{
    return {Tables::keloCardRows, Tables::tagRows, Tables::keloCardTagRows, Tables::edgeRows,
            Tables::referenceRows};
}

const QList<KeloCard> &AllKeloCardsLoader::load()
{
    m_loaded = false;
    m_cards.clear();
    m_cardIdByRowId.clear();
    m_tagNames.clear();
    m_tagIdByRowId.clear();
    m_tagLinks.clear();
    m_edges.clear();
    m_references.clear();
    m_dirty.clear();
    // In row id order: that is the order links were written in (a covering
    // index would otherwise be scanned in its own order).
    const QString everyRow = QStringLiteral(" ORDER BY rowid");
    readCards(everyRow);
    readTags(everyRow);
    readLinks(Tables::keloCardTagRows, QStringLiteral("tag_id"), m_tagLinks, everyRow, false);
    readLinks(Tables::edgeRows, QStringLiteral("parent_kelo_card_id"), m_edges, everyRow, false);
    readLinks(Tables::referenceRows, QStringLiteral("reference_kelo_card_id"), m_references,
              everyRow, false);
    buildAll();
    m_loaded = true;
    return m_list;
}

const QList<KeloCard> &AllKeloCardsLoader::apply(const ChangeSet &changes)
{
    if (!m_loaded || !changes.detailed) {
        return load();
    }
    const TableRowChanges tags = changes.rows.value(Tables::tagRows);
    for (qint64 rowId : tags.deleted) {
        removeTagRow(rowId);
    }
    for (qint64 rowId : missing(tags.written, readRows(tags.written, [this](const QString &c) {
             return readTags(c);
         }))) {
        removeTagRow(rowId);
    }
    const TableRowChanges cards = changes.rows.value(Tables::keloCardRows);
    for (qint64 rowId : cards.deleted) {
        removeCardRow(rowId);
    }
    for (qint64 rowId : missing(cards.written, readRows(cards.written, [this](const QString &c) {
             return readCards(c);
         }))) {
        removeCardRow(rowId);
    }
    struct LinkSource {
        QString table;
        QString toColumn;
        LinkTable *links;
        bool toIsCard;
    };
    const LinkSource sources[] = {
        {Tables::keloCardTagRows, QStringLiteral("tag_id"), &m_tagLinks, false},
        {Tables::edgeRows, QStringLiteral("parent_kelo_card_id"), &m_edges, true},
        {Tables::referenceRows, QStringLiteral("reference_kelo_card_id"), &m_references, true},
    };
    for (const LinkSource &source : sources) {
        const TableRowChanges linkChanges = changes.rows.value(source.table);
        for (qint64 rowId : linkChanges.deleted) {
            removeLink(*source.links, rowId, source.toIsCard);
        }
        const QSet<qint64> seen = readRows(linkChanges.written, [&](const QString &c) {
            return readLinks(source.table, source.toColumn, *source.links, c, true);
        });
        for (qint64 rowId : missing(linkChanges.written, seen)) {
            removeLink(*source.links, rowId, source.toIsCard);
        }
    }
    rebuildDirty();
    return m_list;
}

QSet<qint64> AllKeloCardsLoader::readCards(const QString &condition)
{
    QSet<qint64> seen;
    m_database.query(cardColumns + condition, {}, [&](const SqliteStatement &s) {
        KeloCardRow row{s.text(1),
                        s.text(2),
                        s.text(3),
                        timeFromSql(s.integer(4)),
                        timeFromSql(s.integer(5)),
                        s.integer(6),
                        timeFromSql(s.integer(7))};
        putCard(s.integer(0), row);
        seen.insert(s.integer(0));
    });
    return seen;
}

void AllKeloCardsLoader::putCard(qint64 rowId, const KeloCardRow &row)
{
    const QString previousId = m_cardIdByRowId.value(rowId);
    if (!previousId.isEmpty() && previousId != row.id) {
        removeCardRow(rowId);
    }
    const auto existing = m_cards.constFind(row.id);
    const bool titleChanged = existing == m_cards.cend() || existing->row.title != row.title;
    CardEntry &entry = m_cards[row.id];
    entry.rowId = rowId;
    entry.row = row;
    if (titleChanged) {
        entry.shallow = KeloCard::shallow(row.id, row.title);
    }
    m_cardIdByRowId.insert(rowId, row.id);
    if (m_loaded) {
        m_dirty.insert(row.id);
        if (titleChanged) {
            markNeighbours(row.id);
        }
    }
}

void AllKeloCardsLoader::removeCardRow(qint64 rowId)
{
    const QString id = m_cardIdByRowId.take(rowId);
    if (id.isEmpty()) {
        return;
    }
    m_cards.remove(id);
    m_dirty.insert(id);
    markNeighbours(id);
}

QSet<qint64> AllKeloCardsLoader::readTags(const QString &condition)
{
    QSet<qint64> seen;
    m_database.query(QStringLiteral("SELECT rowid, id, name FROM tag_rows") + condition, {},
                     [&](const SqliteStatement &s) {
                         const qint64 rowId = s.integer(0);
                         seen.insert(rowId);
                         if (m_loaded) {
                             removeTagRow(rowId);
                         }
                         const QString id = s.text(1);
                         m_tagNames.insert(id, s.text(2));
                         m_tagIdByRowId.insert(rowId, id);
                         if (m_loaded) {
                             for (qint64 link : m_tagLinks.toRows(id)) {
                                 m_dirty.insert(m_tagLinks.link(link).from);
                             }
                         }
                     });
    return seen;
}

void AllKeloCardsLoader::removeTagRow(qint64 rowId)
{
    const QString id = m_tagIdByRowId.take(rowId);
    if (id.isEmpty()) {
        return;
    }
    m_tagNames.remove(id);
    for (qint64 link : m_tagLinks.toRows(id)) {
        m_dirty.insert(m_tagLinks.link(link).from);
    }
}

QSet<qint64> AllKeloCardsLoader::readLinks(const QString &table, const QString &toColumn,
                                           LinkTable &links, const QString &condition,
                                           bool incremental)
{
    QSet<qint64> seen;
    const QString sql =
        QStringLiteral("SELECT rowid, kelo_card_id, %1 FROM %2").arg(toColumn, table) + condition;
    const bool toIsCard = &links != &m_tagLinks;
    m_database.query(sql, {}, [&](const SqliteStatement &s) {
        const qint64 rowId = s.integer(0);
        seen.insert(rowId);
        const QString from = s.text(1);
        const QString to = s.text(2);
        if (!incremental) {
            links.append(rowId, from, to);
            return;
        }
        for (const LinkTable::Link &displaced : links.put(rowId, from, to)) {
            markLink(displaced, toIsCard);
        }
        markLink({from, to}, toIsCard);
    });
    return seen;
}

void AllKeloCardsLoader::removeLink(LinkTable &links, qint64 rowId, bool toIsCard)
{
    if (const auto link = links.remove(rowId)) {
        markLink(*link, toIsCard);
    }
}

void AllKeloCardsLoader::markLink(const LinkTable::Link &link, bool toIsCard)
{
    m_dirty.insert(link.from);
    if (toIsCard) {
        m_dirty.insert(link.to);
    }
}

void AllKeloCardsLoader::markNeighbours(const QString &cardId)
{
    for (const LinkTable *links : {&m_edges, &m_references}) {
        for (qint64 rowId : links->fromRows(cardId)) {
            m_dirty.insert(links->link(rowId).to);
        }
        for (qint64 rowId : links->toRows(cardId)) {
            m_dirty.insert(links->link(rowId).from);
        }
    }
}

KeloCard AllKeloCardsLoader::build(const CardEntry &entry) const
{
    const QString &id = entry.row.id;
    QStringList tags;
    for (qint64 rowId : m_tagLinks.fromRows(id)) {
        const auto name = m_tagNames.constFind(m_tagLinks.link(rowId).to);
        if (name != m_tagNames.cend()) {
            tags.append(*name);
        }
    }
    auto related = [this](const LinkTable &links, const QList<qint64> &rowIds, bool towardsTo) {
        QList<KeloCard> cards;
        for (qint64 rowId : rowIds) {
            const LinkTable::Link &link = links.link(rowId);
            const auto other = m_cards.constFind(towardsTo ? link.to : link.from);
            if (other != m_cards.cend()) {
                cards.append(other->shallow);
            }
        }
        return cards;
    };
    return KeloCard::fromRow(entry.row, tags, related(m_edges, m_edges.fromRows(id), true),
                             related(m_references, m_references.fromRows(id), true),
                             related(m_references, m_references.toRows(id), false),
                             related(m_edges, m_edges.toRows(id), false));
}

void AllKeloCardsLoader::buildAll()
{
    m_order.clear();
    m_listed.clear();
    m_list.clear();
    m_order.reserve(m_cards.size());
    m_list.reserve(m_cards.size());
    for (const CardEntry &entry : std::as_const(m_cards)) {
        m_order.push_back({entry.row.updatedAt.toSecsSinceEpoch(), entry.rowId});
    }
    std::sort(m_order.begin(), m_order.end());
    for (const SortKey &key : m_order) {
        const CardEntry &entry = m_cards[m_cardIdByRowId.value(key.rowId)];
        m_listed.insert(entry.row.id, key);
        m_list.append(build(entry));
    }
}

void AllKeloCardsLoader::rebuildDirty()
{
    for (const QString &id : std::as_const(m_dirty)) {
        removeFromList(id);
        if (m_cards.contains(id)) {
            insertIntoList(id);
        }
    }
    m_dirty.clear();
}

void AllKeloCardsLoader::removeFromList(const QString &id)
{
    const auto listed = m_listed.constFind(id);
    if (listed == m_listed.cend()) {
        return;
    }
    const auto position = std::lower_bound(m_order.begin(), m_order.end(), *listed);
    const qsizetype index = position - m_order.begin();
    m_order.erase(position);
    m_list.removeAt(index);
    m_listed.erase(listed);
}

void AllKeloCardsLoader::insertIntoList(const QString &id)
{
    const CardEntry &entry = m_cards[id];
    const SortKey key{entry.row.updatedAt.toSecsSinceEpoch(), entry.rowId};
    const auto position = std::lower_bound(m_order.begin(), m_order.end(), key);
    const qsizetype index = position - m_order.begin();
    m_order.insert(position, key);
    m_list.insert(index, build(entry));
    m_listed.insert(id, key);
}
