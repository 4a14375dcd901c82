#pragma once

#include "storage/subscription.h"
#include "ui/home/card_list_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class KeloCardRepository;

// The one controller of the home layout: owns the app-wide list of all cards,
// kept equal to the card repository's live list for the controller's life.
// A long list first holds only its newest cards, until the whole list has been
// read aside: only then is it complete.
class HomeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by MyAppState")
    Q_PROPERTY(CardListModel *cards READ cards CONSTANT)
public:
    // Without a repository, the one in the service registry.
    explicit HomeController(KeloCardRepository *repository = nullptr, QObject *parent = nullptr);
    // Starts reading the cards a controller made later shows first, while the
    // interface is still being built. Without a repository, the registered one.
    static void prefetchFirstCards(KeloCardRepository *repository = nullptr);

    CardListModel *cards() { return &m_cards; }
    bool isComplete() const { return m_complete; }

signals:
    // The list holds every card from now on.
    void completed();

private:
    void showAllCards(const QList<KeloCard> &cards);

    CardListModel m_cards;
    bool m_complete = false;
    Subscription m_subscription;
};
