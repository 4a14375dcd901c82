#pragma once

#include <QString>

// Links in the application's URL scheme: "vintrel://cards?id=ID" names a
// card, "vintrel://tags?id=ID" a tag. Other programs open them to show the
// card or the cards of the tag.
namespace CardLinks {
inline const QString scheme = QStringLiteral("vintrel");
inline const QString cardsHost = QStringLiteral("cards");
inline const QString tagsHost = QStringLiteral("tags");
inline const QString idKey = QStringLiteral("id");

QString cardLink(const QString &cardId);
QString tagLink(const QString &tagId);
} // namespace CardLinks
