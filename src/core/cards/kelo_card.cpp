/*
 * Cards are values over one shared data block, whose tags and relations live in one of three
 * states: none, lists of the card's own, or a slot in the links of a full load that become lists
 * when first read. Readers go through linksOrNone and writers through writableLinks, which moves a
 * card from either of the other states to lists of its own. Cards are built from database rows or
 * JSON and go back out as rows, JSON or text. Keyword matching scans the title first and the
 * content for what is left. The set operations at the end compare cards by title, while parents
 * and descendants are told apart by id.
 */
#include "cards/kelo_card.h"

#include "cards/ascii_case.h"
#include "cards/frozen_links.h"
#include "cards/kelo_card_json_keys.h"
#include "cards/kelo_card_json_writer.h"
#include "cards/time_texts.h"
#include "cards/word_finder.h"
#include "storage/random_id.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QQueue>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <stdexcept>

// Tags and relations, kept apart: the many cards that have none (the shallow
// ones in relation lists) carry no five empty lists.
class KeloCardLinks : public QSharedData {
public:
    QStringList tags;
    QList<KeloCard> from;
    QList<KeloCard> references;
    QList<KeloCard> referenced;
    QList<KeloCard> to;

    // Comparing the relation lists compares whole cards, which in turn compare their own lists, so
    // the cost grows with the depth of the linked cards.
    bool operator==(const KeloCardLinks &other) const
    {
        return tags == other.tags && from == other.from && references == other.references &&
               referenced == other.referenced && to == other.to;
    }
};

// The data behind a card. At most one of links and frozen is set: writableLinks clears frozen once
// links exists, and setFrozenLinks resets links first. A non-empty thawed list set belongs to the
// present frozen and frozenSlot, so these two change only through setFrozen, which drops it.
class KeloCardData : public QSharedData {
public:
    // First, where it fills the room the reference count leaves before the texts.
    int frozenSlot = -1;
    QString id;
    QString title;
    PackedText content;
    QDateTime createdAt;                     // invalid: none yet
    QDateTime updatedAt;                     // invalid: none yet
    QSharedDataPointer<KeloCardLinks> links; // none while there are no tags and no relations
    // Or the lists of slot frozenSlot of a full load's links, made when first asked.
    QExplicitlySharedDataPointer<const FrozenLinks> frozen;

    KeloCardData() = default;
    // Written out because the atomic pointer cannot be copied by default. Lists already thawed are
    // shared with the copy instead of being made again.
    KeloCardData(const KeloCardData &other)
        : QSharedData(other), frozenSlot(other.frozenSlot), id(other.id), title(other.title),
          content(other.content), createdAt(other.createdAt), updatedAt(other.updatedAt),
          links(other.links), frozen(other.frozen)
    {
        if (KeloCardLinks *made = other.thawed.load(std::memory_order_acquire)) {
            // The copy takes its own count on the lists, so whichever of the two data blocks lets
            // go last deletes them. The store can be relaxed because no other thread can see this
            // object while it is being built.
            made->ref.ref();
            thawed.store(made, std::memory_order_relaxed);
        }
    }
    KeloCardData &operator=(const KeloCardData &) = delete;
    // thawed is a plain counted pointer that no smart pointer looks after, so its count is given
    // back by hand.
    ~KeloCardData() { releaseThawed(); }

    // The one way to read the lists. Own lists win over frozen ones, and a card with neither gets
    // a shared empty set, so callers can hold a reference without a null check. Reading a frozen
    // card makes all five lists, even if only one is wanted.
    const KeloCardLinks &linksOrNone() const
    {
        static const KeloCardLinks none;
        if (links) {
            return *links;
        }
        return frozen ? thawedLinks() : none;
    }
    // Sets one of the lists, making room for them only for a list that is not empty.
    template<typename List> void setLink(List KeloCardLinks::*field, const List &value)
    {
        // An empty list is skipped only while the card has no links at all. Once there are lists
        // or frozen links it must be written, or setting an empty list would leave the old entries
        // in place.
        if (links || frozen || !value.isEmpty()) {
            writableLinks().*field = value;
        }
    }
    // Gives the card lists of its own that can be changed. From a frozen slot all five are copied,
    // so changing the tags alone keeps the relations.
    KeloCardLinks &writableLinks()
    {
        if (!links) {
            // The copy has to come before setFrozen: thawedLinks returns a reference into lists
            // that setFrozen releases and may delete.
            links = frozen ? new KeloCardLinks(thawedLinks()) : new KeloCardLinks;
            setFrozen({}, -1);
        }
        // Access through the non-const shared pointer detaches, so lists still shared with a
        // copied card are duplicated before the caller changes them.
        return *links;
    }
    void setFrozen(const QExplicitlySharedDataPointer<const FrozenLinks> &source, int slot)
    {
        // Lists thawed from the former source and slot would otherwise be served for the new ones.
        releaseThawed();
        frozen = source;
        frozenSlot = slot;
    }

private:
    // The lists made from the frozen links. Cards are shared between threads
    // and read there at the same time, so the first to ask makes them and
    // the others take those.
    mutable std::atomic<KeloCardLinks *> thawed = nullptr;

    // Needs frozen to be set. Once made, the lists stay in place until setFrozen or the
    // destructor, so the references handed out last that long.
    const KeloCardLinks &thawedLinks() const
    {
        KeloCardLinks *made = thawed.load(std::memory_order_acquire);
        if (made) {
            return *made;
        }
        auto *fresh = new KeloCardLinks;
        fresh->tags = frozen->tags(frozenSlot);
        fresh->from = frozen->cards(CardRelation::from, frozenSlot);
        fresh->references = frozen->cards(CardRelation::references, frozenSlot);
        fresh->referenced = frozen->cards(CardRelation::referenced, frozenSlot);
        fresh->to = frozen->cards(CardRelation::to, frozenSlot);
        // Counts this data's own hold before the lists are published: another thread may copy the
        // card straight after the exchange, and its count must come on top of this one, giving 2
        // and not 1.
        fresh->ref.ref();
        // Of several threads that got here together one stores its lists. For the others the
        // exchange fails and puts the winner's pointer in made. The strong form matters: a weak
        // exchange may fail without cause and leave made null for the return below.
        if (thawed.compare_exchange_strong(made, fresh, std::memory_order_acq_rel,
                                           std::memory_order_acquire)) {
            return *fresh;
        }
        delete fresh;
        return *made;
    }
    void releaseThawed()
    {
        KeloCardLinks *made = thawed.exchange(nullptr, std::memory_order_acq_rel);
        // deref returns false when the count reaches zero, so the lists are deleted by their last
        // holder and survive while a copied card still has them.
        if (made && !made->ref.deref()) {
            delete made;
        }
    }
};

namespace {

namespace Key = KeloCardJsonKey;

// --- reading the JSON form ---

[[noreturn]] void throwBadField(QLatin1String key, const char *expected)
{
    throw std::invalid_argument(QStringLiteral("Card JSON: \"%1\" must be %2")
                                    .arg(key, QLatin1String(expected))
                                    .toStdString());
}

// The value of key, or nothing when it is missing or null.
std::optional<QJsonValue> presentValue(const QJsonObject &json, QLatin1String key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    return value;
}

// Keeps absent and empty apart: a missing or null value gives nothing, an empty text is returned
// as it is. That is why fromJson makes up an id for a null one but keeps an empty one. A value of
// another kind throws.
std::optional<QString> readText(const QJsonObject &json, QLatin1String key)
{
    const auto value = presentValue(json, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->isString()) {
        throwBadField(key, "a text");
    }
    return value->toString();
}

// A text that does not parse, the empty one included, throws and does not count as absent. The
// result is moved to local time, so 12:00 UTC reads as 14:00 where the clock is two hours ahead.
std::optional<QDateTime> readDate(const QJsonObject &json, QLatin1String key)
{
    const auto text = readText(json, key);
    if (!text) {
        return std::nullopt;
    }
    const QDateTime time = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!time.isValid()) {
        throwBadField(key, "an ISO 8601 date-time");
    }
    return time.toLocalTime();
}

// Missing, null and an empty array all come out as an empty list; the callers check the kind of
// each item themselves.
QJsonArray readArray(const QJsonObject &json, QLatin1String key)
{
    const auto value = presentValue(json, key);
    if (!value) {
        return {};
    }
    if (!value->isArray()) {
        throwBadField(key, "an array");
    }
    return value->toArray();
}

// Tags are taken as written, neither trimmed nor checked for repeats as addTag does. A single item
// that is not a text, null included, rejects the whole card.
QStringList readTags(const QJsonObject &json)
{
    QStringList tags;
    for (const QJsonValue &item : readArray(json, Key::tags)) {
        if (!item.isString()) {
            throwBadField(Key::tags, "an array of texts");
        }
        tags.append(item.toString());
    }
    return tags;
}

// Calls fromJson for each item, which reads that card's own relations in turn. A bad field at any
// depth therefore throws out of the outermost fromJson.
QList<KeloCard> readCards(const QJsonObject &json, QLatin1String key)
{
    QList<KeloCard> cards;
    for (const QJsonValue &item : readArray(json, key)) {
        if (!item.isObject()) {
            throwBadField(key, "an array of card objects");
        }
        cards.append(KeloCard::fromJson(item.toObject()));
    }
    return cards;
}

// --- text forms ---

QString dateText(const std::optional<QDateTime> &time)
{
    return time ? isoLocalDateTime(*time) : QStringLiteral("null");
}

// Prints each card in full through toString, so related cards bring their own relations along.
QString cardsText(const QList<KeloCard> &cards)
{
    QStringList items;
    items.reserve(cards.size());
    for (const KeloCard &card : cards) {
        items.append(card.toString());
    }
    return QLatin1Char('[') + items.join(QLatin1String(", ")) + QLatin1Char(']');
}

// The stored form of "no time" is an invalid QDateTime and the public one is an empty optional.
// This turns the first into the second; the setters do the reverse with value_or.
std::optional<QDateTime> validOrAbsent(const QDateTime &time)
{
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

// --- matching ---

// Whether the found text and the keyword are equal once lower-cased; ASCII
// texts, the usual case, are compared without lower-cased copies.
bool equalLowerCased(QStringView found, const QString &keyword)
{
    // Both sides must be ASCII for the short way. Some letters outside ASCII lower-case to ASCII
    // ones, such as the Kelvin sign to k, so a mixed pair has to take the full lower-casing below.
    if (AsciiCase::isAscii(found) && AsciiCase::isAscii(keyword)) {
        return std::equal(found.cbegin(), found.cend(), keyword.cbegin(), keyword.cend(),
                          [](QChar a, QChar b) {
                              return AsciiCase::fold(a.unicode()) == AsciiCase::fold(b.unicode());
                          });
    }
    return found.toString().toLower() == keyword.toLower();
}

// The same for a text found in UTF-8 by keywords that read it: ASCII, as the
// keywords are.
bool equalLowerCased(QUtf8StringView found, const QString &keyword)
{
    // Pairs one byte with one UTF-16 unit, which holds only for ASCII. The cast to quint8 stops a
    // byte above 127 from turning negative where char is signed.
    return std::equal(
        found.cbegin(), found.cend(), keyword.cbegin(), keyword.cend(),
        [](char a, QChar b) { return AsciiCase::fold(quint8(a)) == AsciiCase::fold(b.unicode()); });
}

// The place of a keyword not looked for yet, or looked for only up to a place
// that the scan has passed since.
constexpr qsizetype unknownPosition = -2;

// Per keyword, with room for the usual few without allocating.
template<typename T> using PerKeyword = QVarLengthArray<T, 8>;

// The keywords of a match still to be found, by their index.
struct RemainingKeywords {
    // All keywords start as unfound. count is kept equal to the number of true entries in left, so
    // a scan can stop at zero without looking through them.
    explicit RemainingKeywords(qsizetype count) : left(count, true), count(count) {}
    PerKeyword<bool> left;
    qsizetype count;
};

// The keyword that occurs first at or after the position: the smallest place,
// the first keyword in list order among equals. Places already known are
// compared first; a keyword whose place the scan has passed is then looked for
// only up to the best place so far, since a later one cannot win.
template<typename View>
std::pair<qsizetype, qsizetype> firstKeywordAt(View text, const QList<WordFinder> &finders,
                                               PerKeyword<qsizetype> &next, qsizetype position)
{
    qsizetype best = -1;
    qsizetype bestKeyword = -1;
    // Ties need the index check because the second loop may find an earlier keyword at a place
    // where a later one is already the best.
    const auto consider = [&](qsizetype i) {
        if (next[i] >= position &&
            (best < 0 || next[i] < best || (next[i] == best && i < bestKeyword))) {
            best = next[i];
            bestKeyword = i;
        }
    };
    for (qsizetype i = 0; i < finders.size(); ++i) {
        consider(i);
    }
    for (qsizetype i = 0; i < finders.size(); ++i) {
        if (next[i] == -1 || next[i] >= position) {
            continue;
        }
        const qsizetype wordSize = finders[i].word().size();
        // With the best place at 10 and a word of 4 letters, the search covers the first 14
        // places, so a hit can start at 10 at the latest. A start at 10 itself must stay possible,
        // since an equal place can still win by list order.
        const bool bounded = best >= 0 && best + wordSize < text.size();
        const qsizetype found =
            finders[i].indexIn(bounded ? text.first(best + wordSize) : text, position);
        // No hit in a shortened text says nothing about the rest, so the place stays unknown. Only
        // a search to the end of the text may record -1.
        next[i] = found >= 0 ? found : (bounded ? unknownPosition : -1);
        consider(i);
    }
    return {best, bestKeyword};
}

// Scans text left to right for the keywords as literal, case-insensitive texts. At each
// position the first keyword in list order that occurs there wins; matches do not overlap.
// Every keyword equal (lower-cased) to a matched text is no longer remaining. next may hold
// each keyword's first position in the text (-1 for none), found before, so that the text
// is not searched again for them; unknownPosition where it is not known.
template<typename View>
void removeFoundKeywords(View text, const QList<WordFinder> &finders, RemainingKeywords &remaining,
                         PerKeyword<qsizetype> next)
{
    qsizetype position = 0;
    while (remaining.count > 0) {
        // Keywords already found go on competing, because their matches still use up text. With
        // "ab" and "bc" in "abc", "ab" wins at 0 and the scan goes on at 2; the "bc" at 1 overlaps
        // it and is not counted.
        const auto [best, bestKeyword] = firstKeywordAt(text, finders, next, position);
        if (best < 0) {
            return;
        }
        const qsizetype length = finders[bestKeyword].word().size();
        const View found = text.mid(best, length);
        // One match can strike off several keywords: "Red" and "red" in the list are both done
        // with the first hit.
        for (qsizetype i = 0; i < finders.size(); ++i) {
            if (remaining.left[i] && equalLowerCased(found, finders[i].word())) {
                remaining.left[i] = false;
                --remaining.count;
            }
        }
        // The step of at least 1 keeps an empty keyword from holding the scan at one place.
        position = best + std::max<qsizetype>(length, 1);
    }
}

// Cards with the same title fall together here, whatever their ids; the set operations that use
// this inherit that.
QSet<QString> titlesOf(const QList<QList<KeloCard>> &lists)
{
    QSet<QString> titles;
    for (const auto &list : lists) {
        for (const KeloCard &card : list) {
            titles.insert(card.title());
        }
    }
    return titles;
}

// How the keywords match a card of that title and content: a word in neither
// is a miss, found without the full scan; the content's first positions serve
// that scan too.
template<typename View>
MatchType matchIn(const QString &title, View content, const QList<WordFinder> &finders)
{
    // Gathered in the order of the finders, as the scan reads these places by keyword index.
    PerKeyword<qsizetype> inContent;
    for (const WordFinder &finder : finders) {
        inContent.append(finder.indexIn(content));
        if (inContent.back() < 0 && !finder.occursIn(title)) {
            return MatchType::miss;
        }
    }
    RemainingKeywords remaining(finders.size());
    // The title's places were not kept by the check above, so all of them start as unknown.
    // Keywords found here are not needed in the content, so a card with every word in its title is
    // titleOnly even if the content has them too. An empty keyword list also ends there.
    removeFoundKeywords(QStringView(title), finders, remaining,
                        PerKeyword<qsizetype>(finders.size(), unknownPosition));
    if (remaining.count == 0) {
        return MatchType::titleOnly;
    }
    // Has to be taken between the two scans, as the second lowers the same count. For "red" and
    // "box", the title "Red hat" leaves 1 of 2, and the content "a box" then makes it
    // titleAndContent.
    const bool titleHit = remaining.count < finders.size();
    removeFoundKeywords(content, finders, remaining, inContent);
    if (remaining.count > 0) {
        return MatchType::miss;
    }
    return titleHit ? MatchType::titleAndContent : MatchType::contentOnly;
}

} // namespace

// --- construction ---

KeloCard::KeloCard() : KeloCard(newRandomId()) {}

// Both times stay invalid and no lists are made, so a new card has neither times nor links until
// something sets them.
KeloCard::KeloCard(const QString &id, const QString &title, const QString &content)
    : d(new KeloCardData)
{
    d->id = id;
    d->title = title;
    d->content = PackedText(content);
}

// Defaulted here because copying or destroying the shared pointer needs the full KeloCardData. A
// moved-from card holds no data: it may be assigned to or destroyed, but its accessors would
// follow a null pointer.
KeloCard::KeloCard(const KeloCard &other) = default;
KeloCard::KeloCard(KeloCard &&other) noexcept = default;
KeloCard &KeloCard::operator=(const KeloCard &other) = default;
KeloCard &KeloCard::operator=(KeloCard &&other) noexcept = default;
KeloCard::~KeloCard() = default;

KeloCard KeloCard::shallow(const QString &id, const QString &title)
{
    return KeloCard(id, title);
}

// Lists that are empty cost nothing here: setLink ignores them while the card has no links, so a
// row without tags or relations ends up with no list object.
KeloCard KeloCard::fromRow(const KeloCardRow &row, const QStringList &tags,
                           const QList<KeloCard> &from, const QList<KeloCard> &references,
                           const QList<KeloCard> &referenced, const QList<KeloCard> &to)
{
    KeloCard card(row.id, row.title, row.content);
    card.d->createdAt = row.createdAt;
    card.d->updatedAt = row.updatedAt;
    card.setTags(tags);
    card.setFrom(from);
    card.setReferences(references);
    card.setReferenced(referenced);
    card.setTo(to);
    return card;
}

KeloCard KeloCard::fromRow(const KeloCardTrashRow &row, const QStringList &tags)
{
    KeloCard card(row.id, row.title, row.content);
    card.d->createdAt = row.createdAt;
    card.d->updatedAt = row.updatedAt;
    card.setTags(tags);
    return card;
}

// Every field is optional: a missing id is replaced by a random one, other fields stay empty, and
// unknown keys are ignored. A field of the wrong kind throws std::invalid_argument, and no
// half-read card gets out.
KeloCard KeloCard::fromJson(const QJsonObject &json)
{
    const auto id = readText(json, Key::id);
    KeloCard card(id ? *id : newRandomId(), readText(json, Key::title).value_or(QString()),
                  readText(json, Key::content).value_or(QString()));
    card.d->createdAt = readDate(json, Key::createdAt).value_or(QDateTime());
    card.d->updatedAt = readDate(json, Key::updatedAt).value_or(QDateTime());
    card.setTags(readTags(json));
    card.setFrom(readCards(json, Key::from));
    card.setReferences(readCards(json, Key::references));
    card.setReferenced(readCards(json, Key::referenced));
    card.setTo(readCards(json, Key::to));
    return card;
}

// --- conversion ---

QByteArray KeloCard::toJsonBytes() const
{
    QByteArray json;
    KeloCardJsonWriter::appendCard(json, *this);
    return json;
}

QByteArray KeloCard::toJsonBytesWithLinks() const
{
    QByteArray json;
    KeloCardJsonWriter::appendListing(json, *this);
    return json;
}

// Parses the written bytes again, so the JSON object cannot drift from what the writer puts out,
// at the price of a round trip.
QJsonObject KeloCard::toJson() const
{
    return QJsonDocument::fromJson(toJsonBytes()).object();
}

KeloCard KeloCard::clone() const
{
    KeloCard copy = *this;
    // Splits off a data block of its own at once. The lists inside, own or thawed, remain shared
    // by count until one side writes to them.
    copy.d.detach();
    return copy;
}

QString KeloCard::toString() const
{
    // All ten values go into one arg call, which fills the places in a single pass. With chained
    // calls a title containing "%3" would be taken for a place and replaced.
    return QStringLiteral("KeloCard{id: %1, title: %2, content: %3, createdAt: %4, updatedAt: %5, "
                          "tags: [%6], from: %7, references: %8, referenced: %9, to: %10}")
        .arg(d->id, d->title, d->content.toString(), dateText(createdAt()), dateText(updatedAt()),
             tags().join(QLatin1String(", ")), cardsText(from()), cardsText(references()),
             cardsText(referenced()), cardsText(to()));
}

// The row is stamped with the current time as its update time, not with the card's own, and the
// card itself is left as it was. Tags and relations are not part of this row.
KeloCardRowPartial KeloCard::toKeloCardRow() const
{
    KeloCardRowPartial row;
    row.id = d->id;
    row.title = d->title;
    row.content = d->content.toString();
    row.createdAt = createdAt();
    row.updatedAt = QDateTime::currentDateTime();
    return row;
}

KeloCardTrashRowPartial KeloCard::toDeletedKeloCardRow() const
{
    KeloCardTrashRowPartial row;
    row.id = d->id;
    // Tags go into the trash row as one JSON text. Without tags the field is left unset and no
    // empty array is written. Relations are not carried over.
    if (!tags().isEmpty()) {
        QByteArray json;
        KeloCardJsonWriter::appendTags(json, tags());
        row.tags = QString::fromUtf8(json);
    }
    row.title = d->title;
    row.content = d->content.toString();
    row.createdAt = createdAt();
    row.updatedAt = QDateTime::currentDateTime();
    return row;
}

// --- fields ---

const QString &KeloCard::id() const
{
    return d->id;
}
const QString &KeloCard::title() const
{
    return d->title;
}
QString KeloCard::content() const
{
    return d->content.toString();
}
const PackedText &KeloCard::packedContent() const
{
    return d->content;
}
std::optional<QDateTime> KeloCard::createdAt() const
{
    return validOrAbsent(d->createdAt);
}
std::optional<QDateTime> KeloCard::updatedAt() const
{
    return validOrAbsent(d->updatedAt);
}
// The reference points into lists held by this card's data, so it should not be kept across a
// change of the card. This holds for the four relation getters too.
const QStringList &KeloCard::tags() const
{
    return d->linksOrNone().tags;
}
const QList<KeloCard> &KeloCard::from() const
{
    return d->linksOrNone().from;
}
const QList<KeloCard> &KeloCard::to() const
{
    return d->linksOrNone().to;
}
const QList<KeloCard> &KeloCard::references() const
{
    return d->linksOrNone().references;
}
const QList<KeloCard> &KeloCard::referenced() const
{
    return d->linksOrNone().referenced;
}

void KeloCard::setId(const QString &id)
{
    d->id = id;
}
void KeloCard::setTitle(const QString &title)
{
    d->title = title;
}
void KeloCard::setContent(const QString &content)
{
    d->content = PackedText(content);
}
void KeloCard::setContent(const PackedText &content)
{
    d->content = content;
}
// An empty optional is stored as an invalid time, which createdAt turns back into an empty one.
void KeloCard::setCreatedAt(const std::optional<QDateTime> &time)
{
    d->createdAt = time.value_or(QDateTime());
}
void KeloCard::setUpdatedAt(const std::optional<QDateTime> &time)
{
    d->updatedAt = time.value_or(QDateTime());
}
void KeloCard::setTags(const QStringList &tags)
{
    d->setLink(&KeloCardLinks::tags, tags);
}
void KeloCard::setFrom(const QList<KeloCard> &cards)
{
    d->setLink(&KeloCardLinks::from, cards);
}
void KeloCard::setTo(const QList<KeloCard> &cards)
{
    d->setLink(&KeloCardLinks::to, cards);
}
void KeloCard::setReferences(const QList<KeloCard> &cards)
{
    d->setLink(&KeloCardLinks::references, cards);
}
void KeloCard::setReferenced(const QList<KeloCard> &cards)
{
    d->setLink(&KeloCardLinks::referenced, cards);
}
void KeloCard::setFrozenLinks(const QExplicitlySharedDataPointer<const FrozenLinks> &links,
                              int slot)
{
    // Own lists come first in linksOrNone, so they have to go or the frozen ones would never be
    // seen.
    d->links.reset();
    d->setFrozen(links, slot);
}

// --- editing ---

void KeloCard::addTag(const QString &name)
{
    const QString trimmed = name.trimmed();
    // Tested through the reading side first, so that adding a blank or known tag does not give the
    // card lists of its own. The comparison minds case: " red " after "red" adds nothing, "Red"
    // does.
    if (!trimmed.isEmpty() && !tags().contains(trimmed)) {
        d->writableLinks().tags.append(trimmed);
    }
}

void KeloCard::removeTag(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (tags().contains(trimmed)) {
        // Takes out the first equal tag only; setTags can have put in repeats, and these stay.
        d->writableLinks().tags.removeOne(trimmed);
    }
}

// A parent counts as present by its id alone, so adding a card with a known id but a new title
// keeps the old entry.
void KeloCard::addFrom(const KeloCard &card)
{
    if (!fromIds().contains(card.id())) {
        d->writableLinks().from.append(card);
    }
}

void KeloCard::removeFrom(const KeloCard &card)
{
    if (fromIds().contains(card.id())) {
        // Removes every parent with that id, since setFrom does not rule out repeats.
        d->writableLinks().from.removeIf(
            [&card](const KeloCard &parent) { return parent.id() == card.id(); });
    }
}

// --- derived values ---

qsizetype KeloCard::relationCount(CardRelation relation) const
{
    // A frozen card can give its count straight from the load's links, which spares making the
    // five lists just to measure one.
    if (!d->links && d->frozen) {
        return d->frozen->count(relation, d->frozenSlot);
    }
    const KeloCardLinks &links = d->linksOrNone();
    switch (relation) {
    case CardRelation::from:
        return links.from.size();
    case CardRelation::references:
        return links.references.size();
    case CardRelation::referenced:
        return links.referenced.size();
    case CardRelation::to:
        break;
    }
    return links.to.size();
}

bool KeloCard::hasTitle() const
{
    return !d->title.isEmpty();
}

bool KeloCard::hasContent() const
{
    return !d->content.isEmpty();
}

QStringList KeloCard::fromIds() const
{
    QStringList ids;
    ids.reserve(from().size());
    for (const KeloCard &parent : from()) {
        ids.append(parent.id());
    }
    return ids;
}

QString KeloCard::compactContent() const
{
    // The two-character break stands first among the alternatives, so it becomes one space; with
    // the single characters first, "a\r\nb" would get two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return d->content.toString().replace(lineBreak, QStringLiteral(" ")).trimmed();
}

QStringList KeloCard::referenceTitles() const
{
    // Lazy, and never across a line break. Brackets around nothing or only
    // white space (an abandoned "[[") name no card.
    static const QRegularExpression reference(
        QStringLiteral("\\[\\[([^\\r\\n\\x{2028}\\x{2029}]*?)\\]\\]"));
    // Titles keep their order, their repeats and the spaces inside the brackets: "[[A]] and [[ B
    // ]]" gives "A" and " B ". Trimming serves only the test for blank ones.
    QStringList titles;
    for (const QRegularExpressionMatch &match : reference.globalMatch(d->content.toString())) {
        const QString title = match.captured(1);
        if (!title.trimmed().isEmpty()) {
            titles.append(title);
        }
    }
    return titles;
}

QString KeloCard::humanizedUpdatedAt() const
{
    return d->updatedAt.isValid() ? humanizedTime(d->updatedAt) : QString();
}

QString KeloCard::humanizedUpdatedAtWithYear() const
{
    return d->updatedAt.isValid() ? humanizedTime(d->updatedAt, true) : QString();
}

QList<KeloCard> KeloCard::toWithoutFrom() const
{
    return CardSets::difference(to(), {from()});
}

// This and toDuped split the list in two by the same titles, so each card of to() lands in exactly
// one of them. referencedDeduped and referencedDuped split referenced() likewise, with to() added
// to the titles.
QList<KeloCard> KeloCard::toDeduped() const
{
    return CardSets::difference(to(), {from(), references()});
}

QList<KeloCard> KeloCard::toDuped() const
{
    return CardSets::intersect(to(), CardSets::unionOf({from(), references()}));
}

QList<KeloCard> KeloCard::referencedDeduped() const
{
    return CardSets::difference(referenced(), {from(), references(), to()});
}

QList<KeloCard> KeloCard::referencedDuped() const
{
    return CardSets::intersect(referenced(), CardSets::unionOf({from(), references(), to()}));
}

// Builds the finders anew on each call; for many cards it is cheaper to build them once and use
// the other overload.
MatchType KeloCard::match(const QStringList &keywords) const
{
    QList<WordFinder> finders;
    for (const QString &keyword : keywords) {
        finders.append(WordFinder(keyword));
    }
    return match(finders);
}

MatchType KeloCard::match(const QList<WordFinder> &finders) const
{
    // One keyword that cannot read UTF-8 sends the whole match to the decoded text, because all
    // keywords of a scan must share one kind of position.
    const bool readsUtf8 = std::all_of(finders.cbegin(), finders.cend(),
                                       [](const WordFinder &finder) { return finder.readsUtf8(); });
    if (readsUtf8) {
        return d->content.visit([&](auto content) { return matchIn(d->title, content, finders); });
    }
    // Each thread has its own buffer, so cards can be matched on several threads at once. It also
    // outlives the call, as the view that matchIn reads may point into it.
    thread_local QString decoded;
    return matchIn(d->title, d->content.decodeInto(decoded), finders);
}

// Walks the to lists breadth first and returns the cards as they stand in allCards. Relation lists
// may hold shallow cards, so each child is exchanged for its full version before its own children
// are read. Children not in allCards are dropped, and the walk does not go through them.
QList<KeloCard> KeloCard::descendantsWithSelf(const QList<KeloCard> &allCards,
                                              bool withReferences) const
{
    QHash<QString, KeloCard> byId;
    byId.reserve(allCards.size());
    for (const KeloCard &card : allCards) {
        // If an id occurs twice in allCards, the later card replaces the earlier.
        byId.insert(card.id(), card);
    }
    QList<KeloCard> result;
    QSet<QString> visited;
    QQueue<KeloCard> queue;
    queue.enqueue(*this);
    while (!queue.isEmpty()) {
        const KeloCard card = queue.dequeue();
        // A card is marked when taken out, not when queued, so it can wait twice. With A leading
        // to B and C, and both to D, D is queued twice and the second is skipped here. The same
        // test ends cycles.
        if (visited.contains(card.id())) {
            continue;
        }
        visited.insert(card.id());
        // The starting card is left out when allCards lacks it, though its children are still
        // followed.
        if (const auto found = byId.constFind(card.id()); found != byId.cend()) {
            result.append(*found);
        }
        for (const KeloCard &child : card.to()) {
            const auto found = byId.constFind(child.id());
            if (found != byId.cend() && !visited.contains(child.id())) {
                queue.enqueue(*found);
            }
        }
    }
    if (!withReferences) {
        return result;
    }
    // Referenced cards are added one step deep: they are collected apart from result, which is
    // being iterated, and their own relations are not followed. Marking them as visited keeps each
    // to a single entry.
    QList<KeloCard> related;
    for (const KeloCard &card : std::as_const(result)) {
        for (const auto *list : {&card.references(), &card.referenced()}) {
            for (const KeloCard &other : *list) {
                const auto found = byId.constFind(other.id());
                if (found != byId.cend() && !visited.contains(other.id())) {
                    visited.insert(other.id());
                    related.append(*found);
                }
            }
        }
    }
    return result + related;
}

namespace {
// Both lists come from the same slot of the same full load.
bool sameFrozenLinks(const KeloCardData &one, const KeloCardData &other)
{
    // A quick yes only: false means that the lists have to be compared, not that they differ.
    return !one.links && !other.links && one.frozen && one.frozen == other.frozen &&
           one.frozenSlot == other.frozenSlot;
}
} // namespace

bool KeloCard::operator==(const KeloCard &other) const
{
    // Cards that share one data block are equal without a look at the fields. Otherwise the links
    // come last, as comparing them may thaw lists and go through whole related cards.
    if (d == other.d) {
        return true;
    }
    return d->id == other.d->id && d->title == other.d->title && d->content == other.d->content &&
           d->createdAt == other.d->createdAt && d->updatedAt == other.d->updatedAt &&
           (sameFrozenLinks(*d, *other.d) || d->linksOrNone() == other.d->linksOrNone());
}

namespace {
size_t hashOfDate(const std::optional<QDateTime> &time, size_t seed)
{
    // A missing time leaves the seed as it is, so a card with only a creation time and one with
    // only the same update time get equal hashes; the comparison tells them apart.
    return time ? qHash(*time, seed) : seed;
}

size_t hashOfIds(const QList<KeloCard> &cards, size_t seed)
{
    for (const KeloCard &card : cards) {
        seed = qHashMulti(seed, card.id());
    }
    // The size marks where a list ends. Without it, one card in from and the same card in
    // references would hash alike.
    return qHashMulti(seed, cards.size());
}
} // namespace

// Related cards count by id only, which avoids going down through their lists. Cards whose
// relations differ in more than ids can therefore share a hash. On a frozen card this makes the
// lists.
size_t qHash(const KeloCard &card, size_t seed)
{
    // Equal cards have equal ids in every relation list, so hashing the ids is consistent.
    seed = qHashMulti(seed, card.id(), card.title(), card.packedContent(), card.tags());
    seed = hashOfDate(card.createdAt(), hashOfDate(card.updatedAt(), seed));
    for (const auto *list : {&card.from(), &card.references(), &card.referenced(), &card.to()}) {
        seed = hashOfIds(*list, seed);
    }
    return seed;
}

namespace CardSets {

QStringList titles(const QList<KeloCard> &cards)
{
    QStringList result;
    result.reserve(cards.size());
    for (const KeloCard &card : cards) {
        result.append(card.title());
    }
    return result;
}

// Keeps the order and the repeats of list. Cards are matched by title, so a card goes even when
// the one in others has a different id.
QList<KeloCard> difference(const QList<KeloCard> &list, const QList<QList<KeloCard>> &others)
{
    const QSet<QString> excluded = titlesOf(others);
    QList<KeloCard> result;
    for (const KeloCard &card : list) {
        if (!excluded.contains(card.title())) {
            result.append(card);
        }
    }
    return result;
}

// Of cards with the same title the first one met stays, so the order of the lists decides which.
QList<KeloCard> unionOf(const QList<QList<KeloCard>> &lists)
{
    QSet<QString> seen;
    QList<KeloCard> result;
    for (const auto &list : lists) {
        for (const KeloCard &card : list) {
            if (!seen.contains(card.title())) {
                seen.insert(card.title());
                result.append(card);
            }
        }
    }
    return result;
}

// The cards returned are those of first, in its order and with its repeats; second lends only its
// titles.
QList<KeloCard> intersect(const QList<KeloCard> &first, const QList<KeloCard> &second)
{
    const QSet<QString> included = titlesOf({second});
    QList<KeloCard> result;
    for (const KeloCard &card : first) {
        if (included.contains(card.title())) {
            result.append(card);
        }
    }
    return result;
}

} // namespace CardSets
