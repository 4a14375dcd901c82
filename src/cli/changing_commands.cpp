/*
 * Looks a command's full name up in fixed sets to tell whether it may change data and whether it
 * must run in one transaction. The second answer is the first minus a list of exceptions, so a
 * command added to the first set gets a transaction unless it is listed as an exception too.
 */
#include "changing_commands.h"

#include <QSet>

namespace ChangingCommands {

bool changesData(const QString &command)
{
    static const QSet<QString> names = {
        QStringLiteral("add"),
        QStringLiteral("edit"),
        QStringLiteral("delete"),
        QStringLiteral("trash restore"),
        QStringLiteral("trash delete"),
        QStringLiteral("trash clear"),
        QStringLiteral("import"),
        QStringLiteral("import-markdown"),
        QStringLiteral("project create"),
        QStringLiteral("project rename"),
        QStringLiteral("project delete"),
        QStringLiteral("project add"),
        QStringLiteral("pin tag"),
        QStringLiteral("pin project"),
        QStringLiteral("unpin tag"),
        QStringLiteral("unpin project"),
    };
    return names.contains(command);
}

bool changesWhatItReads(const QString &command)
{
    // Compacting cannot run inside a transaction, an import replaces the
    // whole file, and a Markdown import saves note by note.
    static const QSet<QString> withTransactionsOfTheirOwn = {
        QStringLiteral("trash clear"),
        QStringLiteral("import"),
        QStringLiteral("import-markdown"),
    };
    // "edit" gives true; "trash clear" and "list" give false.
    return changesData(command) && !withTransactionsOfTheirOwn.contains(command);
}

} // namespace ChangingCommands
