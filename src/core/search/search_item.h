#pragma once

#include "cards/kelo_card.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One hit of a search: either a tag name or a card, never both.
class SearchItem {
public:
    static SearchItem ofTag(const QString &name);
    static SearchItem ofCard(const KeloCard &card);

    const std::optional<QString> &tag() const { return m_tag; }
    const std::optional<KeloCard> &card() const { return m_card; }

    // {"tag": name} or {"card": the card's JSON form}.
    QJsonObject toJson() const;
    QString toString() const; // diagnostic text form

private:
    SearchItem() = default;

    std::optional<QString> m_tag;
    std::optional<KeloCard> m_card;
};
