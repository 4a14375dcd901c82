#pragma once

#include "cards/card_save_service.h"
#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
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

    QByteArray run(const CommandLine &line);

private:
    QByteArray info(const CommandLine &line);
    QByteArray add(const CommandLine &line);
    QByteArray edit(const CommandLine &line);
    QByteArray show(const CommandLine &line);
    QByteArray list(const CommandLine &line);
    QByteArray moveToTrash(const CommandLine &line);
    QByteArray trashList(const CommandLine &line);
    QByteArray trashRestore(const CommandLine &line);
    QByteArray trashDelete(const CommandLine &line);
    QByteArray trashClear(const CommandLine &line);
    QByteArray tags(const CommandLine &line);
    QByteArray exportMarkdown(const CommandLine &line);
    QByteArray backup(const CommandLine &line);
    QByteArray importBackup(const CommandLine &line);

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
};
