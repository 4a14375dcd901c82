#pragma once

#include "cards/card_save_service.h"
#include "cards/kelo_card_repository.h"
#include "mdimport/imported_note.h"
#include "mdimport/markdown_import_report.h"
#include "projects/project_repository.h"

#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

class MyDatabase;
class NoteLinks;

// The folder cannot be imported at all: it is no folder or holds no Markdown
// file. The message is the one line to show.
class MarkdownImportRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Imports a folder of Markdown notes (a vault of another notes application,
// or our own Markdown export unpacked): every note becomes a card, every
// card joins a new project named after the folder, in one project folder per
// source folder. All cards are written in one transaction, so a failure
// leaves the database as it was. Links between notes of the folder lead to
// their cards whatever the order; links to other titles make cards through
// the shared save path, as the editor does.
class MarkdownImporter {
public:
    // Cards written so far and their number in all.
    using Progress = std::function<void(int done, int total)>;

    explicit MarkdownImporter(MyDatabase &database);

    // Throws MarkdownImportRefused for a folder that cannot be imported, and
    // the database's errors (with nothing written).
    MarkdownImportReport importFolder(const QString &folder, const Progress &progress = {});

private:
    struct PlannedCard {
        ImportedNote note;
        KeloCard card; // id, title; the existing card for one the note fills
        bool fills = false;
    };

    QList<ImportedNote> readNotes(const QString &folder, MarkdownImportReport &report);
    QList<PlannedCard> plan(const QList<ImportedNote> &notes, NoteLinks &links,
                            MarkdownImportReport &report);
    void convert(PlannedCard &planned, const NoteLinks &links, MarkdownImportReport &report);
    static std::optional<QString> limitExceeded(const PlannedCard &planned);
    void write(QList<PlannedCard> &cards, const NoteLinks &links, const Progress &progress);
    QList<KeloCard> parents(const PlannedCard &planned, const NoteLinks &links);
    QString createProject(const QString &folder, const QList<PlannedCard> &cards);

    KeloCardRepository m_cards;
    CardSaveService m_saveService;
    ProjectRepository m_projects;
};
