/*
 * Shows one card and follows it in the database. The card from the route's arguments is there at
 * once; the subscription made in onInit then feeds setCard and setFound, which emit signals only
 * on a real change, and the link lists are computed from the current card when they are read.
 * Deleting takes two steps: requestDelete checks the card in memory and asks, and deleteKeloCard
 * decides on the stored card. Outcomes reach the user through ShellServices.
 */
#include "card_view_controller.h"

#include "app/service_registry.h"
#include "cards/card_lifecycle.h"
#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "log/app_log.h"
#include "projects/card_deletion.h"
#include "projects/project_repository.h"
#include "storage/database_error.h"
#include "ui/i18n/messages.h"
#include "ui/shell/failure_message.h"
#include "ui/shell/shell_services.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

namespace {
QString translated(const char *key)
{
    return QCoreApplication::translate(Messages::context, key);
}

QStringList withDuplicates(const QList<KeloCard> &cards, const QList<KeloCard> &duplicates,
                           bool showDuplicates)
{
    QStringList titles = CardSets::titles(cards);
    if (showDuplicates) {
        titles += CardSets::titles(duplicates);
    }
    return titles;
}
} // namespace

CardViewController::CardViewController(const CardViewScreenArguments &arguments,
                                       KeloCardRepository *cards, TrashRepository *trash,
                                       ProjectRepository *projects, QObject *parent)
    : QObject(parent), m_arguments(arguments), m_cards(&ServiceRegistry::givenOrRegistered(cards)),
      m_trash(&ServiceRegistry::givenOrRegistered(trash)),
      m_projects(&ServiceRegistry::givenOrRegistered(projects)), m_card(arguments.keloCard)
{
}

CardViewController::~CardViewController()
{
    // The listeners hold a plain pointer to the controller, so the subscription has to end with
    // it.
    onClose();
}

void CardViewController::onInit()
{
    const QString id = m_arguments.keloCard.id();
    m_subscription = m_cards->watchRetrieveKeloCardById(id).listen(
        [this](const KeloCard &card) {
            // The card is set before found, so that a restored card's text is current when
            // foundChanged is emitted.
            setCard(card);
            setFound(true);
        },
        [this, id](const std::exception_ptr &error) {
            try {
                std::rethrow_exception(error);
            } catch (const NotFoundError &) {
                // m_card keeps the last text, so the view and the copy commands still have
                // something to work with.
                setFound(false);
            } catch (const std::exception &failure) {
                // The last card read stays; the next change reads it again.
                LOG_ERROR() << "card" << id << "could not be read:" << failure.what();
            }
        });
}

void CardViewController::onClose()
{
    m_subscription.cancel();
}

QStringList CardViewController::parentTitles() const
{
    return CardSets::titles(m_card.from());
}

QStringList CardViewController::childTitles() const
{
    return withDuplicates(m_card.toDeduped(), m_card.toDuped(), m_showDuplicates);
}

QStringList CardViewController::backReferenceTitles() const
{
    return withDuplicates(m_card.referencedDeduped(), m_card.referencedDuped(), m_showDuplicates);
}

bool CardViewController::offersDuplicates() const
{
    // With two duplicate children and no duplicate back reference this is true until
    // showAllDuplicates runs, then false.
    return !m_showDuplicates && !(m_card.toDuped().isEmpty() && m_card.referencedDuped().isEmpty());
}

QString CardViewController::cardText(const KeloCard &card)
{
    return QStringLiteral("# ") + card.title() + QStringLiteral("\n\n") + card.content();
}

void CardViewController::showAllDuplicates()
{
    if (m_showDuplicates) {
        return;
    }
    m_showDuplicates = true;
    // One signal serves both lists, showDuplicates and offersDuplicates, which all depend on the
    // flag.
    emit linksChanged();
}

void CardViewController::copyCard()
{
    copy(cardText(m_card));
}

void CardViewController::copyTitle()
{
    copy(m_card.title());
}

void CardViewController::copyContent()
{
    copy(m_card.content());
}

void CardViewController::copy(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // setText reports no failure, so the text is read back and compared.
    if (clipboard->text() != text) {
        LOG_ERROR() << "the clipboard did not take the text";
        ShellServices::instance().showError(
            translated(QT_TRANSLATE_NOOP("Messages", "Something went wrong; nothing was changed")));
        return;
    }
    ShellServices::instance().showInfo(
        translated(QT_TRANSLATE_NOOP("Messages", "Copy successfully")));
}

void CardViewController::requestDelete()
{
    if (!m_found) {
        ShellServices::instance().showError(
            translated(QT_TRANSLATE_NOOP("Messages", "Card not found")));
        return;
    }
    // Refuses early on the card in memory, which spares the user a question that would lead
    // nowhere.
    if (!CardLifecycle::canDelete(m_card)) {
        ShellServices::instance().showError(translated(CardLifecycle::deleteRefusedKey));
        return;
    }
    ShellServices::instance().showSimpleDialog(
        translated(QT_TRANSLATE_NOOP("Messages", "Delete Card?")), m_card.title(),
        [self = QPointer(this)] {
            // The dialog is closed first, also when the controller is gone by the time the user
            // answers.
            ShellServices::instance().closeDialog();
            if (self) {
                self->deleteKeloCard();
            }
        });
}

bool CardViewController::deleteKeloCard()
{
    using CardDeletion::Outcome;
    ShellServices &shell = ShellServices::instance();
    try {
        // Only the id is passed, so the outcome rests on the stored card, not on m_card, which may
        // lag behind.
        switch (CardDeletion::deleteUnreferencedKeloCard(m_card.id(), *m_cards, *m_trash,
                                                         *m_projects)) {
        case Outcome::deleted:
            shell.showInfo(translated(QT_TRANSLATE_NOOP("Messages", "Delete successfully")));
            emit deleted();
            return true;
        case Outcome::referenced:
            shell.showError(translated(CardLifecycle::deleteRefusedKey));
            return false;
        case Outcome::missing:
            shell.showError(translated(QT_TRANSLATE_NOOP("Messages", "Card not found")));
            return false;
        }
    } catch (const std::exception &error) {
        shell.showError(failureMessage(error));
    }
    // Reached after an exception, whose message was shown above; deleted is not emitted.
    return false;
}

void CardViewController::setCard(const KeloCard &card)
{
    // An equal card, such as a first reading that matches the route's argument, would otherwise
    // make QML read the properties again.
    if (card == m_card) {
        return;
    }
    m_card = card;
    emit cardChanged();
    // The child and back reference lists notify through linksChanged, the parents through
    // cardChanged, so both are needed.
    emit linksChanged();
}

void CardViewController::setFound(bool found)
{
    if (found == m_found) {
        return;
    }
    m_found = found;
    emit foundChanged();
}
