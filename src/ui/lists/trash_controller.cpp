/*
 * Shows the deleted cards and lets the user restore them, delete one for good or empty the trash.
 * A subscription to the trash repository fills the list, so the operations never touch the list
 * themselves. Each ask method opens a dialog whose callback runs the operation first and reports
 * success after it.
 */
#include "trash_controller.h"

#include "app/service_registry.h"
#include "cards/card_lifecycle.h"
#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "log/app_log.h"
#include "ui/i18n/messages.h"
#include "ui/shell/shell_services.h"

#include <exception>

namespace {
// An exception_ptr gives access to its exception only by throwing it again, hence the rethrow and
// catch.
void logStreamError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        LOG_ERROR() << "list of the trash failed:" << exception.what();
    }
}

// Shows the message and closes the dialog: the end of a confirmed action.
void finish(const QString &message)
{
    ShellServices &shell = ShellServices::instance();
    shell.showInfo(message);
    shell.closeDialog();
}
} // namespace

TrashController::TrashController(KeloCardRepository *cards, TrashRepository *trash, QObject *parent)
    : QObject(parent), m_cardRepository(ServiceRegistry::givenOrRegistered(cards)),
      m_trash(ServiceRegistry::givenOrRegistered(trash))
{
    // The listener writes to m_cards through this. m_subscription is declared after m_cards and is
    // therefore destroyed before it.
    m_subscription = m_trash.watchListDeletedKeloCard().listen(
        [this](const QList<KeloCard> &cards) { m_cards.setCards(cards); }, logStreamError);
}

void TrashController::askClear()
{
    // An empty trash gets no question, as there is nothing to clear.
    if (m_cards.count() == 0) {
        return;
    }
    ShellServices::instance().showSimpleDialog(
        Messages::translate(QT_TRANSLATE_NOOP("Messages", "Clear trash forever?")), {}, [this] {
            // If clear throws, finish is not reached and no success is reported; the same order
            // holds in the two dialogs below.
            clear();
            finish(Messages::translate(QT_TRANSLATE_NOOP("Messages", "Clear successfully")));
        });
}

void TrashController::askDeleteForever(const KeloCardValue &card)
{
    if (!card.isValid()) {
        return;
    }
    // The id is copied because the callback runs after this method may have returned, when the
    // reference to the card may no longer hold.
    const QString id = card.id();
    ShellServices::instance().showSimpleDialog(
        Messages::translate(QT_TRANSLATE_NOOP("Messages", "Delete forever?")), card.title(),
        [this, id] {
            deleteForever(id);
            finish(Messages::translate(QT_TRANSLATE_NOOP("Messages", "Delete successfully")));
        });
}

void TrashController::askRestore(const KeloCardValue &card)
{
    if (!card.isValid()) {
        return;
    }
    // The whole card is copied for the later callback, which needs it for the restore and for
    // comparing titles.
    const KeloCard deleted = card.card();
    ShellServices::instance().showSimpleDialog(
        Messages::translate(QT_TRANSLATE_NOOP("Messages", "Restore card?")), deleted.title(),
        [this, deleted] {
            const KeloCard restored = restore(deleted);
            // Restoring can change the title; if it did, the message names the new one so that the
            // user can find the card.
            finish(restored.title() == deleted.title()
                       ? Messages::translate(QT_TRANSLATE_NOOP("Messages", "Restore successfully"))
                       : Messages::translate(
                             QT_TRANSLATE_NOOP("Messages", "Restored under the title @title"),
                             {{QStringLiteral("title"), restored.title()}}));
        });
}

void TrashController::clear()
{
    m_trash.clear();
}

void TrashController::deleteForever(const QString &id)
{
    m_trash.deleteDeletedKeloCardById(id);
}

KeloCard TrashController::restore(const KeloCard &card)
{
    // Needs both repositories, since the card leaves the trash and returns to the cards.
    return CardLifecycle::restoreKeloCard(card, m_cardRepository, m_trash);
}
