/*
 * Turns table rows into cards and writes cards back as rows. Reads gather the ids, fetch tags,
 * edges and references for the whole batch, and let a RelationIndex join them; writes delete a
 * card's links and insert them afresh. The watching methods repeat such reads when tables change.
 * Apart from the tables, drafts of an added or edited card are kept as JSON in the settings store,
 * and one prefetched list of newest cards waits in the repository until it is taken.
 */
#include "cards/kelo_card_repository.h"

#include "cards/all_kelo_cards_in_background.h"
#include "cards/all_kelo_cards_loader.h"
#include "cards/relation_index.h"
#include "log/app_log.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "storage/database_error.h"
#include "storage/my_database.h"

#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>
#include <limits>

namespace {
const QString cacheTimestampKey = QStringLiteral("cacheTimestamp");

// The brackets confine a rename to whole links: [[Foo]] is replaced, while a bare Foo or
// [[Foobar]] stays as it is.
QString wrapped(const QString &title)
{
    return QStringLiteral("[[") + title + QStringLiteral("]]");
}

QString fuzzy(const QString &text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// One partial row per related card.
template<typename Row, typename Fill> QList<Row> linkRows(const QList<KeloCard> &cards, Fill fill)
{
    QList<Row> rows;
    rows.reserve(cards.size());
    for (const KeloCard &card : cards) {
        Row row;
        fill(row, card);
        rows.append(row);
    }
    return rows;
}

// The state behind one listener of the list of all cards.
struct AllCardsListener {
    explicit AllCardsListener(MyDatabase &database) : loader(database) {}
    AllKeloCardsLoader loader;
    Subscription changes;
};
} // namespace

KeloCardRepository::KeloCardRepository(SettingsStore *storage, MyDatabase *database)
    : BaseRepository(database), m_storage(storage ? storage : &SettingsStore::instance())
{
}

// The stored title must be read before the row is overwritten, as it is the only sign of a rename.
// The card is passed by reference because a rename can change its content too, and the caller then
// sees the new text. A card not yet stored has no old title and goes straight to the write.
void KeloCardRepository::createOrUpdateKeloCard(KeloCard &card)
{
    LOG_DEBUG() << "createOrUpdateKeloCard" << card.toString();
    MyDatabase &db = database();
    const std::optional<QString> oldTitle = db.retrieveTitleOfKeloCardRow(card.id());
    if (oldTitle && *oldTitle != card.title()) {
        LOG_DEBUG() << "update referenced title from" << wrapped(*oldTitle) << "to"
                    << wrapped(card.title()) << "of" << card.id();
        db.updateReferencedKeloCardsByChangedTitle(wrapped(*oldTitle), wrapped(card.title()),
                                                   card.id());
        // The card in hand may still link to itself by its old title. With a rename from A to B,
        // [[A]] becomes [[B]] here, before the row is written; otherwise the old link would be
        // stored again.
        QString content = card.content();
        card.setContent(content.replace(wrapped(*oldTitle), wrapped(card.title())));
    }
    db.createOrUpdateKeloCardRow(card.toKeloCardRow());
    writeLinks(card);
}

// Replaces the card's tags, parents and references: the old link rows are deleted first, so a link
// dropped from the card does not survive, and an empty list leaves none. The to and referenced
// lists are not written, only the relations the card itself points out with.
void KeloCardRepository::writeLinks(const KeloCard &card)
{
    MyDatabase &db = database();
    QList<TagRowPartial> tagRows;
    for (const QString &name : card.tags()) {
        TagRowPartial row;
        row.name = name;
        tagRows.append(row);
    }
    db.batchCreateOrUpdateTagRow(tagRows);
    // The card knows its tags by name, but link rows need tag ids. They are looked up after the
    // batch write above, so that tags new with this card have a row to be found.
    QHash<QString, QString> tagIds;
    if (!card.tags().isEmpty()) {
        for (const TagRow &row : db.listTagsByName(card.tags())) {
            tagIds.insert(row.name, row.id);
        }
    }
    db.deleteTagsOfKeloCard(card.id());
    QList<KeloCardTagRowPartial> tagLinks;
    for (const QString &name : card.tags()) {
        KeloCardTagRowPartial row;
        row.keloCardId = card.id();
        row.tagId = tagIds.value(name);
        tagLinks.append(row);
    }
    db.batchCreateOrUpdateKeloCardTagRow(tagLinks);

    db.deleteParentsOfKeloCard(card.id());
    db.batchCreateOrUpdateEdgeRow(
        linkRows<EdgeRowPartial>(card.from(), [&](EdgeRowPartial &row, const KeloCard &parent) {
            row.keloCardId = card.id();
            row.parentKeloCardId = parent.id();
        }));
    db.deleteReferencesOfKeloCard(card.id());
    db.batchCreateOrUpdateReferenceRow(linkRows<ReferenceRowPartial>(
        card.references(), [&](ReferenceRowPartial &row, const KeloCard &reference) {
            row.keloCardId = card.id();
            row.referenceKeloCardId = reference.id();
        }));
}

// One row in gives exactly one card out, which is what makes constFirst valid here.
KeloCard KeloCardRepository::supplyRowToKeloCard(const KeloCardRow &row)
{
    return supplyRowsToKeloCards({row}).constFirst();
}

// Loads the relations with one query per kind for the whole batch, not per card. The cards come
// back in the order of the rows, one for each.
QList<KeloCard> KeloCardRepository::supplyRowsToKeloCards(const QList<KeloCardRow> &rows)
{
    MyDatabase &db = database();
    QStringList ids;
    ids.reserve(rows.size());
    for (const KeloCardRow &row : rows) {
        ids << row.id;
    }
    RelationIndex index;
    index.addTags(db.listKeloCardTagRowsByCardIds(ids).first());
    index.addEdges(db.listEdgeRowsWithCardByCardIds(ids, true).first());
    index.addReferences(db.listReferenceRowsWithCardByCardIds(ids, true).first());
    QList<KeloCard> cards;
    cards.reserve(rows.size());
    for (const KeloCardRow &row : rows) {
        cards.append(index.build(row));
    }
    return cards;
}

// A prefetched list serves one call at most; later calls read the database again.
QList<KeloCard> KeloCardRepository::listNewestKeloCards(int limit)
{
    if (std::optional<QList<KeloCard>> prefetched = takePrefetchedNewest(limit)) {
        return *prefetched;
    }
    return supplyRowsToKeloCards(database().listNewestKeloCardRows(limit));
}

// Starts reading the newest cards on a worker thread, to be picked up by listNewestKeloCards with
// the same limit. The worker opens its own connection from the path and captures no pointer to
// this repository, but the settings store must outlive it. Its temporary repository has no
// prefetch, so the call inside goes to the database. The announcement count is taken before the
// worker starts, so a change announced during the read makes the result stale.
void KeloCardRepository::prefetchNewestKeloCards(int limit)
{
    const QString path = database().path();
    m_newestPrefetch = NewestPrefetch{
        limit, database().announcementCount(),
        QtConcurrent::run([path, storage = m_storage, limit] {
            try {
                MyDatabase ownConnection(path);
                return std::optional(
                    KeloCardRepository(storage, &ownConnection).listNewestKeloCards(limit));
            } catch (const std::exception &) {
                return std::optional<QList<KeloCard>>();
            }
        })};
}

// A read aside that failed, or that a change may have overtaken, leaves the
// reading to the caller (which reports what fails then).
std::optional<QList<KeloCard>> KeloCardRepository::takePrefetchedNewest(int limit)
{
    // Emptied before the checks, so a refused prefetch is dropped too and never offered again.
    const std::optional<NewestPrefetch> prefetch = std::exchange(m_newestPrefetch, std::nullopt);
    if (!prefetch || prefetch->limit != limit ||
        prefetch->announcements != database().announcementCount()) {
        return std::nullopt;
    }
    // Waits for the worker if it is still reading; an empty value means the read failed.
    return prefetch->cards.result();
}

QList<KeloCard>
KeloCardRepository::listNewestKeloCardsWhere(const QStringList &likeEach,
                                             const std::function<bool(const KeloCardRow &)> &keep)
{
    const QList<KeloCardRow> rows = database().listNewestKeloCardRowsWhere(likeEach, keep);
    QStringList ids;
    ids.reserve(rows.size());
    for (const KeloCardRow &row : rows) {
        ids.append(row.id);
    }
    // The filter has already produced the rows, so the callback hands them over without another
    // query.
    return withRelations(ids, [&] { return rows; });
}

// Only the ids at first: when the hits are many, their rows would be read for
// nothing.
QList<KeloCard> KeloCardRepository::listNewestKeloCardsLike(const QString &pattern)
{
    const QStringList ids = database().listKeloCardIdsBySearch(pattern);
    return withRelations(ids, [&] { return database().listKeloCardRowsWithIds(ids); });
}

// A card read alone brings the rows of its related cards along, content and
// all; past an eighth of the cards, reading the whole list once costs less.
QList<KeloCard> KeloCardRepository::withRelations(const QStringList &ids,
                                                  const std::function<QList<KeloCardRow>()> &rows)
{
    // With 800 cards, 100 hits are read one by one and 101 go through the whole list. The division
    // is integral, so with fewer than 8 cards the limit is 0 and a single hit already takes the
    // second way. The empty test comes first and saves the count.
    if (ids.isEmpty() || ids.size() <= database().countKeloCardRows() / 8) {
        return supplyRowsToKeloCards(rows());
    }
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QList<KeloCard> cards;
    cards.reserve(ids.size());
    // On this path the result follows the order of the whole list, not that of the ids.
    for (const KeloCard &card : watchListAllKeloCards().first()) {
        if (wanted.contains(card.id())) {
            cards.append(card);
        }
    }
    return cards;
}

// A missing card is an ordinary result here, while the lookup by title below throws NotFoundError.
std::optional<KeloCard> KeloCardRepository::retrieveKeloCardById(const QString &id)
{
    const std::optional<KeloCardRow> row = database().retrieveKeloCardRowById(id);
    if (!row) {
        return std::nullopt;
    }
    return supplyRowToKeloCard(*row);
}

KeloCard KeloCardRepository::retrieveKeloCardByTitle(const QString &title)
{
    const std::optional<KeloCardRow> row = database().retrieveKeloCardRowByTitle(title);
    if (!row) {
        throw NotFoundError(QStringLiteral("No card titled \"%1\"").arg(title));
    }
    return supplyRowToKeloCard(*row);
}

// Adapts a watch that yields an optional card to a stream that yields only existing ones: once the
// card is gone, the listener gets a NotFoundError through onError, or nothing if it gave none. The
// query captures this repository, which must therefore outlive the stream.
Stream<KeloCard> KeloCardRepository::watchRetrieveKeloCardById(const QString &id)
{
    // The card's tags and relations live in other tables: a tag renamed or a
    // link written by another card changes the card as much as its own row.
    const Watched<std::optional<KeloCard>> card = database().watch<std::optional<KeloCard>>(
        AllKeloCardsLoader::tables(), [this, id] { return retrieveKeloCardById(id); });
    return Stream<KeloCard>([card, id](Stream<KeloCard>::Listener onData, ErrorListener onError) {
        return card.listen(
            [id, onData, onError](const std::optional<KeloCard> &current) {
                if (current) {
                    onData(*current);
                } else if (onError) {
                    onError(std::make_exception_ptr(
                        NotFoundError(QStringLiteral("Card %1 no longer exists").arg(id))));
                }
            },
            onError);
    });
}

// Each listener gets its own loader, which reads everything once and afterwards applies only the
// change sets. The stream keeps a pointer to the database, not to this repository, so the database
// must outlive it.
Stream<QList<KeloCard>> KeloCardRepository::watchListAllKeloCards()
{
    MyDatabase *db = &database();
    return Stream<QList<KeloCard>>(
        [db](Stream<QList<KeloCard>>::Listener onData, ErrorListener onError) {
            auto state = std::make_shared<AllCardsListener>(*db);
            try {
                onData(state->loader.load());
            } catch (...) {
                // Without an error listener a failed first load is thrown to whoever calls listen,
                // and no watcher is added. With one, the error is reported and watching still
                // begins, so a later change can deliver the list.
                if (!onError) {
                    throw;
                }
                onError(std::current_exception());
            }
            // The watcher holds the state weakly because the state owns the watcher's
            // subscription; a strong pointer would close a cycle and keep both alive. The locked
            // pointer keeps the loader alive while onData runs, even if the listener drops its
            // subscription there.
            state->changes =
                db->addWatcher(AllKeloCardsLoader::tables(), [weak = std::weak_ptr(state), onData,
                                                              onError](const ChangeSet &changes) {
                    const auto current = weak.lock();
                    if (!current) {
                        return;
                    }
                    try {
                        onData(current->loader.apply(changes));
                    } catch (...) {
                        if (onError) {
                            onError(std::current_exception());
                        }
                    }
                });
            // This closure is the lasting owner of the state, so the loader lives as long as the
            // returned subscription.
            return Subscription([state] { state->changes.cancel(); });
        });
}

Subscription KeloCardRepository::watchListAllKeloCardsInBackground(
    std::function<void(const QList<KeloCard> &)> onData, ErrorListener onError)
{
    return watchAllKeloCardsInBackground(database(), std::move(onData), std::move(onError));
}

// Two nested watches: the outer one follows the row list, the inner one the tags and links of the
// cards in it.
Stream<QList<KeloCard>>
KeloCardRepository::convertKeloCardRowsToKeloCards(const Stream<QList<KeloCardRow>> &rows)
{
    MyDatabase *db = &database();
    return Stream<QList<KeloCard>>(
        [db, rows](Stream<QList<KeloCard>>::Listener onData, ErrorListener onError) {
            // The latest row list wins: each one starts its own watch of the links.
            auto links = std::make_shared<Subscription>();
            Subscription rowSubscription = rows.listen(
                [db, links, onData, onError](const QList<KeloCardRow> &list) {
                    QStringList ids;
                    for (const KeloCardRow &row : list) {
                        ids << row.id;
                    }
                    // Copies the ids and rows, as it runs again on each change to the watched
                    // tables. Such a run reads the links afresh but takes the cards' own fields
                    // from the captured list, until a new row list arrives.
                    auto build = [db, ids, list] {
                        RelationIndex index;
                        index.addTags(db->listKeloCardTagRowsByCardIds(ids).first());
                        index.addEdges(db->listEdgeRowsWithCardByCardIds(ids).first());
                        index.addReferences(db->listReferenceRowsWithCardByCardIds(ids).first());
                        QList<KeloCard> cards;
                        cards.reserve(list.size());
                        for (const KeloCardRow &row : list) {
                            cards.append(index.build(row));
                        }
                        return cards;
                    };
                    *links = db->watch<QList<KeloCard>>(AllKeloCardsLoader::tables(), build)
                                 .listen(onData, onError);
                },
                onError);
            return Subscription(
                [links, subscription = std::make_shared<Subscription>(std::move(rowSubscription))] {
                    // Both levels have to be cancelled: ending only the row watch would leave the
                    // latest link watch delivering.
                    links->cancel();
                    subscription->cancel();
                });
        });
}

bool KeloCardRepository::hasDuplicatedTitle(const QString &title, const QString &id)
{
    return database().hasDuplicatedTitle(title, id);
}

QList<KeloCard> KeloCardRepository::listKeloCardsByTitles(const QStringList &titles)
{
    QList<KeloCard> cards;
    if (titles.isEmpty()) {
        return cards;
    }
    for (const auto &row : database().listKeloCardsByTitles(titles)) {
        cards.append(KeloCard::shallow(row.id, row.title));
    }
    return cards;
}

// Blank text returns nothing, since its pattern would match every card. The trimming serves this
// test only: spaces around a word stay part of the search. The cards are made from their rows
// alone, so tags and relations are empty.
QList<KeloCard> KeloCardRepository::listKeloCardsBySearch(const QString &text)
{
    QList<KeloCard> cards;
    if (text.trimmed().isEmpty()) {
        return cards;
    }
    for (const KeloCardRow &row : database().listKeloCardsBySearch(fuzzy(text))) {
        cards.append(KeloCard::fromRow(row));
    }
    return cards;
}

// Filters the given cards, keeping their order and loaded relations; a tagged card absent from the
// list is not fetched.
QList<KeloCard> KeloCardRepository::listKeloCardsByTag(const QString &tagName,
                                                       const QList<KeloCard> &cards)
{
    QSet<QString> ids;
    for (const KeloCardTagRow &row : database().listKeloCardTagsByTag(tagName)) {
        ids.insert(row.keloCardId);
    }
    QList<KeloCard> result;
    for (const KeloCard &card : cards) {
        if (ids.contains(card.id())) {
            result.append(card);
        }
    }
    return result;
}

// An empty text is not turned away here as it is in the search: it becomes the pattern %%, leaving
// excludeIds to narrow the result. The cards are shallow.
QList<KeloCard> KeloCardRepository::listKeloCardsByFuzzyName(const QString &text,
                                                             const QStringList &excludeIds)
{
    QList<KeloCard> cards;
    for (const auto &row : database().listKeloCardsByFuzzyName(fuzzy(text), excludeIds)) {
        cards.append(KeloCard::shallow(row.id, row.title));
    }
    return cards;
}

QStringList KeloCardRepository::listTagNamesByFuzzyName(const QString &text,
                                                        const QStringList &excludeNames)
{
    QStringList names;
    for (const auto &row : database().listTagsByFuzzyName(fuzzy(text), excludeNames)) {
        names.append(row.name);
    }
    return names;
}

// The row and its links go in one transaction, so that no tag, parent or reference rows of the
// card stay behind if a step fails.
void KeloCardRepository::deleteKeloCardById(const QString &id)
{
    LOG_DEBUG() << "Delete keloCard:" << id;
    MyDatabase &db = database();
    db.transaction([&] {
        db.deleteKeloCardRowById(id);
        db.deleteTagsOfKeloCard(id);
        db.deleteParentsOfKeloCard(id);
        db.deleteReferencesOfKeloCard(id);
    });
}

// Stamps the card five seconds in the past: a touch at 12:00:05 stores 12:00:00. Tags below get
// the current time.
void KeloCardRepository::touchKeloCardRow(const QString &id)
{
    database().updateKeloCardRowUpdatedAt(id, QDateTime::currentDateTime().addSecs(-5));
}

void KeloCardRepository::touchTagRow(const QString &name)
{
    database().updateTagRowUpdatedAt(name, QDateTime::currentDateTime());
}

void KeloCardRepository::updateNameOfTagRow(const QString &oldName, const QString &newName)
{
    database().updateTagRowName(oldName, newName, QDateTime::currentDateTime());
}

std::optional<QString> KeloCardRepository::retrieveTagById(const QString &id)
{
    const std::optional<TagRow> row = database().retrieveTagRowById(id);
    return row ? std::optional<QString>(row->name) : std::nullopt;
}

Stream<QList<Tag>> KeloCardRepository::watchListTagWithCounts()
{
    MyDatabase *db = &database();
    const Watched<QList<TagRow>> tagRows = db->listTagRows();
    return Stream<QList<Tag>>(db->watch<QList<Tag>>(tagRows.tables(), [db, tagRows] {
        QHash<QString, qint64> counts;
        for (const auto &row : db->listTagWithKeloCardCounts()) {
            counts.insert(row.tagId, row.count);
        }
        QList<Tag> tags;
        for (const TagRow &row : tagRows.first()) {
            // A tag without an entry in the counts gets 0, so unused tags are still listed.
            tags.append(Tag::fromRow(row, int(counts.value(row.id))));
        }
        return tags;
    }));
}

// Added and edited cards have separate slots, each holding one card, so a new save replaces the
// last. Only an edited card gets a timestamp, because loadFromStorage compares ages for edits
// alone.
void KeloCardRepository::saveToStorage(const KeloCard &card, bool isAdd)
{
    QJsonObject json = card.toJson();
    if (!isAdd) {
        json.insert(cacheTimestampKey, QDateTime::currentMSecsSinceEpoch());
    }
    m_storage->write(isAdd ? SettingsKeys::addedKeloCard : SettingsKeys::editedKeloCard, json);
}

// Clears the edited slot only if it holds this card, leaving a draft of another card alone. The
// lowest possible time is passed so that no cached copy counts as older and is hidden from the
// check.
void KeloCardRepository::dropCachedCopyOf(const QString &id)
{
    const std::optional<KeloCard> cached =
        loadFromStorage(std::numeric_limits<qint64>::min(), false);
    if (cached && cached->id() == id) {
        m_storage->write(SettingsKeys::editedKeloCard, QJsonValue::Undefined);
    }
}

std::optional<KeloCard> KeloCardRepository::loadFromStorage(qint64 cardUpdatedAt, bool isAdd)
{
    const QJsonValue value =
        m_storage->value(isAdd ? SettingsKeys::addedKeloCard : SettingsKeys::editedKeloCard);
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject json = value.toObject();
    // An edit cached at 900 is ignored for a card updated at 1000, while one cached at exactly
    // 1000 is used. A missing timestamp reads as -1, older than any card time from 0 up. Added
    // cards skip the comparison.
    const bool older = !isAdd && qint64(json.value(cacheTimestampKey).toDouble(-1)) < cardUpdatedAt;
    LOG_DEBUG() << "loadFromStorage json" << (isAdd ? "added" : "edited")
                << "cardUpdatedAt:" << cardUpdatedAt << "isAdd:" << isAdd << older;
    if (older) {
        return std::nullopt;
    }
    // A damaged draft is logged and treated as absent, so callers need not handle a parsing error.
    try {
        return KeloCard::fromJson(json);
    } catch (const std::exception &error) {
        LOG_ERROR() << "Ignoring a damaged cached card:" << error.what();
        return std::nullopt;
    }
}
