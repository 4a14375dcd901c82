#pragma once

#include "storage/subscription.h"
#include "ui/home/card_list_model.h"
#include "ui/shell/kelo_card_value.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class KeloCardRepository;
class TrashRepository;

// The trash page: the deleted cards, most recently deleted first, following
// every change of the trash; restoring a card, deleting one for good and
// emptying the trash, each after the user confirmed it.
class TrashController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route of the trash")
    Q_PROPERTY(CardListModel *cards READ cards CONSTANT)
public:
    // Without repositories, the ones in the service registry.
    explicit TrashController(KeloCardRepository *cards = nullptr, TrashRepository *trash = nullptr,
                             QObject *parent = nullptr);

    CardListModel *cards() { return &m_cards; }

    // Each asks with the confirmation dialog; "Ok" runs the operation, then
    // shows its message and closes the dialog. A failure closes the dialog
    // and shows the error; the trash is as it was.
    Q_INVOKABLE void askClear();
    Q_INVOKABLE void askDeleteForever(const KeloCardValue &card);
    Q_INVOKABLE void askRestore(const KeloCardValue &card);

    // The operations themselves; they throw when the database refuses.
    void clear();
    void deleteForever(const QString &id);
    // The card as restored (its title may have changed, see
    // CardLifecycle::restoreKeloCard).
    KeloCard restore(const KeloCard &card);

private:
    KeloCardRepository &m_cardRepository;
    TrashRepository &m_trash;
    CardListModel m_cards;
    Subscription m_subscription;
};
