/*
 * Answers a search over the stored cards and reads or changes the search history. The command name
 * picks the branch in run(). Search results are gathered piece by piece, while the history is one
 * JSON array of texts that converts to a document on return. The repository is held by reference
 * and must outlive the object.
 */
#include "cli_search_commands.h"

#include "cli_json.h"
#include "command_line.h"
#include "search/search.h"
#include "search/search_history.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
QByteArray historyJson(const QStringList &history)
{
    return QJsonDocument(QJsonArray::fromStringList(history)).toJson(QJsonDocument::Compact);
}

} // namespace

CliSearchCommands::CliSearchCommands(KeloCardRepository &cards) : m_cards(cards) {}

bool CliSearchCommands::handles(const QString &command)
{
    return command == QLatin1String("search") || command.startsWith(QLatin1String("history"));
}

CliDocument CliSearchCommands::run(const CommandLine &line)
{
    const QString &command = line.command();
    if (command == QLatin1String("search")) {
        return search(line);
    }
    SearchHistory history;
    if (command == QLatin1String("history add")) {
        return historyJson(history.add(line.argument(0)));
    }
    if (command == QLatin1String("history delete")) {
        return historyJson(history.remove(line.argument(0)));
    }
    // Whatever else begins with "history" ends here and just lists the entries.
    return historyJson(history.get());
}

// Tags and cards in the order the search screen lists them: {"tag": name} or
// {"card": the card's listing form}.
CliDocument CliSearchCommands::search(const CommandLine &line)
{
    CliDocument document("[");
    // Empty before the first item and a comma from then on, so an empty result gives [].
    QByteArray separator;
    for (const SearchItem &item : Search::searchStored(m_cards, line.argument(0))) {
        if (item.tag()) {
            document.append(separator + CliJson::object({{QStringLiteral("tag"), *item.tag()}}));
        } else {
            document.append(separator + "{\"card\":");
            // Added as a card, not as text, so it is turned into JSON only when the document is
            // written.
            document.append(*item.card());
            document.append("}");
        }
        separator = ",";
    }
    document.append("]");
    return document;
}
