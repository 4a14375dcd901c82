/*
 * Moves cards into the trash, back out of it and clears it, over a CardFixture database that each
 * test makes for itself. Cards enter through save(), leave through CardDeletion or the card
 * repository, and return through CardLifecycle. The results are read both from the repositories'
 * lists and from the trash table itself, and the clearing tests also look at the database file and
 * at what happens while a statement is still reading.
 */
#include "card_fixture.h"
#include "cards/card_lifecycle.h"
#include "projects/card_deletion.h"
#include "projects/project_repository.h"
#include "storage/sqlite_connection.h"
#include "storage/sqlite_statement.h"

#include <QtTest>

// Deleting into the trash, restoring and emptying it.
class TestTrash : public QObject {
    Q_OBJECT

private:
    // The project repository works on a pointer that the fixture's db owns, so it is made for this
    // one call and does not outlive the fixture.
    static void deleteCard(CardFixture &f, const KeloCard &card)
    {
        ProjectRepository projects(f.db.get());
        CardDeletion::deleteKeloCard(card, f.cards, f.trash, projects);
    }

    // Counts in the table itself rather than through f.trash, so the number does not depend on how
    // the repository builds its list. The query gives exactly one row, hence the callback sets
    // rows once.
    static int trashRows(CardFixture &f)
    {
        int rows = 0;
        f.db->query(QStringLiteral("SELECT count(*) FROM kelo_card_trash_rows"), {},
                    [&](const SqliteStatement &s) { rows = int(s.integer(0)); });
        return rows;
    }

private Q_SLOTS:
    void trashKeepsTheTags_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no tags") << QStringList{} << "";
        QTest::newRow("two tags") << QStringList{"a", "b"} << R"(["a","b"])";
    }

    void trashKeepsTheTags()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, stored);
        CardFixture f;
        const KeloCard card = f.save(QStringLiteral("Gone"), QStringLiteral("body"), tags);
        deleteCard(f, card);
        // The stored row holds the tags as one string, a JSON array for two tags; the repository's
        // card below has to give them back as a list.
        QCOMPARE(f.db->listDeletedKeloCards().first().first().tags, stored);
        const QList<KeloCard> trashed = f.trash.watchListDeletedKeloCard().first();
        QCOMPARE(trashed.size(), 1);
        QCOMPARE(trashed.first().tags(), tags);
        QCOMPARE(trashed.first().content(), QStringLiteral("body"));
        QVERIFY(f.cards.watchListAllKeloCards().first().isEmpty());
    }

    // The card as stored when the deletion runs decides: a reference or an
    // edit written since the caller last read it counts.
    void deletionChecksTheStoredCard_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("stays");
        // The outcome travels as an int, which the test macros can fetch, compare and print
        // without knowing the enum.
        QTest::newRow("edited") << "edit" << int(CardDeletion::Outcome::deleted) << false;
        QTest::newRow("referenced") << "refer" << int(CardDeletion::Outcome::referenced) << true;
        QTest::newRow("deleted") << "delete" << int(CardDeletion::Outcome::missing) << false;
    }

    void deletionChecksTheStoredCard()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, outcome);
        QFETCH(bool, stays);
        CardFixture f;
        ProjectRepository projects(f.db.get());
        const KeloCard card = f.save(QStringLiteral("Card"), QStringLiteral("old"));
        if (meanwhile == "edit") {
            // The edit goes to a copy with the same id, so card keeps the old text, like a caller
            // that has not read again.
            KeloCard edited = card;
            edited.setContent(QStringLiteral("new"));
            f.cards.createOrUpdateKeloCard(edited);
        } else if (meanwhile == "refer") {
            // save() takes the references as an argument of their own, so the card is passed
            // beside the link in the text.
            f.save(QStringLiteral("Other"), QStringLiteral("[[Card]]"), {}, {}, {card});
        } else {
            f.cards.deleteKeloCardById(card.id());
        }
        // Counted after the other writer's step, so only a row added by the deletion under test
        // makes a difference.
        const int trashedBefore = trashRows(f);

        QCOMPARE(
            int(CardDeletion::deleteUnreferencedKeloCard(card.id(), f.cards, f.trash, projects)),
            outcome);
        QCOMPARE(f.cards.retrieveKeloCardById(card.id()).has_value(), stays);
        const bool deleted = outcome == int(CardDeletion::Outcome::deleted);
        QCOMPARE(trashRows(f), trashedBefore + (deleted ? 1 : 0));
        if (deleted) {
            // The new text in the trash shows that the stored card was moved there, not the
            // caller's older reading.
            QCOMPARE(f.trash.watchListDeletedKeloCard().first().first().content(),
                     QStringLiteral("new"));
        }
    }

    // The card sits between a parent and a child. Restoring brings back its id, tags, creation
    // time and the link to the child, but not the one to the parent. It also takes the row out of
    // the trash, so a second deletion gives one row and not two.
    void roundTripLeavesOneTrashRow()
    {
        CardFixture f;
        const KeloCard parent = f.save(QStringLiteral("Parent"));
        const KeloCard card = f.save(QStringLiteral("Card"), {}, {QStringLiteral("t")}, {parent});
        f.save(QStringLiteral("Child"), {}, {}, {card});
        deleteCard(f, card);
        KeloCard fromTrash = f.trash.watchListDeletedKeloCard().first().first();
        CardLifecycle::restoreKeloCard(fromTrash, f.cards, f.trash);
        QCOMPARE(trashRows(f), 0);
        const KeloCard restored = f.byTitle(QStringLiteral("Card"));
        QCOMPARE(restored.id(), card.id());
        QCOMPARE(restored.tags(), QStringList{QStringLiteral("t")});
        QVERIFY(restored.from().isEmpty());
        QCOMPARE(CardFixture::titles(restored.to()), QStringList{QStringLiteral("Child")});
        QCOMPARE(restored.createdAt(), card.createdAt());
        deleteCard(f, restored);
        QCOMPARE(trashRows(f), 1);
    }

    void referencedCardCannotBeDeleted()
    {
        CardFixture f;
        const KeloCard target = f.save(QStringLiteral("Target"));
        f.save(QStringLiteral("Referrer"), QStringLiteral("[[Target]]"), {}, {}, {target});
        // Both cards are read again by title, because target was returned before the referrer
        // existed. Only the card pointed at is held back; the one holding the reference may go.
        QVERIFY(!CardLifecycle::canDelete(f.byTitle(QStringLiteral("Target"))));
        QVERIFY(CardLifecycle::canDelete(f.byTitle(QStringLiteral("Referrer"))));
    }

    void clearEmptiesAndCompacts()
    {
        CardFixture f;
        // 300 cards of 4000 characters make about 1.2 million characters, nearly all of the file.
        // SQLite by default keeps freed pages in the file, so falling below a quarter needs a
        // compaction and not just deleted rows.
        const QString big(4000, QLatin1Char('x'));
        // One transaction spares a commit for each of the 300 inserts.
        f.db->transaction([&] {
            for (int i = 0; i < 300; ++i) {
                KeloCard card(QStringLiteral("id%1").arg(i), QStringLiteral("t%1").arg(i), big);
                f.trash.createDeletedKeloCard(card);
            }
        });
        const qint64 before = QFileInfo(f.db->path()).size();
        QVERIFY(f.trash.clear());
        QCOMPARE(trashRows(f), 0);
        QVERIFY(QFileInfo(f.db->path()).size() < before / 4);
    }

    // The compaction comes after the trash is emptied; when it cannot run
    // (here a statement still reading; a nearly full disk alike) the trash is
    // empty all the same and the answer says the file was not compacted.
    void clearWithoutCompactionStillEmpties()
    {
        CardFixture f;
        f.trash.createDeletedKeloCard(KeloCard(QStringLiteral("id"), QStringLiteral("t"), {}));
        // Gives the statement below a row to stop at; on an empty table step() would have nothing
        // to return.
        f.save(QStringLiteral("kept"));
        {
            // Stopping at a row leaves the statement active, and SQLite refuses to VACUUM while
            // one is. The inner scope ends it before the rows are counted.
            SqliteStatement reading =
                f.db->connection().prepare(QStringLiteral("SELECT id FROM kelo_card_rows"));
            QVERIFY(reading.step());

            QVERIFY(!f.trash.clear());
        }
        QCOMPARE(trashRows(f), 0);
    }

    // The editor's cached copy of an existing card holds its whole text; it
    // goes with the card, and stays when another card is deleted.
    void deletingTheCardDropsItsCachedCopy_data()
    {
        QTest::addColumn<bool>("copyOfDeletedCard");
        QTest::newRow("copy of the deleted card") << true;
        QTest::newRow("copy of another card") << false;
    }

    void deletingTheCardDropsItsCachedCopy()
    {
        QFETCH(bool, copyOfDeletedCard);
        CardFixture f;
        const KeloCard gone = f.save(QStringLiteral("Gone"), QStringLiteral("body"));
        // Both cards have the same text, so the content cannot tell whose copy is cached.
        const KeloCard kept = f.save(QStringLiteral("Kept"), QStringLiteral("body"));
        KeloCard copy = (copyOfDeletedCard ? gone : kept).clone();
        copy.setContent(QStringLiteral("unsaved text"));
        f.cards.saveToStorage(copy, false);
        deleteCard(f, gone);
        QCOMPARE(f.cards.loadFromStorage(0, false).has_value(), !copyOfDeletedCard);
    }
};

QTEST_GUILESS_MAIN(TestTrash)
#include "test_trash.moc"
