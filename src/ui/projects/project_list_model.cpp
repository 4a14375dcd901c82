/*
 * Turns projects and pinned ids into the rows of the projects tab and answers views by role; the
 * base class holds the rows.
 */
#include "project_list_model.h"

ProjectListModel::ProjectListModel(QObject *parent) : KeyedListModel(parent) {}

void ProjectListModel::setProjects(const QList<Project> &projects, const QStringList &pinnedIds)
{
    QList<ProjectEntry> entries;
    entries.reserve(projects.size());
    for (const Project &project : projects) {
        entries.append({project.id, project.name, project.count, pinnedIds.contains(project.id)});
    }
    // The rows are set before the signal, so whoever rereads count on projectsChanged gets the new
    // number. The signal goes out even when the new rows equal the old ones.
    setRows(entries);
    emit projectsChanged();
}

QVariant ProjectListModel::data(const QModelIndex &index, int role) const
{
    const ProjectEntry *entry = rowAt(index);
    if (!entry) {
        return {};
    }
    switch (role) {
    case ProjectIdRole:
        return entry->id;
    case NameRole:
        return entry->name;
    case CardCountRole:
        return entry->count;
    case PinnedRole:
        return entry->pinned;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProjectListModel::roleNames() const
{
    return {{ProjectIdRole, "projectId"},
            {NameRole, "name"},
            {CardCountRole, "cardCount"},
            {PinnedRole, "pinned"}};
}
