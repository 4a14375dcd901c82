#pragma once

#include "projects/project.h"

#include <QList>
#include <QStringList>

// The order in which the projects tab lists projects.
namespace ProjectListing {

// The projects of the pinned ids first, in pin order (ids without a project
// are skipped, an id pinned twice is listed once), then the other projects in
// their given order.
QList<Project> listProjects(const QList<Project> &projects, const QStringList &pinnedIds);

} // namespace ProjectListing
