#pragma once

#include "ui/projects/project_list_model.h"

#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class ConfigService;
class ProjectRepository;

// The projects tab: all projects with their card counts, the pinned ones
// first; creating, renaming, pinning and deleting them. The list follows the
// list of all cards (counts), every write of the project repository and
// every change of the pins.
class ProjectsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProjectListModel *projects READ projects CONSTANT)
    Q_PROPERTY(QString newProjectName READ newProjectName WRITE setNewProjectName NOTIFY
                   newProjectNameChanged)
    Q_PROPERTY(QString renameText READ renameText WRITE setRenameText NOTIFY renameTextChanged)
public:
    // The registered project repository and the configuration service.
    explicit ProjectsController(QObject *parent = nullptr);
    ProjectsController(ProjectRepository *repository, ConfigService *config,
                       QObject *parent = nullptr);

    ProjectListModel *projects() { return &m_projects; }
    QString newProjectName() const { return m_newProjectName; }
    void setNewProjectName(const QString &name);
    QString renameText() const { return m_renameText; }
    void setRenameText(const QString &text);

    // Reads the projects anew and shows them, pinned ones first.
    Q_INVOKABLE void refresh();
    // Creates a project named by the new-project name field. A blank name is
    // an error, a name another project has is told; neither writes anything.
    Q_INVOKABLE void createProject();
    // Puts the project's name into the rename field.
    Q_INVOKABLE void startRename(const QString &projectId);
    // A blank name is an error and a name another project has is told; the
    // project keeps its name.
    Q_INVOKABLE void updateProjectNameById(const QString &projectId, const QString &name);
    Q_INVOKABLE void deleteProjectById(const QString &projectId);
    Q_INVOKABLE void togglePin(const QString &projectId);

signals:
    void newProjectNameChanged();
    void renameTextChanged();

private:
    void followAllCards();
    void reloadPins();
    // Runs the write; a failure is shown.
    void write(const std::function<void()> &action);

    ProjectRepository &m_repository;
    ConfigService &m_config;
    ProjectListModel m_projects;
    QStringList m_pinnedIds;
    QString m_newProjectName;
    QString m_renameText;
    QMetaObject::Connection m_cardsConnection;
};
