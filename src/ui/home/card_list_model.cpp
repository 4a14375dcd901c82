/*
 * Holds the rows behind the QML card lists. setCards passes the old and new lists to the base
 * class with the card id as key, and the other methods read the resulting m_cards by row.
 */
#include "card_list_model.h"

CardListModel::CardListModel(QObject *parent) : RowListModel(parent) {}

void CardListModel::setCards(const QList<KeloCard> &cards)
{
    replaceRows(m_cards, cards, [](const KeloCard &card) { return card.id(); });
    // Emitted on each call, even when the new list equals the old one.
    emit cardsChanged();
}

KeloCardValue CardListModel::at(int row) const
{
    // With three cards, rows -1 and 3 both give a default-constructed value.
    return row >= 0 && row < m_cards.size() ? KeloCardValue(m_cards[row]) : KeloCardValue();
}

QStringList CardListModel::ids() const
{
    QStringList ids;
    ids.reserve(m_cards.size());
    for (const KeloCard &card : m_cards) {
        ids.append(card.id());
    }
    return ids;
}

int CardListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant CardListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const KeloCard &card = m_cards[index.row()];
    switch (role) {
    case KeloCardRole:
        return QVariant::fromValue(KeloCardValue(card));
    case CardIdRole:
        return card.id();
    case TitleRole:
    case Qt::DisplayRole:
        return card.title();
    default:
        return {};
    }
}

QHash<int, QByteArray> CardListModel::roleNames() const
{
    return {{KeloCardRole, "keloCard"}, {CardIdRole, "cardId"}, {TitleRole, "title"}};
}
