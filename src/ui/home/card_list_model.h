#pragma once

#include "cards/kelo_card.h"
#include "ui/home/row_list_model.h"
#include "ui/shell/kelo_card_value.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// A list of cards for the QML lists, its rows changed by card id.
class CardListModel : public RowListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the controllers")
    Q_PROPERTY(int count READ count NOTIFY cardsChanged)
public:
    enum Role { KeloCardRole = Qt::UserRole + 1, CardIdRole, TitleRole };

    explicit CardListModel(QObject *parent = nullptr);

    const QList<KeloCard> &cards() const { return m_cards; }
    // Makes the rows equal to the cards, changing only what differs.
    void setCards(const QList<KeloCard> &cards);

    int count() const { return int(m_cards.size()); }
    Q_INVOKABLE KeloCardValue at(int row) const;
    // The ids of the cards, in the order of the rows.
    Q_INVOKABLE QStringList ids() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    // The rows have been brought up to date with a new list.
    void cardsChanged();

private:
    QList<KeloCard> m_cards;
};
