#pragma once

#include "projects/project.h"
#include "ui/projects/keyed_list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// One row of the projects tab.
struct ProjectEntry {
    QString id;
    QString name;
    int count = 0;
    bool pinned = false;

    bool operator==(const ProjectEntry &other) const = default;
};

// The projects of the projects tab with their card counts and pins. A new
// list changes only the rows that differ.
class ProjectListModel : public KeyedListModel<ProjectEntry> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the projects controller")
    Q_PROPERTY(int count READ count NOTIFY projectsChanged)
public:
    enum Role { ProjectIdRole = Qt::UserRole + 1, NameRole, CardCountRole, PinnedRole };

    explicit ProjectListModel(QObject *parent = nullptr);

    // The projects in the order given, those with pinned ids marked.
    void setProjects(const QList<Project> &projects, const QStringList &pinnedIds);
    int count() const { return int(rows().size()); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void projectsChanged();
};
