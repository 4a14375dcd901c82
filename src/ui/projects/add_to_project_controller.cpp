/*
 * Offers the projects that a set of cards can be added to and writes the memberships once one is
 * picked. prepare() has to succeed before choose(), because choose() works on the card ids
 * prepare() stored. Both catch repository failures and show them as errors.
 */
#include "add_to_project_controller.h"

#include "app/service_registry.h"
#include "cards_of_project_controller.h"
#include "config/config_service.h"
#include "config/pins.h"
#include "projects/project_listing.h"
#include "projects/project_repository.h"
#include "ui/i18n/messages.h"
#include "ui/shell/failure_message.h"
#include "ui/shell/shell_services.h"

#include <QSet>
#include <exception>

AddToProjectController::AddToProjectController(QObject *parent)
    : AddToProjectController(nullptr, nullptr, parent)
{
}

AddToProjectController::AddToProjectController(ProjectRepository *repository, ConfigService *config,
                                               QObject *parent)
    : QObject(parent), m_repository(ServiceRegistry::givenOrRegistered(repository)),
      m_config(config ? *config : ConfigService::instance())
{
}

bool AddToProjectController::prepare(const QStringList &cardIds)
{
    if (cardIds.isEmpty()) {
        return false;
    }
    try {
        // Memberships are looked up for a single card only. With two or more cards no project is
        // disabled, even if it already holds some of them.
        const QStringList holding = cardIds.size() == 1
                                        ? m_repository.listProjectIdsOfKeloCard(cardIds.first())
                                        : QStringList{};
        const QSet<QString> disabled(holding.cbegin(), holding.cend());
        const QList<Project> projects = ProjectListing::listProjects(
            m_repository.watchListProjectsWithCounts().first(), Pins::pinnedProjects(m_config));
        QList<ChoiceListModel::Choice> choices;
        for (const Project &project : projects) {
            choices.append({project.id, project.name, !disabled.contains(project.id)});
        }
        m_choices.setChoices(choices);
    } catch (const std::exception &error) {
        ShellServices::instance().showError(failureMessage(error));
        return false;
    }
    // Stored only once the choices are in place, so a failed call keeps the ids of the last
    // successful one.
    m_cardIds = cardIds;
    emit cardIdsChanged();
    return true;
}

void AddToProjectController::choose(const QString &projectId)
{
    QList<KeloCardProject> memberships;
    for (const QString &cardId : std::as_const(m_cardIds)) {
        memberships.append({cardId, projectId, std::nullopt});
    }
    try {
        m_repository.batchCreateOrUpdateKeloCardProjectRow(memberships);
    } catch (const std::exception &error) {
        ShellServices::instance().showError(failureMessage(error));
        return;
    }
    ShellServices::instance().showInfo(
        Messages::translate(QT_TRANSLATE_NOOP("Messages", "Add successfully")));
    // Reached only when the write succeeded, so that open pages of this project read the new
    // memberships.
    CardsOfProjectController::refreshOpened(projectId);
}
