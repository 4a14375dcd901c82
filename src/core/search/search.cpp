#include "search/search.h"

#include "cards/ascii_case.h"
#include "cards/kelo_card_repository.h"
#include "cards/word_finder.h"
#include "search/like_matcher.h"
#include "search/sliced_filter.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <span>

namespace {
// The database refuses longer LIKE patterns.
constexpr qsizetype longestPatternBytes = 50000;

// A card without an update time (never saved) counts as the oldest.
qint64 updatedAtMicros(const KeloCard &card)
{
    return card.updatedAt() ? card.updatedAt()->toMSecsSinceEpoch() * 1000 : 0;
}

QStringList splitWords(const QString &text)
{
    // Every Unicode white space separates words (the ideographic space of
    // Chinese input, the no-break space), not only the ASCII ones.
    static const QRegularExpression whitespace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    return text.split(whitespace, Qt::SkipEmptyParts);
}

// Whether the lower-cased title contains the lower-case word. For a word and
// a title of ASCII characters only (most of them) that is a search ignoring
// case, which needs no lower-cased copy of the title.
bool lowerCasedTitleHolds(const QString &title, const QString &word, const WordFinder &finder)
{
    if (AsciiCase::isAscii(word) && AsciiCase::isAscii(title)) {
        return finder.occursIn(title);
    }
    return title.toLower().contains(word);
}

// A card holding the searched word, with what its place among the hits
// depends on.
struct SingleWordHit {
    qint64 updatedAt = 0;
    bool inTitle = false;
    KeloCard card;
};

// Newest first, then the cards whose title contains the word ahead of the rest.
QList<KeloCard> rankSingleWordHits(QList<SingleWordHit> hits)
{
    const auto newerFirst = [](const SingleWordHit &a, const SingleWordHit &b) {
        return a.updatedAt > b.updatedAt;
    };
    // The cards in memory come newest first already.
    if (!std::is_sorted(hits.cbegin(), hits.cend(), newerFirst)) {
        std::stable_sort(hits.begin(), hits.end(), newerFirst);
    }
    std::stable_partition(hits.begin(), hits.end(),
                          [](const SingleWordHit &hit) { return hit.inTitle; });
    QList<KeloCard> cards;
    cards.reserve(hits.size());
    for (SingleWordHit &hit : hits) {
        cards.append(std::move(hit.card));
    }
    return cards;
}

// The cards whose title or content holds the word as the database's LIKE
// finds it, ranked. The cards in memory are the database's cards, so the
// search runs over them.
QList<KeloCard> singleWordHits(const QList<KeloCard> &allCards, const QString &word,
                               const Search::StopRequest &stopped)
{
    if (word.isEmpty()) {
        return {};
    }
    const LikeMatcher matcher(word);
    const WordFinder finder(word);
    return rankSingleWordHits(Search::keepInOrder(
        allCards,
        [&](const KeloCard &card) -> std::optional<SingleWordHit> {
            if (!matcher.occursIn(card.title()) && !matcher.occursIn(card.packedContent())) {
                return std::nullopt;
            }
            return SingleWordHit{updatedAtMicros(card),
                                 lowerCasedTitleHolds(card.title(), word, finder), card};
        },
        stopped));
}

// For each word that LIKE finds as it is (no character LIKE compares otherwise
// than the exact test), a matcher every card holding the word passes. It reads
// a content as kept, so most cards lacking a word are passed over before their
// content is decoded for the exact test.
QList<LikeMatcher> likeSieves(const QStringList &words)
{
    QList<LikeMatcher> sieves;
    for (const QString &word : words) {
        if (WordFinder::likePattern(word) == QLatin1Char('%') + word + QLatin1Char('%')) {
            sieves.append(LikeMatcher(word));
        }
    }
    return sieves;
}

bool passesSieves(const KeloCard &card, const QList<LikeMatcher> &sieves)
{
    return std::all_of(sieves.cbegin(), sieves.cend(), [&card](const LikeMatcher &sieve) {
        return sieve.occursIn(card.title()) || sieve.occursIn(card.packedContent());
    });
}

// The sieves pay off only when they pass over most cards: when most of a
// sample of the cards passes them, the exact test goes without them.
QList<LikeMatcher> usefulSieves(const QList<KeloCard> &cards, const QStringList &words)
{
    constexpr qsizetype sampleSize = 256;
    QList<LikeMatcher> sieves = likeSieves(words);
    const auto sample = std::span(cards).first(std::min(sampleSize, cards.size()));
    const auto passing = std::count_if(sample.begin(), sample.end(), [&](const KeloCard &card) {
        return passesSieves(card, sieves);
    });
    return 2 * passing > qsizetype(sample.size()) ? QList<LikeMatcher>() : sieves;
}

// Cards holding every word, ordered by -(update time) * match class: with real
// dates title hits come first, then title-and-content, then content hits, and
// within each class the most recently updated card.
QList<KeloCard> rankMultiWordHits(const QList<KeloCard> &allCards, const QStringList &words,
                                  const Search::StopRequest &stopped)
{
    QList<WordFinder> finders;
    for (const QString &word : words) {
        finders.append(WordFinder(word));
    }
    QList<std::pair<qint64, KeloCard>> keyed = Search::keepInOrder(
        allCards,
        [&finders, sieves = usefulSieves(allCards, words)](
            const KeloCard &card) -> std::optional<std::pair<qint64, KeloCard>> {
            if (!passesSieves(card, sieves)) {
                return std::nullopt;
            }
            const MatchType match = card.match(finders);
            if (match == MatchType::miss) {
                return std::nullopt;
            }
            return std::pair{-updatedAtMicros(card) * qint64(match), card};
        },
        stopped);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<KeloCard> cards;
    cards.reserve(keyed.size());
    for (const auto &[key, card] : std::as_const(keyed)) {
        cards.append(card);
    }
    return cards;
}

// LIKE patterns that every card holding all the words of the query matches,
// for the database to pass over most others before the exact test; words
// whose pattern it would refuse, and words past the sixteenth, are left to
// that test.
QStringList wordPatterns(const QString &q)
{
    constexpr qsizetype mostPatterns = 16;
    QStringList patterns;
    for (const QString &word : splitWords(q)) {
        const QString pattern = WordFinder::likePattern(word);
        if (patterns.size() < mostPatterns && pattern.toUtf8().size() <= longestPatternBytes) {
            patterns << pattern;
        }
    }
    return patterns;
}

// Whether searchCards finds a card of that title and content, for the
// trimmed, lower-cased, non-empty query q.
std::function<bool(const KeloCardRow &)> hitTest(const QString &q)
{
    if (!Search::isMultiQuery(q)) {
        return [matcher = LikeMatcher(q)](const KeloCardRow &row) {
            return matcher.occursIn(row.title) || matcher.occursIn(row.content);
        };
    }
    QList<WordFinder> finders;
    for (const QString &word : splitWords(q)) {
        finders.append(WordFinder(word));
    }
    return [finders](const KeloCardRow &row) {
        return KeloCard(row.id, row.title, row.content).match(finders) != MatchType::miss;
    };
}

// Each non-empty word, lower-cased and escaped so that it matches itself.
QStringList literalAlternatives(const QStringList &words)
{
    QStringList alternatives;
    for (const QString &word : words) {
        if (!word.isEmpty()) {
            alternatives << QRegularExpression::escape(word.toLower());
        }
    }
    return alternatives;
}

// The segments of one line, or nothing when no word occurs in it.
QList<HitSegment> lineSegments(const QRegularExpression &pattern, const QString &line)
{
    QList<HitSegment> segments;
    qsizetype position = 0;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(line)) {
        segments.append({false, line.mid(position, match.capturedStart() - position)});
        segments.append({true, match.captured()});
        position = match.capturedEnd();
    }
    if (!segments.isEmpty()) {
        segments.append({false, line.mid(position)});
    }
    return segments;
}

// The cards searchCards finds for the trimmed, lower-cased, non-empty query
// q, read from the database: a single word is found by its LIKE, whose rules
// it follows, unless it is longer than a pattern may be; several words are
// narrowed by LIKE, then tested.
QList<KeloCard> storedHits(KeloCardRepository &repository, const QString &q)
{
    if (Search::isMultiQuery(q)) {
        return repository.listNewestKeloCardsWhere(wordPatterns(q), hitTest(q));
    }
    const QString pattern = QLatin1Char('%') + q + QLatin1Char('%');
    if (pattern.toUtf8().size() <= longestPatternBytes) {
        return repository.listNewestKeloCardsLike(pattern);
    }
    return repository.listNewestKeloCardsWhere({}, hitTest(q));
}

} // namespace

namespace Search {

bool isMultiQuery(const QString &query)
{
    const auto start =
        std::find_if(query.cbegin(), query.cend(), [](QChar c) { return !c.isSpace(); });
    return std::find(start, query.cend(), QLatin1Char(' ')) != query.cend();
}

QList<SearchItem> search(KeloCardRepository &repository, const QList<KeloCard> &allCards,
                         const QString &query)
{
    QList<SearchItem> items;
    if (!isMultiQuery(query)) {
        for (const QString &name : searchTags(repository, query)) {
            items.append(SearchItem::ofTag(name));
        }
    }
    for (const KeloCard &card : searchCards(allCards, query)) {
        items.append(SearchItem::ofCard(card));
    }
    return items;
}

// The hits keep their order in the list of all cards, which is all the ranking
// needs besides the cards themselves.
QList<SearchItem> searchStored(KeloCardRepository &repository, const QString &query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) {
        return search(repository, {}, query); // no card to read, only tags
    }
    return search(repository, storedHits(repository, q), query);
}

QStringList searchTags(KeloCardRepository &repository, const QString &query)
{
    // No tag name is as long as a pattern the database refuses.
    const QString lower = query.toLower();
    if (lower.toUtf8().size() + 2 > longestPatternBytes) {
        return {};
    }
    return repository.listTagNamesByFuzzyName(lower);
}

QList<KeloCard> searchCards(const QList<KeloCard> &allCards, const QString &query,
                            const StopRequest &stopped)
{
    const QString q = query.trimmed().toLower();
    if (!isMultiQuery(q)) {
        return singleWordHits(allCards, q, stopped);
    }
    return rankMultiWordHits(allCards, splitWords(q), stopped);
}

QList<HitSegment> findHitLines(const QStringList &words, const QString &text)
{
    const QStringList alternatives = literalAlternatives(words);
    if (alternatives.isEmpty()) {
        return {};
    }
    // Earlier words win where several match at the same position.
    const QRegularExpression pattern(alternatives.join(QLatin1Char('|')),
                                     QRegularExpression::CaseInsensitiveOption);
    QList<HitSegment> segments;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QList<HitSegment> hits = lineSegments(pattern, line);
        if (!hits.isEmpty()) {
            segments << hits << HitSegment{false, QStringLiteral("\n")};
        }
    }
    if (!segments.isEmpty()) {
        segments.removeLast();
    }
    return segments;
}

} // namespace Search
