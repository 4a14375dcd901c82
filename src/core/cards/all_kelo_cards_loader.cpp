/*
 * Keeps the list of all cards in step with the database by rereading just the rows a detailed
 * change set names, and falls back to a full load otherwise. Card and tag ids are turned into
 * slots, which index the card and tag arrays, and links are held as pairs of slots. Taking in a
 * change updates those tables and marks the cards whose shown data may differ; a last step takes
 * each marked card out of the sorted list and puts it back with fresh relations. m_order and
 * m_list run in parallel: the key at an index belongs to the card at the same index.
 */
#include "cards/all_kelo_cards_loader.h"

#include "cards/card_row_reading.h"
#include "cards/link_batch.h"
#include "storage/my_database.h"
#include "storage/sqlite_statement.h"
#include "storage/table_schema.h"

#include <algorithm>

namespace {
// "WHERE rowid IN (1, 2, 3)": row ids are numbers, written in directly.
QStringList rowIdConditions(const QSet<qint64> &rowIds)
{
    // Bounds the length of one statement: 1200 row ids give three conditions of 500, 500 and 200
    // numbers. An empty set gives no condition at all, so nothing is read; an empty condition text
    // would read the whole table.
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

// Sorts the latest updatedAt first and, among equal times, the higher row id first. Row ids differ
// between cards, so no two listed cards compare equal and a binary search for a card's key lands
// on that card.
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

// The order is fixed because the first load pairs these entries by index with the row counts and
// with the link rows read aside. Each entry refers to the loader's own link table, so writing
// through it changes the member.
QList<AllKeloCardsLoader::LinkSource> AllKeloCardsLoader::linkSources()
{
    return {{Tables::keloCardTagRows, QStringLiteral("tag_id"), m_tagLinks, false},
            {Tables::edgeRows, QStringLiteral("parent_kelo_card_id"), m_edges, true},
            {Tables::referenceRows, QStringLiteral("reference_kelo_card_id"), m_references, true}};
}

// m_order and m_list keep their old content here; buildAll replaces them at the end of a load.
// With m_loaded false until then, a load that throws midway makes the next apply load everything
// again.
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

// The column order is relied on by readLinks: row id, card id, then the other end. Conditions are
// appended directly and so begin with a space.
QString AllKeloCardsLoader::linkRowsSql(const LinkSource &source)
{
    return QStringLiteral("SELECT rowid, kelo_card_id, %1 FROM %2")
        .arg(source.toColumn, source.table);
}

const QList<KeloCard> &AllKeloCardsLoader::apply(const ChangeSet &changes)
{
    if (!m_loaded || !changes.detailed) {
        return load();
    }
    const TableRowChanges tags = changes.rows.value(Tables::tagRows);
    // Deletions come before the written rows: if an id moved from row 5 to row 9, removing row 5
    // after reading row 9 would empty the slot that had just been filled.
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
    // Relations are rebuilt after all tables are up to date, so a card never picks up a title, tag
    // name or link from halfway through the change set.
    rebuildDirty();
    return m_list;
}

// Returns the row ids that were found, which the caller compares with those asked for to learn
// which are gone.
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
        // The first load has no use for the row ids seen, so they are gathered only for changes.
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
    // The row now holds another card id, so the card it held before leaves its slot.
    if (previous && *previous != slot) {
        removeCardRow(rowId);
    }
    CardEntry &entry = entryAt(slot);
    KeloCard card = CardRowReading::card(s, m_cardIds.id(slot));
    // Must be worked out before the entry is overwritten. Neighbours show only this card's id and
    // title, so a change of content alone does not touch them.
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

// The slot and its links stay, and related() skips the slot while it has no card. If a card with
// the same id comes back, it finds its links again.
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
                              // Clears the old name first: if the row now has another tag id, the
                              // cards linked to the former tag must be rebuilt too.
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

// Uses the links as they stand before this change set's link rows are read; cards whose links
// change are marked by that later step.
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
    // An end is either a card or a tag, and the two pools number their slots separately.
    IdPool &toPool = source.toIsCard ? m_cardIds : m_tagIds;
    LinkBatch batch(m_cardIds, toPool, source.links);
    m_database->query(linkRowsSql(source) + condition, {}, [&](const SqliteStatement &s) {
        const qint64 rowId = s.integer(0);
        if (!incremental) {
            batch.add(rowId, s.bytes(1), s.bytes(2));
            return;
        }
        // slotOf also gives a slot to an id that has no card or tag row, so a slot can lie beyond
        // the end of m_cards or m_tagNames.
        const int from = m_cardIds.slotOf(s.bytes(1));
        const int to = toPool.slotOf(s.bytes(2));
        seen.insert(rowId);
        // The cards at the ends of a displaced link lose a relation, so they are marked as well as
        // those of the new link.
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

// The flag keeps a slot from entering m_dirty twice, however many of its rows changed.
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
    // For a tag link the far end is a tag slot; marking it would rebuild whichever card has the
    // same number.
    if (toIsCard) {
        markDirty(link.to);
    }
}

// Covers both directions, since a card appears in the relations of its parents and children, and
// of the cards it refers to or is referred to by.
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

// Ends without a card row are left out. The results carry id and title only, so relations do not
// nest.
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
    // An edge runs from a card to its parent, so fromEnds gives the parents and toEnds the
    // children.
    card.setFrom(related(m_edges.fromEnds(slot)));
    card.setReferences(related(m_references.fromEnds(slot)));
    card.setReferenced(related(m_references.toEnds(slot)));
    card.setTo(related(m_edges.toEnds(slot)));
}

void AllKeloCardsLoader::rebuildDirty()
{
    for (int slot : m_dirty) {
        m_isDirty[slot] = false;
        // A link can mark a slot that no card row has ever filled; there is nothing to list for
        // it.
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
    // Searches by the key the card was listed under, not its present one: a card listed at time 10
    // and since updated to 20 is still found at 10.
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
    // The relations are set before the card goes into the list, so the listed card carries them.
    relate(entry, slot);
    m_list.insert(index, *entry.card);
    // Remembered for the next removal, as updatedAt and rowId may have changed by then.
    entry.listedAt = key;
}
