/*
 * Shared keys between the route table, which registers an entry under each name, and the router,
 * which passes the same constants to its lookup. The lookup compares whole strings, case included.
 */
#pragma once

#include <QString>

// The named routes of the page stack; "/" is the home layout.
namespace RouteNames {
inline const QString root = QStringLiteral("/");
inline const QString editCard = QStringLiteral("/edit_card");
inline const QString cardView = QStringLiteral("/card_view");
inline const QString cardChildren = QStringLiteral("/card_children");
inline const QString cardsOfTag = QStringLiteral("/cards_of_tag");
inline const QString cardsOfProject = QStringLiteral("/cards_of_project");
inline const QString cloudSync = QStringLiteral("/cloud_sync");
inline const QString search = QStringLiteral("/search");
inline const QString trash = QStringLiteral("/trash");
// The combined page, titled "User Agreement and Privacy Policy"; the policy alone is the next
// route.
inline const QString privacyPolicy = QStringLiteral("/privacy_policy");
inline const QString privacy = QStringLiteral("/privacy");
inline const QString userAgreement = QStringLiteral("/user_agreement");
} // namespace RouteNames
