#include "card_list_model.h"

#include "log/app_log.h"
#include "row_diff.h"

#include <QSet>

namespace {
QStringList idsOf(const QList<KeloCard> &cards)
{
    QStringList ids;
    ids.reserve(cards.size());
    for (const KeloCard &card : cards) {
        ids.append(card.id());
    }
    return ids;
}

bool hasDuplicates(const QStringList &ids)
{
    return QSet<QString>(ids.cbegin(), ids.cend()).size() != ids.size();
}
} // namespace

CardListModel::CardListModel(QObject *parent) : QAbstractListModel(parent) {}

void CardListModel::setCards(const QList<KeloCard> &cards)
{
    const QStringList newIds = idsOf(cards);
    if (hasDuplicates(newIds)) {
        // Rows are matched by id; a list repeating an id can only be shown anew.
        LOG_ERROR() << "card list repeats an id; showing it anew";
        beginResetModel();
        m_cards = cards;
        endResetModel();
    } else {
        applyStructure(cards, newIds);
        applyData(cards);
    }
    emit cardsChanged();
}

void CardListModel::applyStructure(const QList<KeloCard> &cards, const QStringList &newIds)
{
    for (const RowChange &change : RowDiff::diff(idsOf(m_cards), newIds)) {
        const int count = change.last - change.first + 1;
        switch (change.kind) {
        case RowChange::Kind::remove:
            beginRemoveRows({}, change.first, change.last);
            m_cards.remove(change.first, count);
            endRemoveRows();
            break;
        case RowChange::Kind::insert:
            beginInsertRows({}, change.first, change.last);
            for (int row = change.first; row <= change.last; ++row) {
                m_cards.insert(row, cards[row]);
            }
            endInsertRows();
            break;
        case RowChange::Kind::move:
            beginMoveRows({}, change.first, change.last, {}, change.destination);
            for (int offset = 0; offset < count; ++offset) {
                m_cards.move(change.first + offset, change.destination + offset);
            }
            endMoveRows();
            break;
        }
    }
}

void CardListModel::applyData(const QList<KeloCard> &cards)
{
    int runStart = -1;
    for (int row = 0; row <= cards.size(); ++row) {
        const bool changed = row < cards.size() && m_cards[row] != cards[row];
        if (changed) {
            m_cards[row] = cards[row];
            runStart = runStart < 0 ? row : runStart;
        } else if (runStart >= 0) {
            emit dataChanged(index(runStart), index(row - 1));
            runStart = -1;
        }
    }
}

KeloCardValue CardListModel::at(int row) const
{
    return row >= 0 && row < m_cards.size() ? KeloCardValue(m_cards[row]) : KeloCardValue();
}

int CardListModel::rowCount(const QModelIndex &parent) const
{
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
