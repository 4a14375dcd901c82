/*
 * Serves the hits of one query to a view row by row. setHits swaps in hits and query together, and
 * data picks a row's item and hands it to tagData or cardData, which mark the searched text afresh
 * from the stored query and colours. No marked text is kept, so a colour change only has to
 * announce the affected text roles for the rows to be marked again.
 */
#include "search_hit_list_model.h"

#include "search_highlight.h"
#include "ui/shell/kelo_card_value.h"

SearchHitListModel::SearchHitListModel(QObject *parent) : QAbstractListModel(parent) {}

void SearchHitListModel::setHitColour(const QColor &colour)
{
    if (colour != m_hitColour) {
        m_hitColour = colour;
        emit coloursChanged();
        // With no hits the last row would be -1, for which there is no valid index; with 3 hits
        // the range runs from row 0 to row 2.
        if (!m_hits.isEmpty()) {
            emit dataChanged(index(0), index(count() - 1), {TitleTextRole, ContentTextRole});
        }
    }
}

void SearchHitListModel::setTagMarkColour(const QColor &colour)
{
    if (colour != m_tagMarkColour) {
        m_tagMarkColour = colour;
        emit coloursChanged();
        if (!m_hits.isEmpty()) {
            emit dataChanged(index(0), index(count() - 1), {TitleTextRole});
        }
    }
}

void SearchHitListModel::setHits(const QList<SearchItem> &hits, const QString &query)
{
    // Hits and query change inside one reset, so a view cannot ask for new rows marked with the
    // old query. hitsChanged follows when both are in place.
    beginResetModel();
    m_hits = hits;
    m_query = query;
    endResetModel();
    emit hitsChanged();
}

int SearchHitListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_hits.size());
}

QVariant SearchHitListModel::data(const QModelIndex &index, int role) const
{
    // Turns away the root index and rows outside the list, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const SearchItem &item = m_hits.at(index.row());
    if (role == IsTagRole) {
        return item.tag().has_value();
    }
    // An item without a tag must hold a card: it is dereferenced without a further test.
    return item.tag() ? tagData(*item.tag(), role) : cardData(*item.card(), role);
}

QVariant SearchHitListModel::tagData(const QString &name, int role) const
{
    switch (role) {
    case TagNameRole:
        return name;
    case TitleTextRole:
        return SearchHighlight::tagName(name, m_query).toStyledText(m_hitColour, m_tagMarkColour);
    case ContentTextRole:
        // Card roles of a tag row answer with empty values of the usual type, not an invalid
        // QVariant, so QML bindings keep receiving a string or a card value.
        return QString();
    case KeloCardRole:
        return QVariant::fromValue(KeloCardValue());
    case MultiLineRole:
        return false;
    default:
        return {};
    }
}

QVariant SearchHitListModel::cardData(const KeloCard &card, int role) const
{
    switch (role) {
    case TagNameRole:
        return QString();
    case KeloCardRole:
        return QVariant::fromValue(KeloCardValue(card));
    case TitleTextRole:
        return SearchHighlight::cardText(card.title(), m_query)
            .toStyledText(m_hitColour, m_tagMarkColour);
    case ContentTextRole:
        return card.content().isEmpty() ? QString()
                                        : SearchHighlight::cardText(card.content(), m_query)
                                              .toStyledText(m_hitColour, m_tagMarkColour);
    case MultiLineRole:
        // Marks the content again just to read this flag, since ContentTextRole returns only the
        // text.
        return SearchHighlight::cardText(card.content(), m_query).multiLine;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchHitListModel::roleNames() const
{
    return {{IsTagRole, "isTag"},
            {TagNameRole, "tagName"},
            {KeloCardRole, "keloCard"},
            {TitleTextRole, "titleText"},
            {ContentTextRole, "contentText"},
            {MultiLineRole, "multiLine"}};
}
