#pragma once

#include "card_list_sorter_controller.h"

class KeloCardRepository;

// The cards that carry one tag, in the order of the list of all cards.
class CardsOfTagController : public CardListSorterController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route of the tag's list")
    Q_PROPERTY(QString tagName READ tagName CONSTANT)
public:
    // Without a repository, the one in the service registry.
    explicit CardsOfTagController(const QString &tagName, KeloCardRepository *repository = nullptr,
                                  CardListModel *allCards = nullptr, QObject *parent = nullptr);

    QString tagName() const { return m_tagName; }

protected:
    QList<KeloCard> loadCards(const QList<KeloCard> &allCards) override;

private:
    QString m_tagName;
    KeloCardRepository &m_repository;
};
