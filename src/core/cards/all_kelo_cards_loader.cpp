#include "cards/all_kelo_cards_loader.h"

#include "cards/card_row_reading.h"
#include "cards/card_rows_read_aside.h"
#include "cards/frozen_links.h"
#include "cards/link_batch.h"
#include "cards/link_rows_read_aside.h"
#include "cards/run_together.h"
#include "storage/my_database.h"
#include "storage/read_transaction.h"
#include "storage/sqlite_connection.h"
#include "storage/sqlite_statement.h"
#include "storage/table_schema.h"

#include <algorithm>
#include <future>
#include <numeric>

namespace {
// In row id order: the order links were written in (a covering index would
// otherwise be scanned in its own order).
const QString everyRow = QStringLiteral(" ORDER BY rowid");

// "WHERE rowid IN (1, 2, 3)": row ids are numbers, written in directly.
QStringList rowIdConditions(const QSet<qint64> &rowIds)
{
    constexpr int chunk = 500;
    QStringList conditions;
    QStringList numbers;
    auto flush = [&] {
        conditions << QStringLiteral(" WHERE rowid IN (%1)").arg(numbers.join(QLatin1Char(',')));
        numbers.clear();
    };
    for (qint64 rowId : rowIds) {
        numbers << QString::number(rowId);
        if (numbers.size() == chunk) {
            flush();
        }
    }
    if (!numbers.isEmpty()) {
        flush();
    }
    return conditions;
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

AllKeloCardsLoader::AllKeloCardsLoader(MyDatabase &database) : m_database(&database) {}

TableSet AllKeloCardsLoader::tables()
{
    return {Tables::keloCardRows, Tables::tagRows, Tables::keloCardTagRows, Tables::edgeRows,
            Tables::referenceRows};
}

QList<AllKeloCardsLoader::LinkSource> AllKeloCardsLoader::linkSources()
{
    return {{Tables::keloCardTagRows, QStringLiteral("tag_id"), m_tagLinks, false},
            {Tables::edgeRows, QStringLiteral("parent_kelo_card_id"), m_edges, true},
            {Tables::referenceRows, QStringLiteral("reference_kelo_card_id"), m_references, true}};
}

void AllKeloCardsLoader::clear()
{
    m_loaded = false;
    m_cardIds.clear();
    m_tagIds.clear();
    m_cards.clear();
    m_cardSlotByRowId.clear();
    m_tagNames.clear();
    m_tagSlotByRowId.clear();
    m_tagLinks.clear();
    m_edges.clear();
    m_references.clear();
    m_dirty.clear();
    m_isDirty.clear();
}

const QList<KeloCard> &AllKeloCardsLoader::load()
{
    clear();
    ReadTransaction transaction(m_database->connection());
    const Sizes sizes = reserve();
    const QString file = transaction.fileSharingThisState();
    const std::vector<std::unique_ptr<LinkRowsReadAside>> linksAside = readLinksAside(file, sizes);
    readCardsInRanges(file, sizes.cards);
    readTags(everyRow);
    const QList<LinkSource> sources = linkSources();
    std::vector<LinksReadAside> readAside;
    for (qsizetype table = 0; table < sources.size(); ++table) {
        const LinkSource &source = sources[table];
        if (!linksAside.empty() && linksAside[size_t(table)]->finish()) {
            readAside.push_back({source, *linksAside[size_t(table)], {}, {}});
        } else {
            readLinks(source, everyRow, false);
            source.links.finishAppending();
        }
    }
    takeLinksReadAside(readAside);
    buildAll();
    m_loaded = true;
    return m_list;
}

QStringList AllKeloCardsLoader::cardRanges(qint64 cards)
{
    // Below some ten thousand rows a range costs more than it saves; beyond
    // four, the connections mostly wait for one another.
    constexpr qint64 rowsPerRange = 10000;
    constexpr qint64 mostRanges = 4;
    const qint64 ranges = std::clamp<qint64>(cards / rowsPerRange, 1, mostRanges);
    if (ranges == 1) {
        return {everyRow};
    }
    qint64 first = 0;
    qint64 last = 0;
    m_database->query(QStringLiteral("SELECT min(rowid), max(rowid) FROM kelo_card_rows"), {},
                      [&](const SqliteStatement &s) {
                          first = s.integer(0);
                          last = s.integer(1);
                      });
    // Row ids as bounds: numbers, written in directly.
    const auto bound = [&](qint64 range) { return first + (last - first + 1) * range / ranges; };
    QStringList conditions{QStringLiteral(" WHERE rowid < %1").arg(bound(1)) + everyRow};
    for (qint64 range = 1; range < ranges - 1; ++range) {
        conditions << QStringLiteral(" WHERE rowid >= %1 AND rowid < %2")
                              .arg(bound(range))
                              .arg(bound(range + 1)) +
                          everyRow;
    }
    conditions << QStringLiteral(" WHERE rowid >= %1").arg(bound(ranges - 1)) + everyRow;
    return conditions;
}

void AllKeloCardsLoader::readCardsInRanges(const QString &file, qint64 cards)
{
    const QStringList ranges = file.isEmpty() ? QStringList{everyRow} : cardRanges(cards);
    std::vector<std::unique_ptr<CardRowsReadAside>> aside;
    for (qsizetype range = 1; range < ranges.size(); ++range) {
        aside.push_back(
            std::make_unique<CardRowsReadAside>(file, ranges[range], cards / ranges.size() + 1));
    }
    readCards(ranges.constFirst());
    for (const std::unique_ptr<CardRowsReadAside> &range : aside) {
        if (range->finish()) {
            takeCardsReadAside(*range);
        } else {
            readCards(range->condition());
        }
    }
}

void AllKeloCardsLoader::takeCardsReadAside(CardRowsReadAside &range)
{
    // The places of the ids some cards ahead are asked of memory meanwhile.
    constexpr size_t ahead = 8;
    std::vector<CardRowsReadAside::Card> &cards = range.cards();
    for (size_t i = 0; i < cards.size(); ++i) {
        if (i + ahead < cards.size() && cards[i + ahead].key) {
            m_cardIds.prefetch(*cards[i + ahead].key);
        }
        CardRowsReadAside::Card &read = cards[i];
        const int slot = read.key ? m_cardIds.slotOf(*read.key, read.card.id())
                                  : m_cardIds.slotOf(read.card.id());
        CardEntry &entry = entryAt(slot);
        entry.rowId = read.rowId;
        entry.updatedAt = read.updatedAt;
        entry.card = std::move(read.card);
        m_cardSlotByRowId.insert(read.rowId, slot);
    }
}

QString AllKeloCardsLoader::linkRowsSql(const LinkSource &source)
{
    return QStringLiteral("SELECT rowid, kelo_card_id, %1 FROM %2")
        .arg(source.toColumn, source.table);
}

std::vector<std::unique_ptr<LinkRowsReadAside>>
AllKeloCardsLoader::readLinksAside(const QString &file, const Sizes &sizes)
{
    // Below some thousands of rows a connection of their own costs the link
    // rows more than it saves.
    constexpr qsizetype fewLinks = 20000;
    const qint64 links = std::accumulate(sizes.linkRows.begin(), sizes.linkRows.end(), qint64(0));
    std::vector<std::unique_ptr<LinkRowsReadAside>> aside;
    if (file.isEmpty() || links < fewLinks) {
        return aside;
    }
    const QList<LinkSource> sources = linkSources();
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const LinkRowsReadAside::Table table{linkRowsSql(sources[i]) + everyRow,
                                             sizes.linkRows[i], sources[i].toIsCard};
        aside.push_back(std::make_unique<LinkRowsReadAside>(file, table, sizes.cards));
    }
    return aside;
}

void AllKeloCardsLoader::takeLinksReadAside(std::vector<LinksReadAside> &tables)
{
    // The ends are looked up for all tables at once, then the ends no card
    // or tag row has get slots, in the order of the tables; then all tables
    // are filled at once.
    std::vector<std::function<void()>> lookups;
    for (LinksReadAside &table : tables) {
        lookups.push_back([this, &table] {
            table.cardSlots = m_cardIds.translate(table.aside.cardIds());
            if (!table.source.toIsCard) {
                table.tagSlots = m_tagIds.translate(table.aside.tagIds());
            }
        });
    }
    runTogether(std::move(lookups));
    std::vector<std::function<void()>> filling;
    for (LinksReadAside &table : tables) {
        m_cardIds.complete(table.cardSlots);
        m_tagIds.complete(table.tagSlots);
        filling.push_back([&table] { table.fill(); });
    }
    runTogether(std::move(filling));
}

void AllKeloCardsLoader::LinksReadAside::fill() const
{
    const std::vector<int> &from = cardSlots.mapped;
    const std::vector<int> &to = source.toIsCard ? cardSlots.mapped : tagSlots.mapped;
    for (const LinkRowsReadAside::Row &row : aside.rows()) {
        source.links.append(row.rowId, from[size_t(row.from)], to[size_t(row.to)]);
    }
    source.links.finishAppending();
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
    const auto readTagRows = [this](const QString &condition) { return readTags(condition); };
    for (qint64 rowId : missing(tags.written, readRows(tags.written, readTagRows))) {
        removeTagRow(rowId);
    }
    const TableRowChanges cards = changes.rows.value(Tables::keloCardRows);
    for (qint64 rowId : cards.deleted) {
        removeCardRow(rowId);
    }
    const auto readCardRows = [this](const QString &condition) { return readCards(condition); };
    for (qint64 rowId : missing(cards.written, readRows(cards.written, readCardRows))) {
        removeCardRow(rowId);
    }
    for (const LinkSource &source : linkSources()) {
        const TableRowChanges linkChanges = changes.rows.value(source.table);
        for (qint64 rowId : linkChanges.deleted) {
            removeLink(source, rowId);
        }
        const auto readLinkRows = [&](const QString &condition) {
            return readLinks(source, condition, true);
        };
        for (qint64 rowId :
             missing(linkChanges.written, readRows(linkChanges.written, readLinkRows))) {
            removeLink(source, rowId);
        }
    }
    rebuildDirty();
    return m_list;
}

qint64 AllKeloCardsLoader::rowCount(const QString &table)
{
    qint64 count = 0;
    m_database->query(QStringLiteral("SELECT count(*) FROM ") + table, {},
                      [&](const SqliteStatement &s) { count = s.integer(0); });
    return count;
}

AllKeloCardsLoader::Sizes AllKeloCardsLoader::reserve()
{
    Sizes sizes{.cards = rowCount(Tables::keloCardRows), .linkRows = {}};
    m_cardIds.reserve(sizes.cards);
    m_cardSlotByRowId.reserve(sizes.cards);
    m_cards.reserve(size_t(sizes.cards));
    for (const LinkSource &source : linkSources()) {
        const qint64 links = rowCount(source.table);
        source.links.reserve(links);
        sizes.linkRows.append(links);
    }
    return sizes;
}

QSet<qint64> AllKeloCardsLoader::readRows(const QSet<qint64> &rowIds,
                                          const std::function<QSet<qint64>(const QString &)> &read)
{
    QSet<qint64> seen;
    for (const QString &condition : rowIdConditions(rowIds)) {
        seen.unite(read(condition));
    }
    return seen;
}

QSet<qint64> AllKeloCardsLoader::readCards(const QString &condition)
{
    QSet<qint64> seen;
    m_database->query(CardRowReading::select() + condition, {}, [&](const SqliteStatement &s) {
        const qint64 rowId = CardRowReading::rowId(s);
        putCard(rowId, s);
        if (m_loaded) {
            seen.insert(rowId);
        }
    });
    return seen;
}

AllKeloCardsLoader::CardEntry &AllKeloCardsLoader::entryAt(int slot)
{
    if (size_t(slot) >= m_cards.size()) {
        m_cards.resize(size_t(slot) + 1);
    }
    return m_cards[slot];
}

void AllKeloCardsLoader::putCard(qint64 rowId, const SqliteStatement &s)
{
    const int slot = m_cardIds.slotOf(s.bytes(1));
    const std::optional<int> previous = m_cardSlotByRowId.find(rowId);
    if (previous && *previous != slot) {
        removeCardRow(rowId);
    }
    CardEntry &entry = entryAt(slot);
    KeloCard card = CardRowReading::card(s, m_cardIds.id(slot));
    const bool titleChanged = !entry.card || entry.card->title() != card.title();
    entry.rowId = rowId;
    entry.updatedAt = CardRowReading::updatedAt(s);
    entry.card = std::move(card);
    m_cardSlotByRowId.insert(rowId, slot);
    if (m_loaded) {
        markDirty(slot);
        if (titleChanged) {
            markNeighbours(slot);
        }
    }
}

void AllKeloCardsLoader::removeCardRow(qint64 rowId)
{
    const std::optional<int> found = m_cardSlotByRowId.find(rowId);
    if (!found) {
        return;
    }
    const int slot = *found;
    m_cardSlotByRowId.erase(rowId);
    m_cards[slot].card.reset();
    markDirty(slot);
    markNeighbours(slot);
}

QSet<qint64> AllKeloCardsLoader::readTags(const QString &condition)
{
    QSet<qint64> seen;
    m_database->query(QStringLiteral("SELECT rowid, id, name FROM tag_rows") + condition, {},
                      [&](const SqliteStatement &s) {
                          const qint64 rowId = s.integer(0);
                          if (m_loaded) {
                              seen.insert(rowId);
                              removeTagRow(rowId);
                          }
                          const int slot = m_tagIds.slotOf(s.bytes(1));
                          if (size_t(slot) >= m_tagNames.size()) {
                              m_tagNames.resize(slot + 1);
                          }
                          m_tagNames[slot] = s.text(2);
                          m_tagSlotByRowId.insert(rowId, slot);
                          if (m_loaded) {
                              markTagged(slot);
                          }
                      });
    return seen;
}

void AllKeloCardsLoader::removeTagRow(qint64 rowId)
{
    const std::optional<int> found = m_tagSlotByRowId.find(rowId);
    if (!found) {
        return;
    }
    const int slot = *found;
    m_tagSlotByRowId.erase(rowId);
    m_tagNames[slot].reset();
    markTagged(slot);
}

void AllKeloCardsLoader::markTagged(int tagSlot)
{
    for (const LinkTable::End &end : m_tagLinks.toEnds(tagSlot)) {
        markDirty(end.other);
    }
}

QSet<qint64> AllKeloCardsLoader::readLinks(const LinkSource &source, const QString &condition,
                                           bool incremental)
{
    QSet<qint64> seen;
    IdPool &toPool = source.toIsCard ? m_cardIds : m_tagIds;
    LinkBatch batch(m_cardIds, toPool, source.links);
    m_database->query(linkRowsSql(source) + condition, {}, [&](const SqliteStatement &s) {
        const qint64 rowId = s.integer(0);
        if (!incremental) {
            batch.add(rowId, s.bytes(1), s.bytes(2));
            return;
        }
        const int from = m_cardIds.slotOf(s.bytes(1));
        const int to = toPool.slotOf(s.bytes(2));
        seen.insert(rowId);
        for (const LinkTable::Link &displaced : source.links.put(rowId, from, to)) {
            markLink(displaced, source.toIsCard);
        }
        markLink({from, to}, source.toIsCard);
    });
    batch.flush();
    return seen;
}

void AllKeloCardsLoader::removeLink(const LinkSource &source, qint64 rowId)
{
    if (const auto link = source.links.remove(rowId)) {
        markLink(*link, source.toIsCard);
    }
}

void AllKeloCardsLoader::markDirty(int slot)
{
    if (size_t(slot) >= m_isDirty.size()) {
        m_isDirty.resize(size_t(slot) + 1);
    }
    if (!m_isDirty[slot]) {
        m_isDirty[slot] = true;
        m_dirty.push_back(slot);
    }
}

void AllKeloCardsLoader::markLink(const LinkTable::Link &link, bool toIsCard)
{
    markDirty(link.from);
    if (toIsCard) {
        markDirty(link.to);
    }
}

void AllKeloCardsLoader::markNeighbours(int slot)
{
    for (const LinkTable *links : {&m_edges, &m_references}) {
        for (const LinkTable::End &end : links->fromEnds(slot)) {
            markDirty(end.other);
        }
        for (const LinkTable::End &end : links->toEnds(slot)) {
            markDirty(end.other);
        }
    }
}

QList<KeloCard> AllKeloCardsLoader::related(LinkTable::Ends ends) const
{
    QList<KeloCard> cards;
    if (ends.empty()) {
        return cards;
    }
    cards.reserve(ends.size());
    for (const LinkTable::End &end : ends) {
        if (size_t(end.other) < m_cards.size() && m_cards[end.other].card) {
            const KeloCard &card = *m_cards[end.other].card;
            cards.append(KeloCard::shallow(card.id(), card.title()));
        }
    }
    return cards;
}

void AllKeloCardsLoader::relate(CardEntry &entry, int slot) const
{
    QStringList tags;
    const LinkTable::Ends tagEnds = m_tagLinks.fromEnds(slot);
    tags.reserve(tagEnds.size());
    for (const LinkTable::End &end : tagEnds) {
        if (size_t(end.other) < m_tagNames.size() && m_tagNames[end.other]) {
            tags.append(*m_tagNames[end.other]);
        }
    }
    KeloCard &card = *entry.card;
    card.setTags(tags);
    card.setFrom(related(m_edges.fromEnds(slot)));
    card.setReferences(related(m_references.fromEnds(slot)));
    card.setReferenced(related(m_references.toEnds(slot)));
    card.setTo(related(m_edges.toEnds(slot)));
}

void AllKeloCardsLoader::buildAll()
{
    // Frozen while the cards are sorted: neither writes what the other reads.
    std::future<QExplicitlySharedDataPointer<const FrozenLinks>> frozen =
        std::async(std::launch::async, [this] { return freezeLinks(); });
    std::vector<std::pair<SortKey, int>> order;
    order.reserve(m_cardSlotByRowId.size());
    for (int slot = 0; slot < int(m_cards.size()); ++slot) {
        CardEntry &entry = m_cards[slot];
        if (entry.card) {
            entry.listedAt = SortKey{entry.updatedAt, entry.rowId};
            order.emplace_back(*entry.listedAt, slot);
        }
    }
    std::sort(order.begin(), order.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    m_order.clear();
    m_list.clear();
    m_order.reserve(order.size());
    m_list.reserve(order.size());
    const QExplicitlySharedDataPointer<const FrozenLinks> links = frozen.get();
    for (const auto &[key, slot] : order) {
        m_order.push_back(key);
        m_cards[slot].card->setFrozenLinks(links, slot);
        m_list.append(*m_cards[slot].card);
    }
}

QExplicitlySharedDataPointer<const FrozenLinks> AllKeloCardsLoader::freezeLinks() const
{
    QStringList tagNames;
    tagNames.reserve(qsizetype(m_tagNames.size()));
    for (const std::optional<QString> &name : m_tagNames) {
        tagNames.append(name.value_or(QString()));
    }
    std::vector<FrozenLinks::Shown> shown;
    shown.reserve(m_cards.size());
    for (int slot = 0; slot < int(m_cards.size()); ++slot) {
        const std::optional<KeloCard> &card = m_cards[slot].card;
        shown.push_back(card ? FrozenLinks::Shown{card->id(), card->title()}
                             : FrozenLinks::Shown{});
    }
    auto *links = new FrozenLinks(std::move(tagNames), std::move(shown));
    links->reserve(m_cards.size(),
                   m_tagLinks.rowCount() + 2 * (m_edges.rowCount() + m_references.rowCount()));
    for (int slot = 0; slot < int(m_cards.size()); ++slot) {
        freezeTags(*links, slot);
        // In the order of CardRelation.
        for (const LinkTable::Ends ends : {m_edges.fromEnds(slot), m_references.fromEnds(slot),
                                           m_references.toEnds(slot), m_edges.toEnds(slot)}) {
            freezeRelated(*links, ends);
        }
    }
    links->finish();
    return QExplicitlySharedDataPointer<const FrozenLinks>(links);
}

void AllKeloCardsLoader::freezeTags(FrozenLinks &links, int slot) const
{
    links.startList();
    for (const LinkTable::End &end : m_tagLinks.fromEnds(slot)) {
        if (size_t(end.other) < m_tagNames.size() && m_tagNames[end.other]) {
            links.add(end.other);
        }
    }
}

void AllKeloCardsLoader::freezeRelated(FrozenLinks &links, LinkTable::Ends ends) const
{
    links.startList();
    for (const LinkTable::End &end : ends) {
        if (size_t(end.other) < m_cards.size() && m_cards[end.other].card) {
            links.add(end.other);
        }
    }
}

void AllKeloCardsLoader::rebuildDirty()
{
    for (int slot : m_dirty) {
        m_isDirty[slot] = false;
        if (size_t(slot) >= m_cards.size()) {
            continue;
        }
        CardEntry &entry = m_cards[slot];
        removeFromList(entry);
        if (entry.card) {
            insertIntoList(entry, slot);
        }
    }
    m_dirty.clear();
}

void AllKeloCardsLoader::removeFromList(CardEntry &entry)
{
    if (!entry.listedAt) {
        return;
    }
    const auto position = std::lower_bound(m_order.begin(), m_order.end(), *entry.listedAt);
    const qsizetype index = position - m_order.begin();
    m_order.erase(position);
    m_list.removeAt(index);
    entry.listedAt.reset();
}

void AllKeloCardsLoader::insertIntoList(CardEntry &entry, int slot)
{
    const SortKey key{entry.updatedAt, entry.rowId};
    const auto position = std::lower_bound(m_order.begin(), m_order.end(), key);
    const qsizetype index = position - m_order.begin();
    m_order.insert(position, key);
    relate(entry, slot);
    m_list.insert(index, *entry.card);
    entry.listedAt = key;
}
