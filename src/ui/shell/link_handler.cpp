/*
 * Turns a link into a page push: jump() checks the scheme and the id, picks a lookup by the host,
 * and the lookup hands what it finds to the router. A miss ends in a translated message through
 * the shell. Exceptions are caught in jump(), so a direct call to jumpCardById() or jumpTagById()
 * lets them through to its caller.
 */
#include "link_handler.h"

#include "cards/card_links.h"
#include "cards/kelo_card_repository.h"
#include "failure_message.h"
#include "log/app_log.h"
#include "router.h"
#include "shell_services.h"
#include "ui/i18n/messages.h"

#include <QCoreApplication>
#include <QUrlQuery>
#include <exception>

LinkHandler::LinkHandler(Router &router, KeloCardRepository &cards, ShellServices &shell)
    : m_router(router), m_cards(cards), m_shell(shell)
{
}

void LinkHandler::jump(const QUrl &uri)
{
    const QUrlQuery query(uri);
    // The key has to be present, but its value may be empty: "?id=" passes and goes to the lookup.
    if (!uri.isValid() || uri.scheme().compare(CardLinks::scheme, Qt::CaseInsensitive) != 0 ||
        !query.hasQueryItem(CardLinks::idKey)) {
        return;
    }
    // Percent escapes are undone before the lookup, so "a%20b" is searched as "a b".
    const QString id = query.queryItemValue(CardLinks::idKey, QUrl::FullyDecoded);
    try {
        if (uri.host() == CardLinks::cardsHost) {
            jumpCardById(id);
        } else if (uri.host() == CardLinks::tagsHost) {
            jumpTagById(id);
        }
    } catch (const std::exception &error) {
        LOG_ERROR() << "link not followed:" << error.what();
        m_shell.showError(failureMessage(error));
    }
}

void LinkHandler::jumpCardById(const QString &id)
{
    if (const std::optional<KeloCard> card = m_cards.retrieveKeloCardById(id)) {
        m_router.toCardViewScreen(*card);
    } else {
        showNotFound(QT_TRANSLATE_NOOP("Messages", "Card not found"));
    }
}

void LinkHandler::jumpTagById(const QString &id)
{
    if (const std::optional<QString> name = m_cards.retrieveTagById(id)) {
        m_router.toCardsOfTagScreen(*name);
    } else {
        showNotFound(QT_TRANSLATE_NOOP("Messages", "Tag not found"));
    }
}

void LinkHandler::showNotFound(const char *message)
{
    // The callers' QT_TRANSLATE_NOOP merely marks the text for extraction; the translation happens
    // here.
    m_shell.showError(QCoreApplication::translate(Messages::context, message));
}
