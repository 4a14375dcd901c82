#pragma once

#include "cards/kelo_card_repository.h"
#include "cli_document.h"

#include <QByteArray>

class CommandLine;

// The search and history commands of vintrel-cli. Like CliCommands, each
// returns the document to print.
class CliSearchCommands {
public:
    explicit CliSearchCommands(KeloCardRepository &cards);

    static bool handles(const QString &command);
    CliDocument run(const CommandLine &line);

private:
    CliDocument search(const CommandLine &line);

    KeloCardRepository &m_cards;
};
