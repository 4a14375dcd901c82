// The first load of the list of all cards: the card rows in ranges of row ids
// and each link table, all read at the same time on connections of their own
// when the rows are many; then every card's relations are frozen at once.
#include "cards/all_kelo_cards_loader.h"
#include "cards/card_rows_read_aside.h"
#include "cards/frozen_links.h"
#include "cards/link_rows_read_aside.h"
#include "cards/run_together.h"
#include "storage/my_database.h"
#include "storage/read_transaction.h"
#include "storage/sqlite_statement.h"
#include "storage/table_schema.h"

#include <algorithm>
#include <future>
#include <numeric>

namespace {
// In row id order: the order links were written in (a covering index would
// otherwise be scanned in its own order).
const QString everyRow = QStringLiteral(" ORDER BY rowid");
} // namespace

const QList<KeloCard> &AllKeloCardsLoader::load()
{
    clear();
    ReadTransaction transaction(m_database->connection());
    const Sizes sizes = reserve();
    const QString file = transaction.fileSharingThisState();
    const std::vector<std::unique_ptr<LinkRowsReadAside>> linksAside = readLinksAside(file, sizes);
    readCardsInRanges(file, sizes.cards);
    readTags(everyRow);
    readAllLinks(linksAside);
    buildAll();
    m_loaded = true;
    return m_list;
}

void AllKeloCardsLoader::readAllLinks(
    const std::vector<std::unique_ptr<LinkRowsReadAside>> &linksAside)
{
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
    // Evenly spaced from the first row id; unsigned, so that row ids far
    // apart (they may be negative) cannot overflow. Numbers, written in.
    const quint64 step = (quint64(last) - quint64(first)) / quint64(ranges);
    const auto bound = [&](qint64 range) { return qint64(quint64(first) + step * quint64(range)); };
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
        const LinkRowsReadAside::Table table{linkRowsSql(sources[i]) + everyRow, sizes.linkRows[i],
                                             sources[i].toIsCard};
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

void AllKeloCardsLoader::buildAll()
{
    // Many cards are frozen while they are sorted (neither writes what the
    // other reads); for a few, a thread costs more than it saves.
    constexpr size_t fewCards = 20000;
    const std::launch policy = m_cards.size() < fewCards
                                   ? std::launch::deferred
                                   : std::launch::async | std::launch::deferred;
    std::future<QExplicitlySharedDataPointer<const FrozenLinks>> frozen =
        std::async(policy, [this] { return freezeLinks(); });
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
