/*
 * Forwards the display fields of a wrapped card to QML and converts lists of cards to and from
 * variant lists. Each field getter tests the optional first, so an empty value reads as an empty
 * string, an empty list or 0, while card() throws. Code that needs the card itself therefore asks
 * isValid() first, as fromVariantList() does.
 */
#include "kelo_card_value.h"

#include <stdexcept>

KeloCardValue::KeloCardValue(const KeloCard &card) : m_card(card) {}

KeloCardValue KeloCardValue::clone() const
{
    // The inner copy goes back through the implicit constructor; an empty value clones to another
    // empty one.
    return m_card ? KeloCardValue(m_card->clone()) : KeloCardValue();
}

const KeloCard &KeloCardValue::card() const
{
    if (!m_card) {
        throw std::logic_error("empty card value");
    }
    return *m_card;
}

QString KeloCardValue::id() const
{
    return m_card ? m_card->id() : QString();
}

QString KeloCardValue::title() const
{
    return m_card ? m_card->title() : QString();
}

QString KeloCardValue::content() const
{
    return m_card ? m_card->content() : QString();
}

QStringList KeloCardValue::tags() const
{
    return m_card ? m_card->tags() : QStringList();
}

QStringList KeloCardValue::parentTitles() const
{
    return m_card ? CardSets::titles(m_card->from()) : QStringList();
}

QStringList KeloCardValue::childTitles() const
{
    // Leaves out children that are also parents, while childCount() counts them: with 3 children,
    // one of them also a parent, this gives 2 titles and the count is 3.
    return m_card ? CardSets::titles(m_card->toWithoutFrom()) : QStringList();
}

int KeloCardValue::parentCount() const
{
    return m_card ? int(m_card->from().size()) : 0;
}

int KeloCardValue::childCount() const
{
    return m_card ? int(m_card->to().size()) : 0;
}

int KeloCardValue::linkCount() const
{
    return m_card ? int(m_card->references().size()) : 0;
}

int KeloCardValue::backlinkCount() const
{
    return m_card ? int(m_card->referenced().size()) : 0;
}

int KeloCardValue::contentLength() const
{
    // Measures packedContent(), not the text content() returns.
    return m_card ? int(m_card->packedContent().size()) : 0;
}

QString KeloCardValue::humanizedUpdatedAt() const
{
    return m_card ? m_card->humanizedUpdatedAt() : QString();
}

QString KeloCardValue::humanizedUpdatedAtWithYear() const
{
    return m_card ? m_card->humanizedUpdatedAtWithYear() : QString();
}

QVariantList KeloCardValue::toVariantList(const QList<KeloCard> &cards)
{
    QVariantList values;
    values.reserve(cards.size());
    for (const KeloCard &card : cards) {
        values.append(QVariant::fromValue(KeloCardValue(card)));
    }
    return values;
}

QList<KeloCard> KeloCardValue::fromVariantList(const QVariantList &values)
{
    QList<KeloCard> cards;
    for (const QVariant &value : values) {
        // Both tests are needed: the first drops entries of another type, the second keeps card()
        // from throwing on an empty value. A list of one card, one string and one empty value
        // gives one card, so positions may shift.
        if (value.canConvert<KeloCardValue>()) {
            const KeloCardValue card = value.value<KeloCardValue>();
            if (card.isValid()) {
                cards.append(card.card());
            }
        }
    }
    return cards;
}
