#pragma once

#include "cards/base_repository.h"
#include "cards/kelo_card.h"
#include "cards/tag.h"
#include "storage/stream.h"

#include <QFuture>
#include <optional>

class SettingsStore;

// Reads and writes cards and tags, and keeps the cached copy of the card
// being edited.
class KeloCardRepository : public BaseRepository {
public:
    explicit KeloCardRepository(SettingsStore *storage = nullptr, MyDatabase *database = nullptr);

    // Writes the card row, its tags, parents and references; renames
    // references to the card in other cards when its title changed (the
    // card's own content is updated in place). Opens no transaction.
    void createOrUpdateKeloCard(KeloCard &card);
    std::optional<KeloCard> retrieveKeloCardById(const QString &id);
    // Throws NotFoundError when no card has the title.
    KeloCard retrieveKeloCardByTitle(const QString &title);
    // The card after every change of the cards, their tags or links; an error
    // once it is gone (and the card again if it comes back).
    Stream<KeloCard> watchRetrieveKeloCardById(const QString &id);
    // All cards, newest first, with tags and relations.
    Stream<QList<KeloCard>> watchListAllKeloCards();
    // The same list, read aside: the first one arrives later, through the
    // calling thread's event loop.
    Subscription
    watchListAllKeloCardsInBackground(std::function<void(const QList<KeloCard> &)> onData,
                                      ErrorListener onError);
    // The first cards of that list, with tags and relations.
    QList<KeloCard> listNewestKeloCards(int limit);
    // Starts reading those first cards aside, on a connection of its own: the
    // next listNewestKeloCards(limit) takes them (waiting for them if need be)
    // instead of reading them itself, unless a change was announced since.
    void prefetchNewestKeloCards(int limit);
    // The cards of that list whose title or content is LIKE each of the
    // patterns and whose row `keep` accepts, in its order, with tags and
    // relations: what a program that keeps no list of all cards reads.
    QList<KeloCard> listNewestKeloCardsWhere(const QStringList &likeEach,
                                             const std::function<bool(const KeloCardRow &)> &keep);
    // The same for the cards whose title or content is LIKE the pattern, found
    // by the database without reading the others.
    QList<KeloCard> listNewestKeloCardsLike(const QString &pattern);
    KeloCard supplyRowToKeloCard(const KeloCardRow &row);
    // Cards with tags and relations for every row list of the input stream.
    Stream<QList<KeloCard>> convertKeloCardRowsToKeloCards(const Stream<QList<KeloCardRow>> &rows);

    bool hasDuplicatedTitle(const QString &title, const QString &id);
    QList<KeloCard> listKeloCardsByTitles(const QStringList &titles);
    QList<KeloCard> listKeloCardsBySearch(const QString &text);
    QList<KeloCard> listKeloCardsByTag(const QString &tagName, const QList<KeloCard> &cards);
    QList<KeloCard> listKeloCardsByFuzzyName(const QString &text,
                                             const QStringList &excludeIds = {});
    QStringList listTagNamesByFuzzyName(const QString &text, const QStringList &excludeNames = {});

    void deleteKeloCardById(const QString &id);
    void touchKeloCardRow(const QString &id);
    void touchTagRow(const QString &name);
    void updateNameOfTagRow(const QString &oldName, const QString &newName);
    std::optional<QString> retrieveTagById(const QString &id);
    Stream<QList<Tag>> watchListTagWithCounts();

    void saveToStorage(const KeloCard &card, bool isAdd);
    std::optional<KeloCard> loadFromStorage(qint64 cardUpdatedAt, bool isAdd);
    // Removes the cached copy of an existing card when it is the card's: its
    // text is saved, or the card is gone.
    void dropCachedCopyOf(const QString &id);

private:
    struct NewestPrefetch {
        int limit;
        quint64 announcements;                         // of the database when the read began
        QFuture<std::optional<QList<KeloCard>>> cards; // none when the read failed
    };

    QList<KeloCard> supplyRowsToKeloCards(const QList<KeloCardRow> &rows);
    // The prefetched first cards, when they were asked for with this limit.
    std::optional<QList<KeloCard>> takePrefetchedNewest(int limit);
    // The cards of the ids, in their order; `rows` reads their rows if needed.
    QList<KeloCard> withRelations(const QStringList &ids,
                                  const std::function<QList<KeloCardRow>()> &rows);
    void writeLinks(const KeloCard &card);
    SettingsStore *m_storage;
    std::optional<NewestPrefetch> m_newestPrefetch;
};
