/*
 * Generates SQLite databases of cards for the benchmarks and keeps them in the temporary directory
 * under names that hold their size. cachedDatabase calls generate only when the file is missing;
 * generate fills the tables and gets each card's text from the ContentMaker it is passed,
 * plainContent or formulaContent. The huge-card variant instead copies the plain database and
 * replaces one content. The generators are seeded from the card count or the content size, so the
 * texts for one size can be made again.
 */
#include "corpus.h"

#include "storage/my_database.h"
#include "storage/random_id.h"
#include "storage/sqlite_connection.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

namespace {
const QStringList words{"note",  "idea",  "graph", "card", "link", "draft", "theory",
                        "proof", "lemma", "plan",  "read", "卡片", "笔记",  "思考"};

QString paragraph(QRandomGenerator &random, const QStringList &titles, int index)
{
    QStringList parts;
    // Between 20 and 79 words, as bounded(60) gives 0 to 59.
    const int length = 20 + random.bounded(60);
    for (int i = 0; i < length; ++i) {
        parts << words[random.bounded(int(words.size()))];
    }
    parts[random.bounded(int(parts.size()))] = QStringLiteral("**bold**");
    // A card refers only to titles below its own index. Card 0 has none, and the index test keeps
    // bounded(0) from being called.
    if (index > 0 && random.bounded(2) == 0) {
        parts << QStringLiteral("[[") + titles[random.bounded(index)] + QStringLiteral("]]");
    }
    if (random.bounded(5) == 0) {
        parts << QStringLiteral("$$x^2 + y^2$$");
    }
    return QStringLiteral("* ") + parts.join(QLatin1Char(' '));
}

QString plainContent(QRandomGenerator &random, const QStringList &titles, int index)
{
    return paragraph(random, titles, index) + QLatin1Char('\n') + paragraph(random, titles, index);
}

// Formulas drawn from a few shapes with random numbers in them, so hardly two
// cards share one.
QString formula(QRandomGenerator &random)
{
    static const QStringList shapes{
        QStringLiteral("x^{%1} + y_{%2}"), QStringLiteral("\\frac{a_{%1}}{b + %2}"),
        QStringLiteral("\\sqrt{x_{%1}^{%2}}"), QStringLiteral("\\sum_{k=1}^{%1} k^{%2}"),
        QStringLiteral("\\int_0^{%1} t^{%2}\\,dt")};
    // The first arg fills %1 and the second %2, each with 0 to 999: the first shape with 12 and 7
    // gives x^{12} + y_{7}.
    return shapes[random.bounded(int(shapes.size()))]
        .arg(random.bounded(1000))
        .arg(random.bounded(1000));
}

// Two cards in three begin with a line holding an inline formula, followed by
// a line that is a display formula; the rest is plain content.
QString formulaContent(QRandomGenerator &random, const QStringList &titles, int index)
{
    if (random.bounded(3) == 0) {
        return plainContent(random, titles, index);
    }
    const QString inlineLine = QStringLiteral("* %1 $$%2$$ %3")
                                   .arg(words[random.bounded(int(words.size()))], formula(random),
                                        words[random.bounded(int(words.size()))]);
    const QString blockLine = QStringLiteral("$$") + formula(random) + QStringLiteral("$$");
    return inlineLine + QLatin1Char('\n') + blockLine + QLatin1Char('\n') +
           paragraph(random, titles, index);
}

// Paragraphs, one a line, until the size is reached.
QString hugeContent(qsizetype size, const QStringList &titles)
{
    QRandomGenerator random{quint32(size)};
    QString content;
    // The loop may overshoot by one paragraph, which stays well under 1000 characters with titles
    // like those generated here, so the string is not reallocated while it grows.
    content.reserve(size + 1000);
    while (content.size() < size) {
        // Passing the title count as the index lets a paragraph refer to any title; with no titles
        // it simply has no references.
        content += paragraph(random, titles, int(titles.size())) + QLatin1Char('\n');
    }
    return content;
}

using ContentMaker = QString (*)(QRandomGenerator &, const QStringList &, int);

void insert(SqliteConnection &connection, const QString &sql, const QStringList &values,
            qint64 time)
{
    SqliteStatement statement = connection.prepare(sql);
    // SQLite numbers parameters from 1. The values take ?1 onwards and the time the number after
    // them: two values for a tag make it ?3, three for a card ?4.
    int index = 1;
    for (const QString &value : values) {
        statement.bind(index++, value);
    }
    statement.bind(index, time);
    statement.run();
}

void generate(const QString &path, int cardCount, ContentMaker content)
{
    SqliteConnection connection(path);
    MyDatabase(path).listTagsByName({}); // creates the schema
    QRandomGenerator random(cardCount);
    QStringList ids;
    QStringList titles;
    // Ids and titles are all made first, since the contents, parents and references below draw on
    // them. Card 15 is titled "Card 15 idea", as 15 % 14 is 1.
    for (int i = 0; i < cardCount; ++i) {
        ids << newRandomId();
        titles << QStringLiteral("Card %1 %2").arg(i).arg(words[i % words.size()]);
    }
    QStringList tagIds;
    // One transaction for all rows; otherwise SQLite would commit after each insert, which is far
    // slower.
    connection.execute(QStringLiteral("BEGIN"));
    for (int t = 0; t < 200; ++t) {
        tagIds << newRandomId();
        insert(connection,
               QStringLiteral("INSERT INTO tag_rows (id, name, created_at, updated_at) "
                              "VALUES (?1, ?2, ?3, ?3)"),
               {tagIds.last(), QStringLiteral("tag%1").arg(t)}, 1600000000 + t);
    }
    for (int i = 0; i < cardCount; ++i) {
        // Each card is a minute newer than the one before, card 2 at 1600000120, so the last card
        // is the newest by updated_at and the one enlargeNewestCard picks.
        const qint64 time = 1600000000 + i * 60;
        insert(connection,
               QStringLiteral("INSERT INTO kelo_card_rows (id, title, content, created_at, "
                              "updated_at, synced_at) VALUES (?1, ?2, ?3, ?4, ?4, ?4)"),
               {ids[i], titles[i], content(random, titles, i)}, time);
        // The three draws can hit the same tag; OR IGNORE then skips the row if the schema has the
        // pair as unique.
        for (int t = 0; t < 3; ++t) {
            insert(connection,
                   QStringLiteral("INSERT OR IGNORE INTO kelo_card_tag_rows (id, kelo_card_id, "
                                  "tag_id, created_at) VALUES (?1, ?2, ?3, ?4)"),
                   {newRandomId(), ids[i], tagIds[random.bounded(int(tagIds.size()))]}, time);
        }
        // Eight in ten of the cards after the first get a parent, on average. It comes from a
        // lower index, so the edges cannot form a cycle.
        if (i > 0 && random.bounded(10) < 8) {
            insert(connection,
                   QStringLiteral("INSERT OR IGNORE INTO edge_rows (id, kelo_card_id, "
                                  "parent_kelo_card_id, created_at) VALUES (?1, ?2, ?3, ?4)"),
                   {newRandomId(), ids[i], ids[random.bounded(i)]}, time);
        }
        for (int r = 0; i > 0 && r < 2; ++r) {
            insert(connection,
                   QStringLiteral("INSERT OR IGNORE INTO reference_rows (id, kelo_card_id, "
                                  "reference_kelo_card_id, created_at) VALUES (?1, ?2, ?3, ?4)"),
                   {newRandomId(), ids[i], ids[random.bounded(i)]}, time);
        }
    }
    connection.execute(QStringLiteral("COMMIT"));
}

// Builds the database once under the name in the temporary directory.
QString cachedDatabase(const QString &name, int cardCount, ContentMaker content)
{
    const QString path = QDir(QDir::tempPath()).filePath(name);
    if (!QFile::exists(path)) {
        // Built under another name and renamed at the end, so an interrupted run leaves only a
        // partial file, which the next run removes. A finished file is returned as it is, so a
        // change to the generator shows only after the old file is deleted.
        const QString partial = path + QStringLiteral(".partial");
        QFile::remove(partial);
        generate(partial, cardCount, content);
        QFile::rename(partial, path);
    }
    return path;
}
// The newest card of the database at the path gets the huge content.
void enlargeNewestCard(const QString &path, qsizetype hugeSize)
{
    SqliteConnection connection(path);
    QStringList titles;
    SqliteStatement statement =
        connection.prepare(QStringLiteral("SELECT title FROM kelo_card_rows LIMIT 100"));
    while (statement.step()) {
        titles << statement.text(0);
    }
    SqliteStatement update = connection.prepare(
        QStringLiteral("UPDATE kelo_card_rows SET content = ?1 WHERE id = (SELECT id FROM "
                       "kelo_card_rows ORDER BY updated_at DESC LIMIT 1)"));
    update.bind(1, hugeContent(hugeSize, titles));
    update.run();
}
} // namespace

namespace Corpus {

QString databaseWithCards(int cardCount)
{
    return cachedDatabase(QStringLiteral("vintrel-bench-%1.db").arg(cardCount), cardCount,
                          plainContent);
}

QString databaseWithHugeCard(int cardCount, qsizetype hugeSize)
{
    const QString path =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("vintrel-bench-%1-huge-%2.db").arg(cardCount).arg(hugeSize));
    if (!QFile::exists(path)) {
        const QString partial = path + QStringLiteral(".partial");
        QFile::remove(partial);
        QFile::copy(databaseWithCards(cardCount), partial);
        enlargeNewestCard(partial, hugeSize);
        QFile::rename(partial, path);
    }
    return path;
}

QString databaseWithFormulaCards(int cardCount)
{
    return cachedDatabase(QStringLiteral("vintrel-bench-formulas-%1.db").arg(cardCount), cardCount,
                          formulaContent);
}

} // namespace Corpus
