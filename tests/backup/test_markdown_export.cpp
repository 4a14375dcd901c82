/*
 * Checks the Markdown export from the inside out: the entry name and text made from one card, the
 * archive made from a list of cards, and the writer that refuses unsuitable names. Archives are
 * built in memory and read back with libzip, so the checks rest on an independent reader and not
 * on the exporter's own code. Titles are free text, so much of the table data is about turning
 * them into distinct file names that cannot leave the folder they are extracted to.
 */
#include "backup/card_to_markdown.h"
#include "backup/markdown_exporter.h"
#include "backup/zip_writer.h"
#include "support/test_cards.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>
#include <zip.h>

namespace {

// One file read back from an archive: modified is in seconds since the epoch, method is libzip's
// compression code.
struct ArchiveEntry {
    QString name;
    QByteArray content;
    qint64 modified = 0;
    int method = 0;
};

// Throws, so readArchive can rely on a valid archive and file after its checks.
[[noreturn]] void failReading(const QString &what)
{
    throw std::runtime_error(("Unreadable archive: " + what).toStdString());
}

// Reads the archive back with libzip, taking names strictly as the ZIP format says: a name
// not flagged as UTF-8 would come back decoded as CP437.
QList<ArchiveEntry> readArchive(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It is not copied either, so bytes must outlive
    // the archive, which it does as the caller's argument.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    // ZIP_CHECKCONS adds consistency checks, so an archive with contradicting headers fails to
    // open.
    zip_t *archive =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        // Copied first, because the text belongs to the error object released on the next line.
        // The source is released here too: only a successful open hands it over to the archive.
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        zip_source_free(source);
        failReading(reason);
    }
    QList<ArchiveEntry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_file_t *file = zip_stat_index(archive, i, ZIP_FL_ENC_STRICT, &stat) == 0
                               ? zip_fopen_index(archive, i, 0)
                               : nullptr;
        if (!file) {
            failReading(QString::fromUtf8(zip_strerror(archive)));
        }
        // The content is sized to the uncompressed length up front, so zip_fread can write
        // straight into it.
        ArchiveEntry entry{QString::fromUtf8(stat.name), QByteArray(stat.size, '\0'),
                           static_cast<qint64>(stat.mtime), stat.comp_method};
        const zip_int64_t read = zip_fread(file, entry.content.data(), stat.size);
        zip_fclose(file);
        // Catches a short read as well as the -1 that signals an error.
        if (read != static_cast<zip_int64_t>(stat.size)) {
            failReading(entry.name);
        }
        entries.append(entry);
    }
    // Closes without writing anything and releases the source along with the archive.
    zip_discard(archive);
    return entries;
}

QStringList namesOf(const QList<ArchiveEntry> &entries)
{
    QStringList names;
    for (const ArchiveEntry &entry : entries) {
        names.append(entry.name);
    }
    return names;
}

// Even seconds: the ZIP format stores times in two-second steps.
QDateTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    // ZIP times carry no time zone and are read back as local time, so the dates are built as
    // local time too.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace

class TestMarkdownExport : public QObject {
    Q_OBJECT

private slots:
    void entryName_data();
    void entryName();
    void content_data();
    void content();
    void referenceCards_data();
    void referenceCards();

    void archiveHoldsEveryCard();
    void collidingNamesGetSuffixes_data();
    void collidingNamesGetSuffixes();
    void namesStayInsideTheExtractionFolder();
    void noCardsGiveNoBytes();
    void zipWriterRefusesPathNames_data();
    void zipWriterRefusesPathNames();
};

void TestMarkdownExport::entryName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");

    // The longest title that is kept whole; from 241 characters on, the first 240 are followed by
    // three dots.
    const QString x240(240, 'x');
    QTest::newRow("slash") << "a/b"
                           << "a:b.md";
    QTest::newRow("backslash") << "a\\b"
                               << "a:b.md";
    // Four dots in a row: three mark the cut and the fourth belongs to ".md".
    QTest::newRow("300 characters") << QString(300, 'x') << x240 + "....md";
    QTest::newRow("exactly 240") << x240 << x240 + ".md";
    QTest::newRow("241 characters") << QString(241, 'x') << x240 + "....md";
    // 242 characters with the slash at position 241, so the cut removes it and no colon appears.
    QTest::newRow("cut before replacing") << x240 + "/y" << x240 + "....md";
    // The slash is inside the kept part: 1 colon and 239 letters make up the 240.
    QTest::newRow("separators inside the kept part")
        << "/" + QString(299, 'x') << ":" + QString(239, 'x') + "....md";
    QTest::newRow("non-ASCII") << "中文/标题"
                               << "中文:标题.md";
    // With the extension added the name is "...md", which no longer means the parent folder.
    QTest::newRow("dots") << ".."
                          << "...md";
    QTest::newRow("empty") << ""
                           << ".md";
}

void TestMarkdownExport::entryName()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);

    QCOMPARE(CardToMarkdown::title(KeloCard("id", title)), expected);
}

void TestMarkdownExport::content_data()
{
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("parents");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no tags, parents or children")
        << QStringList{} << QStringList{} << QStringList{} << "body"
        << "# T\n* id: id1\n\nbody";
    // The empty line after the header stays, so the text ends with two line breaks.
    QTest::newRow("empty content keeps the empty line")
        << QStringList{} << QStringList{} << QStringList{} << ""
        << "# T\n* id: id1\n\n";
    QTest::newRow("tags") << QStringList{"a", "b"} << QStringList{} << QStringList{} << "body"
                          << "# T\n* id: id1\n* tags: [[a]], [[b]]\n\nbody";
    QTest::newRow("parents") << QStringList{} << QStringList{"P"} << QStringList{} << "body"
                             << "# T\n* id: id1\n* parents: [[P]]\n\nbody";
    QTest::newRow("children") << QStringList{} << QStringList{} << QStringList{"C", "D"} << "body"
                              << "# T\n* id: id1\n* children: [[C]], [[D]]\n\nbody";
    // Fixes the order of the header lines as tags, parents, children, and shows that the body is
    // copied as it is.
    QTest::newRow("all, markup unconverted")
        << QStringList{"t"} << QStringList{"P1", "P2"} << QStringList{"C"}
        << "* item\n**bold** [[Ref]] $$x$$"
        << "# T\n* id: id1\n* tags: [[t]]\n* parents: [[P1]], [[P2]]\n* children: [[C]]\n\n"
           "* item\n**bold** [[Ref]] $$x$$";
}

void TestMarkdownExport::content()
{
    QFETCH(QStringList, tags);
    QFETCH(QStringList, parents);
    QFETCH(QStringList, children);
    QFETCH(QString, body);
    QFETCH(QString, expected);

    KeloCard card("id1", "T", body);
    card.setTags(tags);
    // The cards in "from" are written as parents, those in "to" as children.
    card.setFrom(shallowCards(parents));
    card.setTo(shallowCards(children));
    // References and back-references are never written.
    card.setReferences(shallowCards({"Ref"}));
    card.setReferenced(shallowCards({"Back"}));
    QCOMPARE(CardToMarkdown::content(card), expected);
}

void TestMarkdownExport::referenceCards_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("one") << QStringList{"a"} << "[[a]]";
    QTest::newRow("several") << QStringList{"a", "b c"} << "[[a]], [[b c]]";
}

void TestMarkdownExport::referenceCards()
{
    QFETCH(QStringList, names);
    QFETCH(QString, expected);

    QCOMPARE(CardToMarkdown::referenceCards(names), expected);
}

void TestMarkdownExport::archiveHoldsEveryCard()
{
    // 2000 characters of repeated text, which compress well, so the deflate check at the end has
    // something to work on.
    KeloCard updated("u", "Updated", QString("long line\n").repeated(200));
    updated.setCreatedAt(localTime(2020, 1, 2, 3, 4, 6));
    // Both times are set and differ, so the check below shows that the update time wins. The next
    // card has only a creation time, which is then used instead.
    updated.setUpdatedAt(localTime(2023, 3, 5, 14, 7, 8));
    KeloCard created("c", "中文 card", "内容");
    created.setCreatedAt(localTime(2022, 6, 7, 8, 9, 10));
    KeloCard undated("n", "Undated", "");
    undated.setTags({"tag"});
    const QList<KeloCard> cards{updated, created, undated};

    const QList<ArchiveEntry> entries = readArchive(MarkdownExporter::generateMarkdownZip(cards));

    // Entries keep the order of the cards, which the comparison by index below depends on.
    QCOMPARE(namesOf(entries), (QStringList{"Updated.md", "中文 card.md", "Undated.md"}));
    for (qsizetype i = 0; i < cards.size(); ++i) {
        QCOMPARE(entries[i].content, CardToMarkdown::content(cards[i]).toUtf8());
    }
    QCOMPARE(entries[0].modified, updated.updatedAt()->toSecsSinceEpoch());
    QCOMPARE(entries[1].modified, created.createdAt()->toSecsSinceEpoch());
    QCOMPARE(entries[0].method, ZIP_CM_DEFLATE);
}

void TestMarkdownExport::collidingNamesGetSuffixes_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("slash and colon")
        << QStringList{"x/y", "x:y"} << QStringList{"x:y.md", "x:y (2).md"};
    QTest::newRow("three ways") << QStringList{"x/y", "x:y", "x\\y"}
                                << QStringList{"x:y.md", "x:y (2).md", "x:y (3).md"};
    // "x:y" finds its plain name taken by "x/y" and "(2)" taken by the first card, so the number
    // goes on to 3.
    QTest::newRow("suffix already a title") << QStringList{"x:y (2)", "x/y", "x:y"}
                                            << QStringList{"x:y (2).md", "x:y.md", "x:y (3).md"};
    // The third title meets a name that was made up for the second card and gets a suffix of its
    // own, hence "(2) (2)".
    QTest::newRow("suffixed name taken later")
        << QStringList{"x/y", "x:y", "x:y (2)"}
        << QStringList{"x:y.md", "x:y (2).md", "x:y (2) (2).md"};
    // Names that differ only in case count as equal, since some file systems treat them so; each
    // keeps its own spelling.
    QTest::newRow("case only") << QStringList{"Note", "note", "NOTE"}
                               << QStringList{"Note.md", "note (2).md", "NOTE (3).md"};
    // The accented letter as one code point and as a letter with a combining accent. They count as
    // equal, but each is written in the form it came in.
    QTest::newRow("composed and decomposed") << QStringList{"caf\u00e9", "cafe\u0301"}
                                             << QStringList{"caf\u00e9.md", "cafe\u0301 (2).md"};
    const QString a240(240, 'a');
    // Both titles differ only after character 240 and are the same once cut. The suffix goes
    // between the dots and the extension.
    QTest::newRow("same after cutting") << QStringList{QString(300, 'a'), a240 + "b"}
                                        << QStringList{a240 + "....md", a240 + "... (2).md"};
    QTest::newRow("distinct") << QStringList{"a", "b"} << QStringList{"a.md", "b.md"};
}

void TestMarkdownExport::collidingNamesGetSuffixes()
{
    QFETCH(QStringList, titles);
    QFETCH(QStringList, expected);

    const QByteArray bytes = MarkdownExporter::generateMarkdownZip(cardsTitled(titles));
    QCOMPARE(namesOf(readArchive(bytes)), expected);
}

void TestMarkdownExport::namesStayInsideTheExtractionFolder()
{
    // Titles that would climb out, be absolute or contain a NUL if used as paths.
    // "../../etc/passwd", for one, turns into "..:..:etc:passwd.md".
    const QStringList titles{"..",
                             "../../etc/passwd",
                             "..\\..\\windows",
                             "/absolute",
                             QString("a") + QChar(0) + "/../b",
                             ".",
                             "",
                             "~"};
    const QList<ArchiveEntry> entries =
        readArchive(MarkdownExporter::generateMarkdownZip(cardsTitled(titles)));
    // No card may be dropped because of its title.
    QCOMPARE(entries.size(), titles.size());

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The closing slash matters for the prefix test: without it, a sibling folder whose name
    // merely starts the same would pass.
    const QString inside = QDir(folder.path()).canonicalPath() + '/';
    for (const ArchiveEntry &entry : entries) {
        QVERIFY2(!entry.name.contains('/') && !entry.name.contains('\\') &&
                     !entry.name.contains(QChar(0)),
                 qPrintable(entry.name));
        // Resolves dots by text alone, so nothing has to be extracted. The file name must come out
        // unchanged, which shows that the entry is a single path component.
        const QString target = QDir::cleanPath(inside + entry.name);
        QVERIFY2(target.startsWith(inside) && QFileInfo(target).fileName() == entry.name,
                 qPrintable(entry.name));
    }
}

void TestMarkdownExport::noCardsGiveNoBytes()
{
    // No cards give an empty array and not an archive without entries.
    QVERIFY(MarkdownExporter::generateMarkdownZip({}).isEmpty());
}

// The exporter rewrites such titles, while the writer rejects them, so a caller that skips the
// rewriting still cannot store a path.
void TestMarkdownExport::zipWriterRefusesPathNames_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << "";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("folder") << "a/b.md";
    QTest::newRow("backslash") << "a\\b.md";
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b";
}

void TestMarkdownExport::zipWriterRefusesPathNames()
{
    QFETCH(QString, name);

    ZipWriter zip;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, zip.addFile(name, "x"));
    // A refused name leaves the writer usable and adds no entry of its own.
    zip.addFile("fine.md", "x");
    QCOMPARE(namesOf(readArchive(zip.finish())), QStringList{"fine.md"});
}

QTEST_GUILESS_MAIN(TestMarkdownExport)
#include "test_markdown_export.moc"
