#pragma once

#include "cards/kelo_card.h"
#include "search/hit_segment.h"
#include "search/search_item.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class KeloCardRepository;

// Finding tags and cards for the text of the search bar.
//
// A single-word query goes to the database; a query of several words is
// matched in memory against the list of all cards and searches no tags.
namespace Search {
// True when the query, leading whitespace removed, still holds a space.
bool isMultiQuery(const QString &query);

// Tag hits first, then card hits. allCards is the in-memory list of all cards
// (newest first), in which the cards are matched.
QList<SearchItem> search(KeloCardRepository &repository, const QList<KeloCard> &allCards,
                         const QString &query);

// The same items as search() over the list of all cards, reading from the
// database only the cards the query finds: for a program that keeps no list
// of all cards in memory.
QList<SearchItem> searchStored(KeloCardRepository &repository, const QString &query);

// Names of at most 50 tags containing the lower-cased, untrimmed query (a LIKE
// match), most recently updated first. A query longer than the longest
// pattern the database accepts finds none.
QStringList searchTags(KeloCardRepository &repository, const QString &query);

// Tells a long search to give up: it answers true once its result is no
// longer wanted. It is asked between cards, from the threads of the search
// (several at once), so it must be safe to call from any thread.
using StopRequest = std::function<bool()>;

// The cards of allCards (newest first) that match. Single word: those whose
// title or content contains it as the database's LIKE '%word%' would find it
// ("%" and "_" keep their LIKE meaning), those with it in the title first,
// each group newest first; none for a blank query. Several words: the cards
// holding every word, title hits first, then title-and-content, then content
// hits, each class newest first. Touches nothing but its arguments, so it may
// run on any thread; a search told to stop returns what it has found so far.
QList<KeloCard> searchCards(const QList<KeloCard> &allCards, const QString &query,
                            const StopRequest &stopped = {});

// The lines of text that contain one of the words (case-insensitive, literal),
// cut into plain and hit segments; lines are separated by a plain "\n"
// segment. Empty when no word occurs in the text.
QList<HitSegment> findHitLines(const QStringList &words, const QString &text);
} // namespace Search
