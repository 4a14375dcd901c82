/*
 * Serves the tags to the view, one row per tag and one role per field.
 */
#include "tag_list_model.h"

TagListModel::TagListModel(QObject *parent) : RowListModel(parent) {}

void TagListModel::setTags(const QList<ListedTag> &tags)
{
    // Rows are matched by id, so a tag with a new name, count or pin is still the same tag.
    replaceRows(m_tags, tags, [](const ListedTag &tag) { return tag.id; });
    // Emitted on every call, even when the tags are equal to the old ones.
    emit tagsChanged();
}

int TagListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tags.size());
}

QVariant TagListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    // The check above has confirmed that the row lies within m_tags.
    const ListedTag &tag = m_tags[index.row()];
    switch (role) {
    case IdRole:
        return tag.id;
    case NameRole:
    case Qt::DisplayRole:
        return tag.name;
    case CountRole:
        return tag.count;
    case PinnedRole:
        return tag.pinned;
    default:
        return {};
    }
}

QHash<int, QByteArray> TagListModel::roleNames() const
{
    return {{IdRole, "tagId"}, {NameRole, "name"}, {CountRole, "count"}, {PinnedRole, "pinned"}};
}
