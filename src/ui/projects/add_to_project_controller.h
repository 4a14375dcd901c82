#pragma once

#include "ui/projects/choice_list_model.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ConfigService;
class ProjectRepository;

// The "Add to project" dialog: the projects to choose from, in the order of
// the projects tab, those holding the one card already disabled; choosing
// one adds the cards to it.
class AddToProjectController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChoiceListModel *choices READ choices CONSTANT)
    Q_PROPERTY(QStringList cardIds READ cardIds NOTIFY cardIdsChanged)
public:
    // The registered project repository and the configuration service.
    explicit AddToProjectController(QObject *parent = nullptr);
    AddToProjectController(ProjectRepository *repository, ConfigService *config,
                           QObject *parent = nullptr);

    ChoiceListModel *choices() { return &m_choices; }
    QStringList cardIds() const { return m_cardIds; }

    // Lists the projects for these cards; false when there is no card (or the
    // projects cannot be read, which is shown), and the dialog stays shut.
    Q_INVOKABLE bool prepare(const QStringList &cardIds);
    // Adds the cards to the project (memberships they have stay as they are),
    // tells the user, and has an open page of the project read it anew.
    Q_INVOKABLE void choose(const QString &projectId);

signals:
    void cardIdsChanged();

private:
    ProjectRepository &m_repository;
    ConfigService &m_config;
    ChoiceListModel m_choices;
    QStringList m_cardIds;
};
