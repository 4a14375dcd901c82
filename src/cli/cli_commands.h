#pragma once

#include "cards/card_save_service.h"
#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "cli_cloud_commands.h"
#include "cli_document.h"
#include "cli_project_commands.h"
#include "cli_search_commands.h"
#include "projects/project_repository.h"

#include <QByteArray>

class CommandLine;

// The commands of vintrel-cli over the application's database. Each returns
// the JSON document to print; a refused operation or invalid input throws a
// std::exception whose message is the one line to show.
class CliCommands {
public:
    // Opens nothing yet; the data directory must be settled before.
    CliCommands();

    // Runs the command; one that changed data is followed by a cloud backup
    // when that is switched on.
    CliDocument run(const CommandLine &line);

private:
    CliDocument runCommand(const CommandLine &line);
    CliDocument info(const CommandLine &line);
    CliDocument add(const CommandLine &line);
    CliDocument edit(const CommandLine &line);
    CliDocument show(const CommandLine &line);
    CliDocument list(const CommandLine &line);
    CliDocument moveToTrash(const CommandLine &line);
    CliDocument trashList(const CommandLine &line);
    CliDocument trashRestore(const CommandLine &line);
    CliDocument trashDelete(const CommandLine &line);
    CliDocument trashClear(const CommandLine &line);
    CliDocument tags(const CommandLine &line);
    CliDocument exportMarkdown(const CommandLine &line);
    CliDocument backup(const CommandLine &line);
    CliDocument importBackup(const CommandLine &line);
    CliDocument importMarkdown(const CommandLine &line);

    void applyChanges(KeloCard &card, const CommandLine &line);
    QByteArray save(KeloCard &card, const CardSaveService::Options &options);
    QByteArray storedCard(const QString &id);
    KeloCard trashCard(const QString &id);
    qint64 rowCount(const QString &table);

    KeloCardRepository m_cards;
    TrashRepository m_trash;
    CardSaveService m_saveService;
    ProjectRepository m_projects;
    CliProjectCommands m_projectCommands;
    CliSearchCommands m_searchCommands;
    CliCloudCommands m_cloudCommands;
};
