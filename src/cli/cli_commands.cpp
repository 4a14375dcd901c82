/*
 * Carries out a parsed command line and returns the document to print. The run method decides
 * whether the command needs a write transaction, runCommand passes it to the project, search or
 * cloud commands or to a method of this class, and the cloud backup follows once the command has
 * succeeded. Commands that change a card read it, apply the options in memory, save it and read
 * the stored card back for the output. A refused command throws, which skips what was still to
 * come, the backup included.
 */
#include "cli_commands.h"

#include "backup/backup_files.h"
#include "backup/markdown_exporter.h"
#include "cards/card_lifecycle.h"
#include "cards/card_links.h"
#include "cards/tag_listing.h"
#include "changing_commands.h"
#include "cli_json.h"
#include "command_line.h"
#include "config/config_service.h"
#include "config/pins.h"
#include "mdimport/markdown_importer.h"
#include "projects/card_deletion.h"
#include "storage/backup_exceptions.h"
#include "storage/database_service.h"
#include "storage/file_target.h"
#include "storage/my_database.h"
#include "storage/sqlite_connection.h"
#include "storage/table_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {
[[noreturn]] void refuse(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// Refuses invalid bytes, which would otherwise be stored as replacement characters in place of the
// original text.
QString decodeUtf8(const QByteArray &bytes, const QString &source)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        refuse(QStringLiteral("The content of %1 is not UTF-8 text").arg(source));
    }
    return text;
}

// The text of a file, or of standard input for "-".
QString readTextFile(const QString &path)
{
    const bool standardInput = path == QLatin1String("-");
    const QString source = standardInput ? QStringLiteral("standard input") : path;
    // Standard input has no path; it is opened from its handle below.
    QFile file(standardInput ? QString() : path);
    if (!(standardInput ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly))) {
        refuse(QStringLiteral("Cannot read %1: %2").arg(source, file.errorString()));
    }
    // One byte more than a card may hold tells an oversized (or endless) input.
    const QByteArray bytes = file.read(CardSaveService::maxContentBytes + 1);
    // A failed read can return fewer bytes or none, which looks like a short file, so the error is
    // asked for separately.
    if (file.error() != QFileDevice::NoError) {
        refuse(QStringLiteral("Cannot read %1: %2").arg(source, file.errorString()));
    }
    // Content of exactly the limit passes. The extra byte only shows that there is more, and
    // nothing is cut to fit.
    if (bytes.size() > CardSaveService::maxContentBytes) {
        refuse(QStringLiteral("The content of %1 is larger than %2 MB; split it into several cards")
                   .arg(source)
                   .arg(CardSaveService::maxContentBytes / (1024 * 1024)));
    }
    return decodeUtf8(bytes, source);
}

// The "content" option wins when both are given. No value means that the content stays as it is,
// which differs from an empty text, which replaces it.
std::optional<QString> givenContent(const CommandLine &line)
{
    if (line.has(QStringLiteral("content"))) {
        return line.value(QStringLiteral("content"));
    }
    if (line.has(QStringLiteral("content-file"))) {
        return readTextFile(line.value(QStringLiteral("content-file")));
    }
    return std::nullopt;
}

// Searches the card's own parents only, so a title that belongs to some other card is refused as
// well.
KeloCard parentTitled(const KeloCard &card, const QString &title)
{
    for (const KeloCard &parent : card.from()) {
        if (parent.title() == title) {
            return parent;
        }
    }
    refuse(QStringLiteral("\"%1\" is not a parent of \"%2\"").arg(title, card.title()));
}

// The given path, or a file of the given name inside it when it is a folder.
QString targetPath(const QString &given, const QString &nameInFolder)
{
    const QFileInfo info(given);
    // With "out" an existing folder, the result is the named file inside it; any other path is
    // taken as the file itself, whether or not it exists yet.
    return info.isDir() ? QDir(given).absoluteFilePath(nameInFolder) : info.absoluteFilePath();
}

// The file to import: refused with the reason when it cannot be one.
QString importedFile(const QString &given)
{
    const QFileInfo info(given);
    if (info.isDir()) {
        refuse(QStringLiteral("%1 is a folder, not a backup file").arg(given));
    }
    QFile file(given);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(QStringLiteral("Cannot read %1: %2").arg(given, file.errorString()));
    }
    // One byte is enough to tell an empty file, which gets its own reason. Whether the content is
    // a backup is left to replaceDatabase.
    if (file.read(1).isEmpty()) {
        refuse(QStringLiteral("%1 (%2 is empty)")
                   .arg(QString::fromUtf8(BackupToSelfException().what()), given));
    }
    return info.absoluteFilePath();
}

// "a.md: title exists; b.md: not UTF-8 text" for the first few, then how many more.
QString skippedSummary(const QList<MarkdownImportReport::Skipped> &skipped)
{
    constexpr qsizetype shown = 3;
    QStringList parts;
    for (const MarkdownImportReport::Skipped &file : skipped.mid(0, shown)) {
        parts.append(file.file + QStringLiteral(": ") + file.reason);
    }
    // With five skipped files, three are named and the text ends in "2 more".
    if (skipped.size() > shown) {
        parts.append(QStringLiteral("%1 more").arg(skipped.size() - shown));
    }
    return parts.join(QStringLiteral("; "));
}

using Command = CliDocument (CliCommands::*)(const CommandLine &);
} // namespace

CliCommands::CliCommands()
    : m_saveService(m_cards), m_projectCommands(m_cards, m_projects), m_searchCommands(m_cards)
{
}

CliDocument CliCommands::run(const CommandLine &line)
{
    // An exception from the command leaves this method before the backup, so a refused change
    // uploads nothing.
    CliDocument printed = ChangingCommands::changesWhatItReads(line.command())
                              ? m_cards.database().transaction([&] { return runCommand(line); })
                              : runCommand(line);
    // Comes after the transaction call has returned, so the wait for the network does not happen
    // inside the transaction. "cloud restore" is not among the commands that change data, so no
    // upload follows it.
    m_cloudCommands.backupAfter(line.command());
    return printed;
}

CliDocument CliCommands::runCommand(const CommandLine &line)
{
    static const QHash<QString, Command> commands = {
        {QStringLiteral("info"), &CliCommands::info},
        {QStringLiteral("add"), &CliCommands::add},
        {QStringLiteral("edit"), &CliCommands::edit},
        {QStringLiteral("show"), &CliCommands::show},
        {QStringLiteral("list"), &CliCommands::list},
        {QStringLiteral("delete"), &CliCommands::moveToTrash},
        {QStringLiteral("trash list"), &CliCommands::trashList},
        {QStringLiteral("trash restore"), &CliCommands::trashRestore},
        {QStringLiteral("trash delete"), &CliCommands::trashDelete},
        {QStringLiteral("trash clear"), &CliCommands::trashClear},
        {QStringLiteral("tags"), &CliCommands::tags},
        {QStringLiteral("export-markdown"), &CliCommands::exportMarkdown},
        {QStringLiteral("backup"), &CliCommands::backup},
        {QStringLiteral("import"), &CliCommands::importBackup},
        {QStringLiteral("import-markdown"), &CliCommands::importMarkdown},
    };
    // These groups are asked before the table. Each takes its own names, and what remains must be
    // in the table.
    if (CliProjectCommands::handles(line.command())) {
        return m_projectCommands.run(line);
    }
    if (CliSearchCommands::handles(line.command())) {
        return m_searchCommands.run(line);
    }
    if (CliCloudCommands::handles(line.command())) {
        return m_cloudCommands.run(line);
    }
    // An unknown name would give a null member pointer, so the command must have been checked
    // before it gets here.
    return (this->*commands.value(line.command()))(line);
}

CliDocument CliCommands::info(const CommandLine &)
{
    MyDatabase &database = m_cards.database();
    return CliJson::object({
        {QStringLiteral("database"), database.path()},
        {QStringLiteral("schemaVersion"), database.connection().userVersion()},
        {QStringLiteral("cards"), rowCount(Tables::keloCardRows)},
        {QStringLiteral("tags"), rowCount(Tables::tagRows)},
        {QStringLiteral("projects"), rowCount(Tables::projectRows)},
        {QStringLiteral("trash"), rowCount(Tables::keloCardTrashRows)},
    });
}

CliDocument CliCommands::add(const CommandLine &line)
{
    KeloCard card;
    // The parents come from the options, so they must be applied before the first one is read
    // below.
    applyChanges(card, line);
    CardSaveService::Options options;
    if (!card.from().isEmpty()) {
        options.firstParentId = card.from().constFirst().id();
    }
    return save(card, options);
}

CliDocument CliCommands::edit(const CommandLine &line)
{
    // The argument is the title before the change; a new one comes from the "title" option, which
    // is how a card is renamed.
    KeloCard card = m_cards.retrieveKeloCardByTitle(line.argument(0));
    applyChanges(card, line);
    // The default options name no first parent, even when this edit adds one; only a new card
    // passes it on.
    return save(card, {});
}

CliDocument CliCommands::show(const CommandLine &line)
{
    const KeloCard card = m_cards.retrieveKeloCardByTitle(line.argument(0));
    return CliJson::withField(card.toJsonBytesWithLinks(),
                              {QStringLiteral("link"), CardLinks::cardLink(card.id())});
}

CliDocument CliCommands::list(const CommandLine &line)
{
    // Every card row is a card of the list: counting them needs no card.
    if (line.has(QStringLiteral("count"))) {
        return CliJson::value(rowCount(Tables::keloCardRows));
    }
    return CliDocument::cardList(m_cards.watchListAllKeloCards().first());
}

CliDocument CliCommands::moveToTrash(const CommandLine &line)
{
    const KeloCard card = m_cards.retrieveKeloCardByTitle(line.argument(0));
    // Checked before anything is written, so a refused card stays where it is.
    if (!CardLifecycle::canDelete(card)) {
        refuse(CardLifecycle::deleteRefusedMessage);
    }
    CardDeletion::deleteKeloCard(card, m_cards, m_trash, m_projects);
    // Read back from the trash by the id the card keeps there, so the output shows the trashed
    // card and not the copy read before.
    return trashCard(card.id()).toJsonBytesWithLinks();
}

CliDocument CliCommands::trashList(const CommandLine &)
{
    return CliDocument::cardList(m_trash.watchListDeletedKeloCard().first());
}

CliDocument CliCommands::trashRestore(const CommandLine &line)
{
    // Cards in the trash are named by id, while stored cards are named by title.
    const KeloCard card = trashCard(line.argument(0));
    CardLifecycle::restoreKeloCard(card, m_cards, m_trash);
    return storedCard(card.id());
}

CliDocument CliCommands::trashDelete(const CommandLine &line)
{
    // Looking the card up first refuses an unknown id, which would otherwise be reported as
    // deleted.
    const QString id = trashCard(line.argument(0)).id();
    m_trash.deleteDeletedKeloCardById(id);
    return CliJson::object({{QStringLiteral("deleted"), id}});
}

CliDocument CliCommands::trashClear(const CommandLine &)
{
    // Counted before clearing, as the list has nothing left to count afterwards.
    const qsizetype count = m_trash.watchListDeletedKeloCard().first().size();
    const bool compacted = m_trash.clear();
    return CliJson::object(
        {{QStringLiteral("cleared"), count}, {QStringLiteral("compacted"), compacted}});
}

CliDocument CliCommands::tags(const CommandLine &)
{
    const QStringList pinned = Pins::pinnedTags(ConfigService::instance());
    return CliJson::tags(TagListing::listTags(m_cards.watchListTagWithCounts().first(), pinned));
}

CliDocument CliCommands::exportMarkdown(const CommandLine &line)
{
    const QList<KeloCard> cards = m_cards.watchListAllKeloCards().first();
    // Built before the target is resolved, so with no cards to export the command stops without
    // touching a file.
    const QByteArray archive = MarkdownExporter::generateMarkdownZip(cards);
    if (archive.isEmpty()) {
        refuse(QStringLiteral("There are no cards to export"));
    }
    const QString path = FileTarget::resolve(targetPath(line.argument(0), markdownArchiveName()),
                                             DatabaseService::getDatabaseFilePath());
    FileTarget::writeBytes(path, archive);
    return CliJson::object(
        {{QStringLiteral("file"), path}, {QStringLiteral("cards"), cards.size()}});
}

CliDocument CliCommands::backup(const CommandLine &line)
{
    const QString path = targetPath(line.argument(0), backupFileName());
    DatabaseService::copyDatabaseTo(path);
    return CliJson::object({{QStringLiteral("file"), path}});
}

CliDocument CliCommands::importBackup(const CommandLine &line)
{
    // The path is checked first, so that a folder, an unreadable file or an empty one is refused
    // with its own reason; the exception below covers a file that was refused as a backup.
    const QString path = importedFile(line.argument(0));
    if (!DatabaseService::replaceDatabase(path)) {
        throw InvalidBackupException();
    }
    return CliJson::object({{QStringLiteral("imported"), path}});
}

CliDocument CliCommands::importMarkdown(const CommandLine &line)
{
    const MarkdownImportReport report =
        MarkdownImporter(m_cards.database()).importFolder(line.argument(0));
    // One imported note is enough for success: with 1 of 10 files imported, the report is printed.
    // Only a run that stored nothing fails, with the first reasons in its message.
    if (report.cards == 0) {
        refuse(QStringLiteral("No file of %1 could be imported: %2")
                   .arg(line.argument(0), skippedSummary(report.skipped)));
    }
    return CliJson::markdownImport(report);
}

// Title and content when given; tags and parents removed, then added.
void CliCommands::applyChanges(KeloCard &card, const CommandLine &line)
{
    // An option that is absent leaves its field alone, so an edit touches only what was asked for.
    if (line.has(QStringLiteral("title"))) {
        card.setTitle(line.value(QStringLiteral("title")));
    }
    if (const std::optional<QString> content = givenContent(line)) {
        card.setContent(*content);
    }
    // Removing comes before adding, so a tag given to both options ends up on the card. The
    // parents below follow the same order.
    for (const QString &name : line.values(QStringLiteral("untag"))) {
        card.removeTag(name);
    }
    for (const QString &name : line.values(QStringLiteral("tag"))) {
        card.addTag(name);
    }
    for (const QString &title : line.values(QStringLiteral("unparent"))) {
        // A title that is not a parent throws here, before the save, so none of the earlier
        // changes is stored. The message names the card by its new title if one was given.
        card.removeFrom(parentTitled(card, title));
    }
    for (const QString &title : line.values(QStringLiteral("parent"))) {
        const KeloCard parent = m_cards.retrieveKeloCardByTitle(title);
        // The link needs only the parent's id and title, so its content and its own parents are
        // not carried into this card.
        card.addFrom(KeloCard::shallow(parent.id(), parent.title()));
    }
}

// Returns the card as read back from the database, so the output shows what was stored and not the
// object in memory.
QByteArray CliCommands::save(KeloCard &card, const CardSaveService::Options &options)
{
    m_saveService.save(card, options);
    return storedCard(card.id());
}

QByteArray CliCommands::storedCard(const QString &id)
{
    const std::optional<KeloCard> card = m_cards.retrieveKeloCardById(id);
    if (!card) {
        // The empty case must be refused before the card is used below.
        refuse(QStringLiteral("No card with id \"%1\"").arg(id));
    }
    return card->toJsonBytesWithLinks();
}

// Goes through the whole list of the trash for the id and throws when it is not there, so callers
// always get a card.
KeloCard CliCommands::trashCard(const QString &id)
{
    for (const KeloCard &card : m_trash.watchListDeletedKeloCard().first()) {
        if (card.id() == id) {
            return card;
        }
    }
    refuse(QStringLiteral("No card with id \"%1\" in the trash").arg(id));
}

qint64 CliCommands::rowCount(const QString &table)
{
    qint64 count = 0;
    // The table name is joined into the text because SQL cannot bind a name as a parameter. It
    // must therefore be one of the Tables constants, as it is in each call here, and not text from
    // the command line.
    m_cards.database().query(QStringLiteral("SELECT count(*) FROM ") + table, {},
                             [&](const SqliteStatement &row) { count = row.integer(0); });
    return count;
}
