#pragma once

#include "cards/packed_text.h"
#include "storage/rows.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <optional>

class FrozenLinks;
class KeloCardData;
class WordFinder;

// How a card matches the words of a multi-word search.
enum class MatchType { miss, contentOnly, titleAndContent, titleOnly };

// The relation lists of a card.
enum class CardRelation { from, references, referenced, to };

// A card: its own text plus its relations to other cards. Implicitly shared,
// so lists of all cards copy cheaply. Cards inside the relation lists are
// shallow (id and title only).
class KeloCard {
public:
    KeloCard(); // new random id, everything else empty
    explicit KeloCard(const QString &id, const QString &title = {}, const QString &content = {});
    KeloCard(const KeloCard &other);
    KeloCard(KeloCard &&other) noexcept;
    KeloCard &operator=(const KeloCard &other);
    KeloCard &operator=(KeloCard &&other) noexcept;
    ~KeloCard();

    static KeloCard shallow(const QString &id, const QString &title);
    static KeloCard fromRow(const KeloCardRow &row, const QStringList &tags = {},
                            const QList<KeloCard> &from = {},
                            const QList<KeloCard> &references = {},
                            const QList<KeloCard> &referenced = {}, const QList<KeloCard> &to = {});
    static KeloCard fromRow(const KeloCardTrashRow &row, const QStringList &tags = {});
    static KeloCard fromJson(const QJsonObject &json);

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const; // compact, keys in the order of the JSON form
    // The same with each relation as {"id","title"} only: the form for
    // listings, where whole related cards would multiply the output.
    QByteArray toJsonBytesWithLinks() const;
    KeloCard clone() const;   // a copy of its own: changes to either never reach the other
    QString toString() const; // diagnostic text form
    KeloCardRowPartial toKeloCardRow() const;
    KeloCardTrashRowPartial toDeletedKeloCardRow() const;

    const QString &id() const;
    const QString &title() const;
    QString content() const;
    // The content as kept: for scans and lengths without a decoded copy.
    const PackedText &packedContent() const;
    std::optional<QDateTime> createdAt() const;
    std::optional<QDateTime> updatedAt() const;
    const QStringList &tags() const;
    const QList<KeloCard> &from() const;
    const QList<KeloCard> &to() const;
    const QList<KeloCard> &references() const;
    const QList<KeloCard> &referenced() const;

    void setId(const QString &id);
    void setTitle(const QString &title);
    void setContent(const QString &content);
    void setContent(const PackedText &content);
    void setCreatedAt(const std::optional<QDateTime> &time);
    void setUpdatedAt(const std::optional<QDateTime> &time);
    void setTags(const QStringList &tags);
    void setFrom(const QList<KeloCard> &cards);
    void setTo(const QList<KeloCard> &cards);
    void setReferences(const QList<KeloCard> &cards);
    void setReferenced(const QList<KeloCard> &cards);
    // Tags and relations as the lists of the slot in links, made when first
    // asked for; any other setter of tags or relations replaces them.
    void setFrozenLinks(const QExplicitlySharedDataPointer<const FrozenLinks> &links, int slot);

    void addTag(const QString &name);
    void removeTag(const QString &name);
    void addFrom(const KeloCard &card);
    void removeFrom(const KeloCard &card);

    // The size of a relation list, without making the list.
    qsizetype relationCount(CardRelation relation) const;
    bool hasTitle() const;
    bool hasContent() const;
    QStringList fromIds() const;
    QString compactContent() const;
    QStringList referenceTitles() const;
    QString humanizedUpdatedAt() const;
    QString humanizedUpdatedAtWithYear() const;
    QList<KeloCard> toWithoutFrom() const;
    QList<KeloCard> toDeduped() const;
    QList<KeloCard> toDuped() const;
    QList<KeloCard> referencedDeduped() const;
    QList<KeloCard> referencedDuped() const;

    MatchType match(const QStringList &keywords) const;
    // The same with the keywords' finders made once for many cards.
    MatchType match(const QList<WordFinder> &finders) const;
    QList<KeloCard> descendantsWithSelf(const QList<KeloCard> &allCards, bool withReferences) const;

    bool operator==(const KeloCard &other) const;
    bool operator!=(const KeloCard &other) const { return !(*this == other); }

private:
    QSharedDataPointer<KeloCardData> d;
};

size_t qHash(const KeloCard &card, size_t seed = 0);

// Set operations by title; results keep the order of the first list.
namespace CardSets {
QList<KeloCard> difference(const QList<KeloCard> &list, const QList<QList<KeloCard>> &others);
QList<KeloCard> unionOf(const QList<QList<KeloCard>> &lists);
QList<KeloCard> intersect(const QList<KeloCard> &first, const QList<KeloCard> &second);
// The titles of the cards, in order.
QStringList titles(const QList<KeloCard> &cards);
} // namespace CardSets
