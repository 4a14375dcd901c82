/*
 * Keeps the list of projects in step with its sources and carries out the user's edits. The edits
 * go through write(), which shows a failure, and none of them touches the list: the repository,
 * the configuration and the list of all cards signal their changes, and refresh() then reads the
 * projects anew. The pinned ids are held in m_pinnedIds, so reloadPins() has to run before the
 * refresh() that is to show them.
 */
#include "projects_controller.h"

#include "app/service_registry.h"
#include "config/config_service.h"
#include "config/pins.h"
#include "log/app_log.h"
#include "projects/project_listing.h"
#include "projects/project_repository.h"
#include "projects/project_texts.h"
#include "ui/home/card_list_model.h"
#include "ui/home/global_state.h"
#include "ui/shell/failure_message.h"
#include "ui/shell/shell_services.h"

#include <exception>

ProjectsController::ProjectsController(QObject *parent)
    : ProjectsController(nullptr, nullptr, parent)
{
}

// A null repository means the registered one, a null config the shared instance. Both are held by
// reference and must outlive the controller.
ProjectsController::ProjectsController(ProjectRepository *repository, ConfigService *config,
                                       QObject *parent)
    : QObject(parent), m_repository(ServiceRegistry::givenOrRegistered(repository)),
      m_config(config ? *config : ConfigService::instance())
{
    followAllCards();
    // The signal can mean another card list model, so the connection is moved to the current one
    // before the counts are read.
    connect(&GlobalState::instance(), &GlobalState::keloCardsChanged, this, [this] {
        followAllCards();
        refresh();
    });
    connect(&m_repository, &ProjectRepository::changeCountChanged, this,
            &ProjectsController::refresh);
    connect(&m_config, &ConfigService::watchChanged, this, [this] {
        reloadPins();
        refresh();
    });
    reloadPins();
    refresh();
}

void ProjectsController::setNewProjectName(const QString &name)
{
    if (name != m_newProjectName) {
        m_newProjectName = name;
        emit newProjectNameChanged();
    }
}

void ProjectsController::setRenameText(const QString &text)
{
    if (text != m_renameText) {
        m_renameText = text;
        emit renameTextChanged();
    }
}

// When the read throws, setProjects() is not reached and the rows shown before stay.
void ProjectsController::refresh()
{
    try {
        const QList<Project> listed = m_repository.watchListProjectsWithCounts().first();
        m_projects.setProjects(ProjectListing::listProjects(listed, m_pinnedIds), m_pinnedIds);
    } catch (const std::exception &error) {
        LOG_ERROR() << "projects could not be listed:" << error.what();
    }
}

void ProjectsController::createProject()
{
    const QString entered = m_newProjectName;
    if (entered.trimmed().isEmpty()) {
        ShellServices::instance().showError(
            ProjectTexts::translated(ProjectTexts::nameCantBeEmpty));
        return;
    }
    // The field is emptied before the write, so it stays empty even when the name is taken or the
    // write fails; the copy in entered still serves the message.
    setNewProjectName(QString());
    const Project project = Project::fromName(entered);
    write([&] {
        if (m_repository.hasDuplicatedProjectName(project)) {
            ShellServices::instance().showInfo(ProjectTexts::alreadyCreatedMessage(entered));
            return;
        }
        m_repository.createOrUpdateProject(project);
    });
}

// The name comes from the rows shown, not from the repository. An id without a row leaves the
// rename text as it was.
void ProjectsController::startRename(const QString &projectId)
{
    for (const ProjectEntry &entry : m_projects.rows()) {
        if (entry.id == projectId) {
            setRenameText(entry.name);
        }
    }
}

void ProjectsController::updateProjectNameById(const QString &projectId, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        ShellServices::instance().showError(
            ProjectTexts::translated(ProjectTexts::nameCantBeEmpty));
        return;
    }
    setRenameText(QString());
    write([&] {
        // This copy with the new name serves only the duplicate check; the write itself takes the
        // id and the trimmed name. An exception from any of these calls ends in write().
        Project renamed = m_repository.retrieveProjectById(projectId);
        renamed.name = trimmed;
        if (m_repository.hasDuplicatedProjectName(renamed)) {
            ShellServices::instance().showInfo(ProjectTexts::alreadyCreatedMessage(trimmed));
            return;
        }
        m_repository.updateProjectNameById(projectId, trimmed);
    });
}

void ProjectsController::deleteProjectById(const QString &projectId)
{
    write([&] { m_repository.deleteProject(projectId); });
}

void ProjectsController::togglePin(const QString &projectId)
{
    write([&] {
        // The held ids decide the direction. They change only through reloadPins(), not here.
        if (m_pinnedIds.contains(projectId)) {
            Pins::unpinProject(projectId, m_config);
        } else {
            Pins::pinProject(projectId, m_config);
        }
    });
}

void ProjectsController::followAllCards()
{
    // Without this a second call for the same model would refresh twice per change. On the first
    // call the connection is still empty and disconnecting it does nothing.
    disconnect(m_cardsConnection);
    if (CardListModel *cards = GlobalState::instance().keloCardsModel()) {
        m_cardsConnection =
            connect(cards, &CardListModel::cardsChanged, this, &ProjectsController::refresh);
    }
}

// A failed read leaves the ids read last in place, so the pins shown don't vanish.
void ProjectsController::reloadPins()
{
    try {
        m_pinnedIds = Pins::pinnedProjects(m_config);
    } catch (const std::exception &error) {
        LOG_ERROR() << "pinned projects could not be read:" << error.what();
    }
}

// The action runs before this returns, which is why callers may capture their locals by reference.
// A return inside the action leaves only the action.
void ProjectsController::write(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShellServices::instance().showError(failureMessage(error));
    }
}
