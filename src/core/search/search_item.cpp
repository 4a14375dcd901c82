/*
 * Builds search hits that hold either a tag or a card. Each factory fills one of the two
 * optionals, and the text forms go by which one is set.
 */
#include "search/search_item.h"

SearchItem SearchItem::ofTag(const QString &name)
{
    SearchItem item;
    item.m_tag = name;
    return item;
}

SearchItem SearchItem::ofCard(const KeloCard &card)
{
    SearchItem item;
    item.m_card = card;
    return item;
}

QJsonObject SearchItem::toJson() const
{
    if (m_tag) {
        return {{QStringLiteral("tag"), *m_tag}};
    }
    // The default constructor is private, so an item without a tag came from ofCard and the
    // dereference has a value.
    return {{QStringLiteral("card"), m_card->toJson()}};
}

QString SearchItem::toString() const
{
    const QString null = QStringLiteral("null");
    return QStringLiteral("SearchItem{tag: ") + m_tag.value_or(null) + QStringLiteral(", card: ") +
           (m_card ? m_card->toString() : null) + QLatin1Char('}');
}
