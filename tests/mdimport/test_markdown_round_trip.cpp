/*
 * Fills one database with cards whose titles, contents and tags are awkward to keep in Markdown
 * files, exports them to a zip archive in memory, writes its entries to a folder and imports that
 * folder into a second database. Both databases are then reduced to a map of strings, and the two
 * maps must be equal. Expected values are read back from the first database after saving, so
 * whatever saving itself does to a card is part of the expectation. Cards have to be saved parents
 * first, because a parent is looked up by title when its child is saved.
 */
#include "backup/markdown_exporter.h"
#include "cards/card_save_service.h"
#include "cards/kelo_card_repository.h"
#include "mdimport/markdown_importer.h"
#include "storage/app_paths.h"
#include "storage/my_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <zip.h>

// Our own Markdown export reads back: all cards exported, the archive
// unpacked, the folder imported into an empty database gives the same
// titles, contents, tags and parent links.
class TestMarkdownRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void exportReadsBack();
};

namespace {
struct Store {
    explicit Store(const QString &path) : db(path), cards(nullptr, &db), saving(cards) {}

    KeloCard save(const QString &title, const QString &content, const QStringList &tags = {},
                  const QStringList &parents = {})
    {
        KeloCard card;
        card.setTitle(title);
        card.setContent(content);
        card.setTags(tags);
        for (const QString &parent : parents) {
            card.addFrom(cards.retrieveKeloCardByTitle(parent));
        }
        // Goes through the save service and not straight to the repository, because the test also
        // relies on the cards that saving makes for references.
        saving.save(card, {});
        return card;
    }

    // title -> "content | tags | parents", tags and parents sorted.
    QMap<QString, QString> summary()
    {
        QMap<QString, QString> result;
        for (const KeloCard &card : cards.watchListAllKeloCards().first()) {
            QStringList tags = card.tags();
            QStringList parents = CardSets::titles(card.from());
            tags.sort();
            parents.sort();
            // A card with content x, tags b and a, and parent P becomes "x | a,b | P". The title
            // is the key, so two cards with one title would collapse into one entry and the count
            // compared with the import report would be short.
            result.insert(card.title(), card.content() + QStringLiteral(" | ") +
                                            tags.join(u',') + QStringLiteral(" | ") +
                                            parents.join(u','));
        }
        return result;
    }

    // The order of these fields matters: the repository takes the address of the database and the
    // service takes the repository, so each must be constructed after the one it uses and
    // destroyed before it.
    MyDatabase db;
    KeloCardRepository cards;
    CardSaveService saving;
};

// Unpacks the archive as an unzip tool would: one file per entry, dated by the entry.
bool unpack(const QByteArray &archive, const QString &folder)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads the bytes in place, so the archive has
    // to stay alive until the zip is discarded.
    zip_source_t *source = zip_source_buffer_create(archive.constData(), archive.size(), 0, &error);
    zip_t *zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip) {
        // A successful open takes over the source; after a failed one it still belongs to the
        // caller. Freeing a null source does nothing.
        zip_source_free(source);
        return false;
    }
    bool ok = QDir().mkpath(folder);
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_file_t *entry = zip_stat_index(zip, i, 0, &stat) == 0 ? zip_fopen_index(zip, i, 0)
                                                                  : nullptr;
        QByteArray bytes(qsizetype(stat.size), '\0');
        ok = entry && zip_fread(entry, bytes.data(), stat.size) == zip_int64_t(stat.size);
        if (entry) {
            zip_fclose(entry);
        }
        QFile file(folder + QLatin1Char('/') + QString::fromUtf8(stat.name));
        // The flush comes before the time is set, because bytes still in the buffer would be
        // written on closing and change the modification time again.
        ok = ok && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
             file.flush() &&
             file.setFileTime(QDateTime::fromSecsSinceEpoch(stat.mtime),
                              QFileDevice::FileModificationTime);
    }
    // Discarding closes the archive without trying to write it and releases the source with it.
    zip_discard(zip);
    return ok;
}
} // namespace

void TestMarkdownRoundTrip::initTestCase()
{
    // Static, so that the folder outlives this function and is deleted when the process ends.
    static QTemporaryDir data;
    AppPaths::setDataDirectory(data.path());
}

void TestMarkdownRoundTrip::exportReadsBack()
{
    // Declared before both stores, so the folder is removed only after their databases are closed.
    QTemporaryDir dir;
    Store original(dir.filePath(QStringLiteral("original.db")));
    original.save(QStringLiteral("Root"), QStringLiteral("* list\n**bold** *it* ***both***"),
                  {QStringLiteral("topic"), QStringLiteral("话题")});
    // The comma belongs to the first tag. Split on import, the tags would read "a,b,x/y" and not
    // "a, b,x/y", and the comparison would fail. No line here saves "Made by reference".
    original.save(QStringLiteral("Child"), QStringLiteral("Refers to [[Root]] and [[Made by reference]]"),
                  {QStringLiteral("a, b"), QStringLiteral("x/y")}, {QStringLiteral("Root")});
    original.save(QStringLiteral("Two parents"), QStringLiteral("$$\\frac{1}{2}$$ $$x$$"), {},
                  {QStringLiteral("Root"), QStringLiteral("Child")});
    // The slash must not reach the entry name: unpack creates only the one folder, so a file in a
    // subfolder "a" could not be opened.
    original.save(QStringLiteral("a/b"), QStringLiteral("slash in the title"));
    original.save(QStringLiteral("a:b"), QStringLiteral("the same entry name before a suffix"));
    original.save(QString(300, QLatin1Char('t')), QStringLiteral("a title cut in the entry name"));
    original.save(QStringLiteral("  spaced title"), QStringLiteral("\n\nleading empty lines"));
    // The content imitates a heading with id and tags lines. It has to come back as content, with
    // the card still having no tags.
    original.save(QStringLiteral("Looks exported"),
                  QStringLiteral("# heading\n* id: fake\n* tags: [[no]]\n\nmore"));
    original.save(QStringLiteral("Windows text"), QStringLiteral("line\r\nnext __not bold__"));
    original.save(QStringLiteral("Markdown-like"),
                  QStringLiteral("- dash\n[text](x.md) #notag _u_ $y$ ![[e]]"));
    original.save(QStringLiteral("Empty"), QString(), {QStringLiteral("only a tag")});

    const QString folder = dir.filePath(QStringLiteral("vintrel_export"));
    QVERIFY(unpack(MarkdownExporter::generateMarkdownZip(
                       original.cards.watchListAllKeloCards().first()),
                   folder));
    Store imported(dir.filePath(QStringLiteral("imported.db")));
    const MarkdownImportReport report = MarkdownImporter(imported.db).importFolder(folder);

    QCOMPARE(report.skipped, QList<MarkdownImportReport::Skipped>{});
    QCOMPARE(report.cards, original.summary().size()); // with the cards references made
    QCOMPARE(imported.summary(), original.summary());
}

QTEST_GUILESS_MAIN(TestMarkdownRoundTrip)
#include "test_markdown_round_trip.moc"
