#pragma once

#include "projects/project_repository.h"

#include <QList>
#include <QString>
#include <QStringList>

// A folder of a project made for a test: its name, description and cards.
struct FolderOfCards {
    QString name;
    QString description;
    QStringList cardIds;
};

// Saves a new project of the folders, each listed card a member of it;
// returns the project's id.
inline QString saveProjectWithFolders(ProjectRepository &projects, const QString &name,
                                      const QList<FolderOfCards> &folders)
{
    Project project = Project::fromName(name);
    QList<KeloCardProject> memberships;
    for (const FolderOfCards &folder : folders) {
        TreeNode node = TreeNode::folder(folder.name, folder.description);
        for (const QString &id : folder.cardIds) {
            node.children.append(TreeNode::card(id));
            memberships.append({id, project.id, std::nullopt});
        }
        project.tree.append(node);
    }
    projects.createOrUpdateProject(project);
    projects.batchCreateOrUpdateKeloCardProjectRow(memberships);
    return project.id;
}
