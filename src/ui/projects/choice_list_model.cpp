/*
 * Serves a flat list of choices to QML. setChoices() replaces the whole list with a model reset,
 * and data() answers the roles that roleNames() names for the delegates.
 */
#include "choice_list_model.h"

ChoiceListModel::ChoiceListModel(QObject *parent) : QAbstractListModel(parent) {}

void ChoiceListModel::setChoices(const QList<Choice> &choices)
{
    beginResetModel();
    m_choices = choices;
    endResetModel();
    emit choicesChanged();
}

int ChoiceListModel::rowCount(const QModelIndex &parent) const
{
    // Entries have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_choices.size());
}

QVariant ChoiceListModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes that are invalid or out of range, so at() stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Choice &choice = m_choices.at(index.row());
    switch (role) {
    case ChoiceIdRole:
        return choice.id;
    case LabelRole:
        return choice.label;
    case EnabledRole:
        return choice.enabled;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChoiceListModel::roleNames() const
{
    return {{ChoiceIdRole, "choiceId"}, {LabelRole, "label"}, {EnabledRole, "choiceEnabled"}};
}
