/*
 * Checks the queries of MyDatabase against small sets of rows. A test gets a new, empty database
 * from init(), fills it through the helpers or with partial rows, and reads the result back
 * through the query under test. Partial rows leave out fields on purpose, and some tests depend on
 * which ones are missing. The list queries are asked for their current rows with first(), so no
 * test here waits for the event loop.
 */
#include "storage/database_error.h"
#include "storage/my_database.h"
#include "storage/sqlite_statement.h"

#include <QTemporaryDir>
#include <QtTest>

// The text queries, batches and relation loads.
class TestQueries : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MyDatabase> m_db;
    // Gives a new file name per test. The folder lives as long as the whole class, so a fixed name
    // would bring back the rows of the test before.
    int m_counter = 0;

    void addCard(const QString &id, const QString &title, qint64 updatedAt = 1)
    {
        KeloCardRowPartial row;
        row.id = id;
        row.title = title;
        row.content = QString();
        row.updatedAt = QDateTime::fromSecsSinceEpoch(updatedAt);
        m_db->createOrUpdateKeloCardRow(row);
    }

    void addTags(const QStringList &names)
    {
        QList<TagRowPartial> rows;
        for (const QString &name : names) {
            TagRowPartial row;
            row.name = name;
            rows << row;
        }
        m_db->batchCreateOrUpdateTagRow(rows);
    }

    // A link runs from child to parent. The id is left out, so the database has to give one, which
    // orReplaceRenewsTheEdge makes use of.
    static EdgeRowPartial edge(const QString &child, const QString &parent)
    {
        EdgeRowPartial row;
        row.keloCardId = child;
        row.parentKeloCardId = parent;
        return row;
    }

    static QStringList tagNames(const QList<ListTagsByFuzzyNameResult> &rows)
    {
        QStringList names;
        for (const auto &row : rows) {
            names << row.name;
        }
        // Sorted because the tests are about which tags match and not about their order.
        std::sort(names.begin(), names.end());
        return names;
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<MyDatabase>(m_dir.filePath(QString::number(++m_counter)));
    }
    // Closes the file before the next init() opens another one.
    void cleanup() { m_db.reset(); }

    void fuzzyTagNames_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QStringList>("expected");
        // The patterns are those of SQL LIKE, where % stands for any run of characters. "%ab%"
        // fits "abc" and "xaby", and the exclusion leaves "xaby".
        QTest::newRow("exclusion") << "%ab%" << QStringList{"abc"} << QStringList{"xaby"};
        // The underscore stands for exactly one character: "abc" has one between a and c, while
        // "xaby" has no c at all.
        QTest::newRow("underscore is a wildcard") << "%a_c%" << QStringList{} << QStringList{"abc"};
        QTest::newRow("empty exclusion") << "%a%" << QStringList{} << QStringList{"abc", "xaby"};
        QTest::newRow("ascii case-insensitive")
            << "%AB%" << QStringList{} << QStringList{"abc", "xaby"};
    }

    void fuzzyTagNames()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, excluded);
        QFETCH(QStringList, expected);
        addTags({QStringLiteral("abc"), QStringLiteral("xaby"), QStringLiteral("zzz")});
        QCOMPARE(tagNames(m_db->listTagsByFuzzyName(pattern, excluded)), expected);
    }

    void fuzzyCardsHonourTheLimitAndExclusions()
    {
        for (int i = 0; i < 25; ++i) {
            // The number is also the update time, so c24 is the newest card.
            addCard(QStringLiteral("c%1").arg(i), QStringLiteral("card %1").arg(i), i);
        }
        const auto all = m_db->listKeloCardsByFuzzyName(QStringLiteral("%card%"), {});
        // 25 cards match, but the query stops at 20 and gives the newest first.
        QCOMPARE(all.size(), 20);
        QCOMPARE(all.first().id, QStringLiteral("c24"));
        const auto some = m_db->listKeloCardsByFuzzyName(
            QStringLiteral("%card%"), {QStringLiteral("c24"), QStringLiteral("c23")});
        // The excluded cards were the two newest, so the next one leads the list.
        QCOMPARE(some.first().id, QStringLiteral("c22"));
    }

    void emptyInListMatchesNothing()
    {
        // The table must not be empty, or the test would pass even if an empty list matched
        // everything.
        addTags({QStringLiteral("a")});
        QVERIFY(m_db->listTagsByName({}).isEmpty());
        QVERIFY(m_db->listKeloCardsByTitles({}).isEmpty());
    }

    void longInListsBeyondTheVariableLimit()
    {
        addCard(QStringLiteral("target"), QStringLiteral("wanted"));
        QStringList titles;
        // SQLite accepts 32766 variables in a statement by default, so 40000 titles do not fit
        // into one. The only match stands at the very end, where a list cut short would lose it.
        for (int i = 0; i < 40000; ++i) {
            titles << QStringLiteral("missing %1").arg(i);
        }
        titles << QStringLiteral("wanted");
        const auto found = m_db->listKeloCardsByTitles(titles);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id, QStringLiteral("target"));
        // An exclusion list cannot simply be split like a match list: a part that does not name
        // "target" would let the card through. The id is last again, so it has to count for the
        // whole query.
        QStringList ids = titles;
        ids << QStringLiteral("target");
        QVERIFY(m_db->listKeloCardsByFuzzyName(QStringLiteral("%want%"), ids).isEmpty());
    }

    void duplicatedTitleExcludesTheCardItself()
    {
        addCard(QStringLiteral("a"), QStringLiteral("Plan"));
        // The second argument is the card being edited, whose own title is no duplicate. For card
        // "b" the same title is taken, and "plan" is free since case counts here, unlike in the
        // fuzzy search.
        QVERIFY(!m_db->hasDuplicatedTitle(QStringLiteral("Plan"), QStringLiteral("a")));
        QVERIFY(m_db->hasDuplicatedTitle(QStringLiteral("Plan"), QStringLiteral("b")));
        QVERIFY(!m_db->hasDuplicatedTitle(QStringLiteral("plan"), QStringLiteral("b")));
    }

    void orIgnoreKeepsTheExistingTag()
    {
        TagRowPartial first;
        first.name = QStringLiteral("work");
        first.createdAt = QDateTime::fromSecsSinceEpoch(10);
        m_db->batchCreateOrUpdateTagRow({first});
        // Neither the id nor the second creation time is set by the test, so the stored row is
        // read to have something to compare with.
        const TagRow before = m_db->listTagRows().first().first();
        TagRowPartial again;
        again.name = QStringLiteral("work");
        m_db->batchCreateOrUpdateTagRow({again});
        const QList<TagRow> after = m_db->listTagRows().first();
        QCOMPARE(after.size(), 1);
        // The same id and time show that the second insert was dropped. A replaced row would have
        // the new tag's values.
        QCOMPARE(after.first().id, before.id);
        QCOMPARE(after.first().createdAt, before.createdAt);
    }

    void orReplaceRenewsTheEdge()
    {
        addCard(QStringLiteral("child"), QStringLiteral("Child"));
        addCard(QStringLiteral("parent"), QStringLiteral("Parent"));
        EdgeRowPartial first = edge(QStringLiteral("child"), QStringLiteral("parent"));
        first.id = QStringLiteral("old-id");
        m_db->batchCreateOrUpdateEdgeRow({first});
        // The same pair without an id. Unlike a tag, an existing edge gives way to the new row, so
        // one row remains and "old-id" is gone.
        m_db->batchCreateOrUpdateEdgeRow({edge(QStringLiteral("child"), QStringLiteral("parent"))});
        int rows = 0;
        QString id;
        // The callback runs once per row, so the counter is the number of rows and the id is that
        // of the last one.
        m_db->query(QStringLiteral("SELECT id FROM edge_rows"), {}, [&](const SqliteStatement &s) {
            ++rows;
            id = s.text(0);
        });
        QCOMPARE(rows, 1);
        QVERIFY(id != QStringLiteral("old-id"));
    }

    void joinsSkipLinksToMissingCards()
    {
        addCard(QStringLiteral("child"), QStringLiteral("Child"));
        addCard(QStringLiteral("parent"), QStringLiteral("Parent"));
        m_db->batchCreateOrUpdateEdgeRow({edge(QStringLiteral("child"), QStringLiteral("parent"))});
        auto edges = m_db->listEdgeRowsWithCardByCardIds({QStringLiteral("child")}).first();
        QCOMPARE(edges.size(), 1);
        QCOMPARE(edges.first().parentTitle, QStringLiteral("Parent"));
        // The parent's id finds the link only with the reverse flag. Without it, ids are compared
        // with the child side alone, hence 1 and 0.
        QCOMPARE(
            m_db->listEdgeRowsWithCardByCardIds({QStringLiteral("parent")}, true).first().size(),
            1);
        QCOMPARE(
            m_db->listEdgeRowsWithCardByCardIds({QStringLiteral("parent")}, false).first().size(),
            0);
        // The join needs the cards of both ends, so a link whose parent is gone must not come back
        // with an empty title.
        m_db->deleteKeloCardRowById(QStringLiteral("parent"));
        QVERIFY(m_db->listEdgeRowsWithCardByCardIds({QStringLiteral("child")}).first().isEmpty());
    }

    // A long id list goes to the database in several statements; the links
    // still come once each, in the order they were written, as from one.
    void joinsOverLongListsKeepEachLinkOnceInWrittenOrder_data()
    {
        QTest::addColumn<bool>("references");
        QTest::addColumn<bool>("withReverse");
        QTest::newRow("edges, both sides") << false << true;
        QTest::newRow("edges, one side") << false << false;
        QTest::newRow("references, both sides") << true << true;
        QTest::newRow("references, one side") << true << false;
    }

    void joinsOverLongListsKeepEachLinkOnceInWrittenOrder()
    {
        QFETCH(bool, references);
        QFETCH(bool, withReverse);
        for (const char *id : {"a", "b", "target"}) {
            // The title is the id in capitals, so "target" shows up as "TARGET" in the links
            // compared below.
            addCard(QString::fromLatin1(id), QString::fromLatin1(id).toUpper());
        }
        // "b" first in the list, "a" and the target after enough other ids
        // to fall into a later statement.
        QStringList ids{QStringLiteral("b")};
        for (int i = 0; i < 1000; ++i) {
            ids << QStringLiteral("missing %1").arg(i);
        }
        // With both sides asked for, "b" finds its link in an early statement and "target" finds
        // the same link in a later one, so the parts have to be merged without repeats.
        ids << QStringLiteral("a") << QStringLiteral("target");
        QStringList links;
        if (references) {
            for (const char *from : {"a", "b"}) {
                ReferenceRowPartial row;
                row.keloCardId = QString::fromLatin1(from);
                row.referenceKeloCardId = QStringLiteral("target");
                m_db->batchCreateOrUpdateReferenceRow({row});
            }
            for (const auto &row :
                 m_db->listReferenceRowsWithCardByCardIds(ids, withReverse).first()) {
                // The names are easily mixed up: referencedTitle belongs to keloCardId, the card
                // that holds the reference, and referenceTitle to the card it points to.
                links << row.referencedTitle + QStringLiteral(" > ") + row.referenceTitle;
            }
        } else {
            for (const char *child : {"a", "b"}) {
                m_db->batchCreateOrUpdateEdgeRow(
                    {edge(QString::fromLatin1(child), QStringLiteral("target"))});
            }
            for (const auto &row : m_db->listEdgeRowsWithCardByCardIds(ids, withReverse).first()) {
                links << row.childTitle + QStringLiteral(" > ") + row.parentTitle;
            }
        }
        // A comes first because its link was written first, although "b" heads the id list and its
        // statement runs earlier.
        QCOMPARE(links, (QStringList{QStringLiteral("A > TARGET"), QStringLiteral("B > TARGET")}));
    }

    void referenceJoinNamesBothSides()
    {
        addCard(QStringLiteral("a"), QStringLiteral("A"));
        addCard(QStringLiteral("b"), QStringLiteral("B"));
        ReferenceRowPartial row;
        row.keloCardId = QStringLiteral("a");
        row.referenceKeloCardId = QStringLiteral("b");
        m_db->batchCreateOrUpdateReferenceRow({row});
        // Asks with the id of the card pointed to, which needs the reverse flag to find the row.
        const auto rows =
            m_db->listReferenceRowsWithCardByCardIds({QStringLiteral("b")}, true).first();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().referencedTitle, QStringLiteral("A"));
        QCOMPARE(rows.first().referenceTitle, QStringLiteral("B"));
    }

    void renamePropagatesOnlyAlongReferenceRows()
    {
        KeloCardRowPartial linked;
        linked.id = QStringLiteral("linked");
        linked.title = QStringLiteral("L");
        linked.content = QStringLiteral("see [[A]] and [[A]]");
        m_db->createOrUpdateKeloCardRow(linked);
        // A copy with the same title and text, so the missing reference row is all that sets this
        // card apart.
        KeloCardRowPartial unlinked = linked;
        unlinked.id = QStringLiteral("unlinked");
        m_db->createOrUpdateKeloCardRow(unlinked);
        ReferenceRowPartial reference;
        reference.keloCardId = QStringLiteral("linked");
        reference.referenceKeloCardId = QStringLiteral("a");
        m_db->batchCreateOrUpdateReferenceRow({reference});
        // Takes the old text, the new text and the id of the renamed card. Only cards with a
        // reference row to that id are rewritten, and both places in the text change.
        m_db->updateReferencedKeloCardsByChangedTitle(QStringLiteral("[[A]]"),
                                                      QStringLiteral("[[B]]"), QStringLiteral("a"));
        QCOMPARE(m_db->retrieveKeloCardRowById(QStringLiteral("linked"))->content,
                 QStringLiteral("see [[B]] and [[B]]"));
        // The same text is left alone here, since the search goes by reference rows and not by
        // content.
        QCOMPARE(m_db->retrieveKeloCardRowById(QStringLiteral("unlinked"))->content,
                 QStringLiteral("see [[A]] and [[A]]"));
    }

    void singleRowReads()
    {
        addCard(QStringLiteral("a"), QStringLiteral("Same"));
        addCard(QStringLiteral("b"), QStringLiteral("Same"));
        // A missing card by id is an ordinary answer, an empty optional, while a missing project
        // further down throws NotFoundError.
        QVERIFY(!m_db->retrieveKeloCardRowById(QStringLiteral("none")).has_value());
        // Two cards may share a title, so a read by title cannot choose one and throws instead of
        // taking the first.
        QVERIFY_THROWS_EXCEPTION(TooManyRowsError,
                                 m_db->retrieveKeloCardRowByTitle(QStringLiteral("Same")));
        QVERIFY_THROWS_EXCEPTION(NotFoundError, m_db->retrieveProjectsById(QStringLiteral("none")));
    }

    void tagRenameToATakenNameChangesNothing()
    {
        addTags({QStringLiteral("a"), QStringLiteral("b")});
        // The name "b" is taken. The call neither throws nor merges the tags, so a caller that
        // must know has to look for the name first.
        m_db->updateTagRowName(QStringLiteral("a"), QStringLiteral("b"),
                               QDateTime::currentDateTime());
        QCOMPARE(m_db->listTagsByName({QStringLiteral("a")}).size(), 1);
        m_db->updateTagRowName(QStringLiteral("a"), QStringLiteral("c"),
                               QDateTime::currentDateTime());
        QCOMPARE(m_db->listTagsByName({QStringLiteral("c")}).size(), 1);
    }

    void nestedTransactionsJoinAndRollBackTogether()
    {
        try {
            m_db->transaction([&] {
                addCard(QStringLiteral("a"), QStringLiteral("A"));
                // The inner transaction has already ended well when the outer one throws. Had it
                // committed by itself, card "b" would survive the rollback.
                m_db->transaction([&] { addCard(QStringLiteral("b"), QStringLiteral("B")); });
                throw std::runtime_error("abort");
            });
        } catch (const std::runtime_error &) {
        }
        QVERIFY(m_db->listKeloCards().first().isEmpty());
        // The same nesting without the exception keeps both cards, which also shows that the
        // rollback left the connection ready for a new transaction.
        m_db->transaction([&] {
            addCard(QStringLiteral("a"), QStringLiteral("A"));
            m_db->transaction([&] { addCard(QStringLiteral("b"), QStringLiteral("B")); });
        });
        QCOMPARE(m_db->listKeloCards().first().size(), 2);
    }

    void batchValidatesEveryRowBeforeWriting()
    {
        TagRowPartial good;
        good.name = QStringLiteral("good");
        TagRowPartial bad;
        bad.name = QString(600, QLatin1Char('x'));
        // The valid tag comes first on purpose: if rows were checked and written one by one,
        // "good" would already be stored when the name of 600 characters is refused.
        QVERIFY_THROWS_EXCEPTION(ValidationError, m_db->batchCreateOrUpdateTagRow({good, bad}));
        QVERIFY(m_db->listTagRows().first().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQueries)
#include "test_queries.moc"
