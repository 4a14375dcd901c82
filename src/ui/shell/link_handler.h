#pragma once

#include <QString>
#include <QUrl>

class KeloCardRepository;
class Router;
class ShellServices;

// Opens what a link in the application's URL scheme names: the card view of
// "vintrel://cards?id=ID", the cards of the tag of "vintrel://tags?id=ID".
// A link can do nothing else. A link of another form is passed over; an id
// that names nothing shows "Card not found" or "Tag not found".
class LinkHandler {
public:
    LinkHandler(Router &router, KeloCardRepository &cards, ShellServices &shell);

    void jump(const QUrl &uri);
    void jumpCardById(const QString &id);
    void jumpTagById(const QString &id);

private:
    void showNotFound(const char *message);

    Router &m_router;
    KeloCardRepository &m_cards;
    ShellServices &m_shell;
};
