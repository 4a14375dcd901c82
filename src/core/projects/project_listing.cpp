/*
 * Lists the pinned projects in the order of their pins, then the others in their given order. The
 * hash holds the projects not listed yet, which keeps a pinned one out of the second pass.
 */
#include "projects/project_listing.h"

#include <QHash>

namespace ProjectListing {

QList<Project> listProjects(const QList<Project> &projects, const QStringList &pinnedIds)
{
    QHash<QString, qsizetype> unplaced;
    for (qsizetype i = 0; i < projects.size(); ++i) {
        unplaced.insert(projects.at(i).id, i);
    }
    QList<Project> listed;
    listed.reserve(projects.size());
    for (const QString &id : pinnedIds) {
        if (const auto found = unplaced.constFind(id); found != unplaced.constEnd()) {
            listed.append(projects.at(*found));
            // A repeated pin finds nothing the second time.
            unplaced.erase(found);
        }
    }
    for (const Project &project : projects) {
        if (unplaced.contains(project.id)) {
            listed.append(project);
        }
    }
    return listed;
}

} // namespace ProjectListing
