/*
 * Packs the cards of the home list into a ZIP archive and passes it to saveOrShare. The cards are
 * taken from the list's model before the job starts; the packing works on that copy, so later
 * changes to the list do not reach the archive.
 */
#include "markdown_export_controller.h"

#include "backup/backup_files.h"
#include "backup/markdown_exporter.h"
#include "storage/file_target.h"
#include "storage/my_database.h"
#include "ui/home/card_list_model.h"
#include "ui/home/global_state.h"
#include "ui/i18n/messages.h"

namespace {
const char *const noCards = QT_TRANSLATE_NOOP("Messages", "There are no cards to export");
const char *const stillReading =
    QT_TRANSLATE_NOOP("Messages", "The cards are still being read; try again in a moment");
} // namespace

MarkdownExportController::MarkdownExportController(QObject *parent) : FileJobController(parent) {}

void MarkdownExportController::exportMarkdown()
{
    const CardListModel *model = GlobalState::instance().keloCardsModel();
    // A home controller without a model means the list is still being read; with neither, the list
    // counts as empty and noCards is reported.
    if (!model && GlobalState::instance().homeController()) {
        report(Messages::translate(stillReading), false);
        return;
    }
    const QList<KeloCard> cards = model ? model->cards() : QList<KeloCard>();
    if (cards.isEmpty()) {
        report(Messages::translate(noCards), false);
        return;
    }
    const QString live = MyDatabase::instance().path();
    saveOrShare(markdownArchiveName(), QT_TRANSLATE_NOOP("Messages", "Export as Markdown files"),
                [cards, live](const QString &path) {
                    // Packed in memory first, so an error while packing leaves the target
                    // untouched.
                    const QByteArray archive = MarkdownExporter::generateMarkdownZip(cards);
                    FileTarget::writeBytes(FileTarget::resolve(path, live), archive);
                });
}
