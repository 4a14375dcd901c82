#pragma once

#include "cards/base_repository.h"
#include "cards/kelo_card.h"
#include "projects/kelo_card_project.h"
#include "projects/project.h"
#include "storage/stream.h"

#include <QObject>

// Reads and writes projects and card memberships. Every write of the project
// list adds one to changeCount, which the project list watches.
class ProjectRepository : public QObject, public BaseRepository {
    Q_OBJECT
    Q_PROPERTY(int changeCount READ changeCount NOTIFY changeCountChanged)
public:
    explicit ProjectRepository(MyDatabase *database = nullptr, QObject *parent = nullptr);

    int changeCount() const { return m_changeCount; }
    void notifyListeners();

    // All projects, most recently updated first, each with its number of
    // cards; re-emitted whenever the project rows change.
    Stream<QList<Project>> watchListProjectsWithCounts();
    // Throws NotFoundError when no project has the id.
    Project retrieveProjectById(const QString &projectId);
    // True when another project has exactly this name.
    bool hasDuplicatedProjectName(const Project &project);
    // Stamps the project as updated now. A name taken by another project is
    // refused by the store.
    void createOrUpdateProject(const Project &project);
    void updateProjectNameById(const QString &projectId, const QString &newName);
    // The memberships, then the project; its cards stay.
    void deleteProject(const QString &projectId);

    // The cards of allCards that are in the project, in the order of allCards.
    QList<KeloCard> listKeloCardsByProjectId(const QString &projectId,
                                             const QList<KeloCard> &allCards);
    QStringList listProjectIdsOfKeloCard(const QString &keloCardId);
    // Memberships that exist already stay as they are.
    void batchCreateOrUpdateKeloCardProjectRow(const QList<KeloCardProject> &memberships);
    void deleteKeloCardOfProject(const QString &projectId, const QString &keloCardId);
    // The card leaves every project it is in, in one transaction (joining
    // the caller's). The project trees drop its nodes when next synced.
    void deleteKeloCardFromProjects(const QString &keloCardId);

Q_SIGNALS:
    void changeCountChanged();

private:
    int m_changeCount = 0;
};
