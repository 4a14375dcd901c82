#pragma once

#include "cards/card_fixture.h"
#include "config/config_service.h"
#include "projects/project_repository.h"
#include "ui/home/global_state.h"
#include "ui/home/home_controller.h"
#include "ui/shell/shell_services.h"

#include <QSignalSpy>

// Cards and projects in one temporary database, with the list of all cards
// the screens share, and the messages the screens show.
struct ProjectUiFixture : CardFixture {
    ProjectRepository projects{db.get()};
    ConfigService config{db.get()};
    HomeController home{&cards};
    QSignalSpy messages{&ShellServices::instance(), &ShellServices::infoRequested};

    ProjectUiFixture() { GlobalState::instance().setHomeController(&home); }
    ~ProjectUiFixture() { GlobalState::instance().setHomeController(nullptr); }

    Project create(const QString &name, const QList<KeloCard> &members = {})
    {
        const Project project = Project::fromName(name);
        projects.createOrUpdateProject(project);
        QList<KeloCardProject> memberships;
        for (const KeloCard &card : members) {
            memberships.append({card.id(), project.id, std::nullopt});
        }
        projects.batchCreateOrUpdateKeloCardProjectRow(memberships);
        return project;
    }

    // The messages shown so far: "info:" or "error:" and the text.
    QStringList shown() const
    {
        QStringList texts;
        for (const QList<QVariant> &message : messages) {
            const bool error = message.at(2).value<QColor>() == ShellServices::errorColor();
            texts << (error ? QStringLiteral("error:") : QStringLiteral("info:")) +
                         message.at(0).toString();
        }
        return texts;
    }
};
