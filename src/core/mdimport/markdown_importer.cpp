/*
 * Imports a folder of notes as cards and a project. The files are read first; then one transaction
 * plans the cards, writes them and creates the project. Planning gives every note its title before
 * any body is converted, because links need the final titles, and writing creates all new rows
 * before any card is saved in full. The report is passed along and collects whatever is left out
 * at each stage.
 */
#include "mdimport/markdown_importer.h"

#include "mdimport/import_titles.h"
#include "mdimport/markdown_converter.h"
#include "mdimport/markdown_folder_scanner.h"
#include "mdimport/markdown_note_reader.h"
#include "mdimport/note_links.h"
#include "storage/my_database.h"
#include "storage/sqlite_statement.h"
#include "storage/table_schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {
const QString titleExistsReason = QStringLiteral("title exists");
const QString attachmentReason = QStringLiteral("attachment");
const QString longTagReason = QStringLiteral("tag longer than 512 characters");
const QString longReferenceReason = QStringLiteral("link longer than 512 characters");

bool anyTooLong(const QStringList &texts)
{
    // The length counts UTF-16 units, so a character outside the basic plane counts as two.
    return std::any_of(texts.cbegin(), texts.cend(),
                       [](const QString &text) { return text.size() > Schema::maxTextLength; });
}

// A page cache large enough for the whole import while it runs: a cache
// smaller than the transaction's pages spills them to the file midway, which
// multiplies its writes. The connection's own size comes back afterwards.
class ImportPageCache {
public:
    explicit ImportPageCache(MyDatabase &database) : m_database(database)
    {
        // SQLite reports the size in the form it accepts, pages when positive and KiB when
        // negative, so the value can be handed back unchanged.
        m_database.query(QStringLiteral("PRAGMA cache_size"), {},
                         [&](const SqliteStatement &row) { m_previous = row.integer(0); });
        // A negative size is in KiB: 131072 / 1024 = 128 MiB, whatever the page size.
        m_database.execute(QStringLiteral("PRAGMA cache_size = -131072")); // 128 MB at most
    }
    ~ImportPageCache()
    {
        m_database.execute(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous));
    }
    ImportPageCache(const ImportPageCache &) = delete;
    ImportPageCache &operator=(const ImportPageCache &) = delete;

private:
    MyDatabase &m_database;
    qint64 m_previous = 0;
};

void addTags(KeloCard &card, const QStringList &tags)
{
    for (const QString &tag : tags) {
        card.addTag(tag);
    }
}
} // namespace

// The repositories and the save service work on the one database, so their writes fall inside the
// transaction that importFolder() opens.
MarkdownImporter::MarkdownImporter(MyDatabase &database)
    : m_cards(nullptr, &database), m_saveService(m_cards), m_projects(&database)
{
}

MarkdownImportReport MarkdownImporter::importFolder(const QString &folder, const Progress &progress)
{
    if (!QFileInfo(folder).isDir()) {
        throw MarkdownImportRefused(QStringLiteral("%1 is not a folder").arg(folder).toStdString());
    }
    MarkdownImportReport report;
    const QList<ImportedNote> notes = readNotes(folder, report);
    // Declared before the transaction starts, so the old size is restored after it has ended, also
    // when an exception leaves this method.
    const ImportPageCache cache(m_cards.database());
    m_cards.database().transaction([&] {
        NoteLinks links;
        QList<PlannedCard> cards = plan(notes, links, report);
        // With no card left, no project is created, and the report still lists why each note was
        // skipped.
        if (cards.isEmpty()) {
            return;
        }
        write(cards, links, progress);
        report.project = createProject(folder, cards);
        // A set, because a tag used on several cards counts once in the report.
        QSet<QString> tags;
        for (const PlannedCard &planned : std::as_const(cards)) {
            for (const QString &tag : planned.card.tags()) {
                tags.insert(tag);
            }
        }
        report.cards = int(cards.size());
        report.tags = int(tags.size());
    });
    return report;
}

QList<ImportedNote> MarkdownImporter::readNotes(const QString &folder, MarkdownImportReport &report)
{
    const MarkdownFolderScanner::Result scanned = MarkdownFolderScanner::scan(folder);
    if (scanned.files.isEmpty()) {
        throw MarkdownImportRefused(
            QStringLiteral("There are no Markdown files in %1").arg(folder).toStdString());
    }
    // This assignment replaces the list, so it has to come before the first append.
    report.skipped = scanned.skipped;
    QList<ImportedNote> notes;
    for (const MarkdownSource &source : scanned.files) {
        auto read = MarkdownNoteReader::read(source);
        // The reader gives either a note or the reason it could not be read; a failed file is
        // reported and the others go on.
        if (const QString *reason = std::get_if<QString>(&read)) {
            report.skipped.append({source.relativePath, *reason});
        } else {
            notes.append(std::get<ImportedNote>(std::move(read)));
        }
    }
    return notes;
}

// Titles for all notes first, so that links between them can be resolved.
QList<MarkdownImporter::PlannedCard>
MarkdownImporter::plan(const QList<ImportedNote> &notes, NoteLinks &links,
                       MarkdownImportReport &report)
{
    ImportTitles titles(m_cards);
    QList<PlannedCard> planned;
    for (const ImportedNote &note : notes) {
        const std::optional<ImportTitles::Claim> claim = titles.claim(note.title);
        // Refused notes are registered as well, under the title they wanted, so that links to them
        // lead to the existing card of that title.
        links.add(note.source, claim ? claim->title : note.title);
        if (!claim) {
            report.skipped.append({note.source.relativePath, titleExistsReason});
            continue;
        }
        // A filled card is kept as the starting point, so the note goes into the existing card
        // instead of a second one with the same title.
        KeloCard card = claim->filled.value_or(KeloCard());
        card.setTitle(claim->title);
        planned.append({note, card, claim->filled.has_value()});
    }
    // The second pass starts only when links knows all notes, since a note may link to one that
    // comes later in the list.
    QList<PlannedCard> accepted;
    for (PlannedCard &card : planned) {
        convert(card, links, report);
        // The limits are checked after conversion, when inline tags and resolved links are on the
        // card. A note over a limit is left out alone instead of stopping the import at the save.
        if (const std::optional<QString> reason = limitExceeded(card)) {
            report.skipped.append({card.note.source.relativePath, *reason});
        } else {
            accepted.append(card);
        }
    }
    return accepted;
}

void MarkdownImporter::convert(PlannedCard &planned, const NoteLinks &links,
                               MarkdownImportReport &report)
{
    KeloCard &card = planned.card;
    addTags(card, planned.note.tags);
    // Exported content is card markup already; converting it could change text that was stored on
    // purpose.
    if (!planned.note.needsConversion) {
        card.setContent(planned.note.body);
        return;
    }
    // A new converter for each note, as it keeps the tags and attachments it has found.
    MarkdownConverter converter(links, planned.note.source.folder);
    const MarkdownConverter::Result converted = converter.convert(planned.note.body);
    card.setContent(converted.content);
    addTags(card, converted.tags);
    for (const QString &attachment : converted.attachments) {
        const MarkdownImportReport::Skipped skipped{attachment, attachmentReason};
        // An image used by several notes is reported once.
        if (!report.skipped.contains(skipped)) {
            report.skipped.append(skipped);
        }
    }
}

std::optional<QString> MarkdownImporter::limitExceeded(const PlannedCard &planned)
{
    if (anyTooLong(planned.card.tags())) {
        return longTagReason;
    }
    // Parent names are checked as written, before parents() looks up their titles.
    if (anyTooLong(planned.card.referenceTitles()) || anyTooLong(planned.note.parentTitles)) {
        return longReferenceReason;
    }
    return std::nullopt;
}

// Every card's row first, so that references and parents among the notes
// find their cards; then each card through the shared save path.
void MarkdownImporter::write(QList<PlannedCard> &cards, const NoteLinks &links,
                             const Progress &progress)
{
    MyDatabase &db = m_cards.database();
    for (const PlannedCard &planned : std::as_const(cards)) {
        // A card that fills an existing one has its row already.
        if (!planned.fills) {
            KeloCardRowPartial row;
            row.id = planned.card.id();
            row.title = planned.card.title();
            row.content = QString();
            db.createOrUpdateKeloCardRow(row);
        }
    }
    int done = 0;
    for (PlannedCard &planned : cards) {
        // Parents are added before the save, so the save sees the card with its links to them.
        for (const KeloCard &parent : parents(planned, links)) {
            planned.card.addFrom(parent);
        }
        planned.card.setCreatedAt(planned.note.createdAt);
        m_saveService.save(planned.card, {});
        // Written after the save, so that the note's own time is the one left in the row.
        db.setKeloCardRowUpdatedAt(planned.card.id(), planned.note.updatedAt);
        if (progress) {
            progress(++done, int(cards.size()));
        }
    }
}

// The parent cards the note names; a title no card has gets an empty card,
// as a reference would.
QList<KeloCard> MarkdownImporter::parents(const PlannedCard &planned, const NoteLinks &links)
{
    QStringList titles;
    for (const QString &name : planned.note.parentTitles) {
        // Exported notes name parents by title; other notes may use file names, which links turns
        // into titles.
        const QString title = planned.note.needsConversion ? links.wikiTitle(name) : name;
        // A note that names itself gets no link to itself, and a parent named twice is added once.
        if (title != planned.card.title() && !titles.contains(title)) {
            titles.append(title);
        }
    }
    QHash<QString, KeloCard> found;
    for (const KeloCard &card : m_cards.listKeloCardsByTitles(titles)) {
        found.insert(card.title(), card);
    }
    QList<KeloCard> result;
    // Going through titles rather than the query result keeps the parents in the order the note
    // names them.
    for (const QString &title : std::as_const(titles)) {
        if (!found.contains(title)) {
            KeloCard created;
            created.setTitle(title);
            m_saveService.save(created, {});
            found.insert(title, KeloCard::shallow(created.id(), created.title()));
        }
        result.append(found.value(title));
    }
    return result;
}

// A project named after the folder (with " (2)", ... when the name is
// taken), one project folder per source folder in the order found.
QString MarkdownImporter::createProject(const QString &folder, const QList<PlannedCard> &cards)
{
    QString name = QDir(QFileInfo(folder).absoluteFilePath()).dirName();
    // The root of a file system has no name of its own.
    if (name.isEmpty()) {
        name = QStringLiteral("Markdown");
    }
    Project project = Project::fromName(name);
    for (int n = 2; m_projects.hasDuplicatedProjectName(project); ++n) {
        // The suffix is added to the folder's name, not to the last attempt: "Notes", "Notes (2)",
        // "Notes (3)".
        project.name = CardSaveService::withSuffix(name, QStringLiteral(" (%1)").arg(n));
    }
    // Holds positions in project.tree rather than pointers, which could become invalid when the
    // list grows.
    QHash<QString, qsizetype> folderIndex;
    QList<KeloCardProject> memberships;
    for (const PlannedCard &planned : cards) {
        const QString source = planned.note.source.folder;
        if (!folderIndex.contains(source)) {
            folderIndex.insert(source, project.tree.size());
            // Folders are not nested: notes in "", "a" and "a/b" give three nodes side by side,
            // named after the project, "a" and "a/b".
            project.tree.append(TreeNode::folder(source.isEmpty() ? project.name : source, {}));
        }
        project.tree[folderIndex.value(source)].children.append(TreeNode::card(planned.card.id()));
        memberships.append({planned.card.id(), project.id, std::nullopt});
    }
    // The project is stored first, because the memberships refer to its id.
    m_projects.createOrUpdateProject(project);
    m_projects.batchCreateOrUpdateKeloCardProjectRow(memberships);
    return project.name;
}
