/*
 * Turns database rows into projects and cards, and projects and memberships into rows. Reads go
 * straight to the database; each write calls the database first and notifyListeners() after it, so
 * a database call that throws leaves changeCount as it was. The counter is the only state declared
 * here; no project is cached.
 */
#include "projects/project_repository.h"

#include "log/app_log.h"
#include "storage/my_database.h"

#include <QHash>
#include <QSet>

ProjectRepository::ProjectRepository(MyDatabase *database, QObject *parent)
    : QObject(parent), BaseRepository(database)
{
}

void ProjectRepository::notifyListeners()
{
    // Raised before the signal, so that a slot reading changeCount() already sees the new value.
    ++m_changeCount;
    Q_EMIT changeCountChanged();
}

Stream<QList<Project>> ProjectRepository::watchListProjectsWithCounts()
{
    MyDatabase *db = &database();
    const Watched<QList<ProjectRow>> rows = db->listProjectRows();
    // The function captures the database pointer and not this, so the database must outlive the
    // stream. The counts are read anew on each run.
    return Stream<QList<Project>>(db->watch<QList<Project>>(rows.tables(), [db, rows] {
        QHash<QString, qint64> counts;
        for (const ListProjectsWithKeloCardCountsResult &count :
             db->listProjectsWithKeloCardCounts()) {
            counts.insert(count.projectId, count.count);
        }
        QList<Project> projects;
        for (const ProjectRow &row : rows.first()) {
            // A project without a count row gets 0, the default of value().
            projects.append(Project::fromRow(row, int(counts.value(row.id))));
        }
        return projects;
    }));
}

Project ProjectRepository::retrieveProjectById(const QString &projectId)
{
    return Project::fromRow(database().retrieveProjectsById(projectId));
}

bool ProjectRepository::hasDuplicatedProjectName(const Project &project)
{
    return database().hasDuplicatedProjectName(project.name, project.id);
}

void ProjectRepository::createOrUpdateProject(const Project &project)
{
    LOG_INFO() << "createOrUpdateProject" << project.toString();
    database().createOrUpdateProjectRow(project.toRow());
    notifyListeners();
}

void ProjectRepository::updateProjectNameById(const QString &projectId, const QString &newName)
{
    // The database takes the name first, the reverse of this method's order; both are strings, so
    // the compiler would not notice a swap.
    database().updateProjectNameById(newName, projectId);
    notifyListeners();
}

void ProjectRepository::deleteProject(const QString &projectId)
{
    database().deleteProjectWithKeloCards(projectId);
    notifyListeners();
}

QList<KeloCard> ProjectRepository::listKeloCardsByProjectId(const QString &projectId,
                                                            const QList<KeloCard> &allCards)
{
    // Ids go into a set so that one pass over allCards keeps its order: ids {c, a} with cards a,
    // b, c give a, c. An id without a card in allCards is dropped.
    QSet<QString> ids;
    for (const KeloCardProjectRow &row : database().listKeloCardsByProjectId(projectId)) {
        ids.insert(row.keloCardId);
    }
    QList<KeloCard> cards;
    for (const KeloCard &card : allCards) {
        if (ids.contains(card.id())) {
            cards.append(card);
        }
    }
    return cards;
}

QStringList ProjectRepository::listProjectIdsOfKeloCard(const QString &keloCardId)
{
    return database().listProjectIdsOfKeloCard(keloCardId);
}

void ProjectRepository::batchCreateOrUpdateKeloCardProjectRow(
    const QList<KeloCardProject> &memberships)
{
    QList<KeloCardProjectRowPartial> rows;
    rows.reserve(memberships.size());
    for (const KeloCardProject &membership : memberships) {
        rows.append(membership.toRow());
    }
    database().batchCreateOrUpdateKeloCardProjectRow(rows);
    notifyListeners();
}

void ProjectRepository::deleteKeloCardOfProject(const QString &projectId, const QString &keloCardId)
{
    database().deleteKeloCardOfProject(projectId, keloCardId);
    notifyListeners();
}

void ProjectRepository::deleteKeloCardFromProjects(const QString &keloCardId)
{
    MyDatabase &db = database();
    db.transaction([&] {
        for (const QString &projectId : db.listProjectIdsOfKeloCard(keloCardId)) {
            db.deleteKeloCardOfProject(projectId, keloCardId);
        }
    });
    // One notification after the whole transaction, not one for each project left.
    notifyListeners();
}
