#pragma once

#include "cards/kelo_card_repository.h"
#include "projects/project_repository.h"

#include <QByteArray>
#include <QHash>

class CommandLine;

// The project, pin and unpin commands of vintrel-cli. Like CliCommands, each
// returns the document to print and throws a std::exception whose message is
// the one line to show when it refuses.
class CliProjectCommands {
public:
    CliProjectCommands(KeloCardRepository &cards, ProjectRepository &projects);

    static bool handles(const QString &command);
    QByteArray run(const CommandLine &line);

private:
    using Command = QByteArray (CliProjectCommands::*)(const CommandLine &);
    static const QHash<QString, Command> &commands();

    // A project as its folder screen opens it: the tree aligned with its
    // cards, which come in the order of the list of all cards.
    struct OpenedProject {
        Project project;
        QList<KeloCard> cards;
    };

    QByteArray list(const CommandLine &line);
    QByteArray create(const CommandLine &line);
    QByteArray rename(const CommandLine &line);
    QByteArray remove(const CommandLine &line);
    QByteArray add(const CommandLine &line);
    QByteArray show(const CommandLine &line);
    QByteArray markdown(const CommandLine &line);
    QByteArray pinTag(const CommandLine &line);
    QByteArray pinProject(const CommandLine &line);
    QByteArray unpinTag(const CommandLine &line);
    QByteArray unpinProject(const CommandLine &line);

    OpenedProject open(const QString &projectId);
    QByteArray listed(const QString &projectId);
    void refuseTakenName(const Project &project, const QString &entered);
    QByteArray pin(const QString &key, const QString &kind, const QString &id);
    QByteArray unpin(const QString &key, const QString &kind, const QString &id);

    KeloCardRepository &m_cards;
    ProjectRepository &m_projects;
};
