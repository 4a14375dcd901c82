/*
 * Runs the card repository against a CardFixture that each test builds for itself, so titles such
 * as "A" or "C" can be reused between tests. Cards go in through the fixture's save or the
 * repository and are checked by a second read, because a KeloCard already in hand does not show
 * relations that later saves add. The cached-copy tests reach the same storage from the other
 * side, through the fixture's settings. The watching tests have to run the event loop after a
 * write before they look at what was reported.
 */
#include "card_fixture.h"
#include "storage/database_error.h"
#include "storage/sqlite_statement.h"

#include <QJsonObject>
#include <QtTest>

// Saving, loading, renaming and caching cards.
class TestKeloCardRepository : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Checks each relation from both ends: the saved card names its parent and its reference, and
    // both of those, read again by title, name the card. The tags go in as b, a and must come back
    // in that order, so a sorted result would fail.
    void savedCardComesBackWithAllRelations()
    {
        CardFixture f;
        const KeloCard parent = f.save(QStringLiteral("Parent"));
        const KeloCard target = f.save(QStringLiteral("Target"));
        const KeloCard card =
            f.save(QStringLiteral("Card"), QStringLiteral("see [[Target]]"),
                   {QStringLiteral("b"), QStringLiteral("a")}, {parent}, {target});
        QCOMPARE(card.tags(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
        QCOMPARE(CardFixture::titles(card.from()), QStringList{QStringLiteral("Parent")});
        QCOMPARE(CardFixture::titles(card.references()), QStringList{QStringLiteral("Target")});
        QVERIFY(card.createdAt().has_value());
        QCOMPARE(CardFixture::titles(f.byTitle(QStringLiteral("Parent")).to()),
                 QStringList{QStringLiteral("Card")});
        QCOMPARE(CardFixture::titles(f.byTitle(QStringLiteral("Target")).referenced()),
                 QStringList{QStringLiteral("Card")});
        QVERIFY_THROWS_EXCEPTION(NotFoundError, f.byTitle(QStringLiteral("Nobody")));
    }

    // A read aside of the newest cards stands in for the next read of them,
    // unless that asks for another number or a card was saved since.
    void prefetchedNewestCardsStandInWhileCurrent_data()
    {
        // Three cards exist and the read under test asks for two, so only a prefetch of 2 with no
        // save in between matches it.
        QTest::addColumn<int>("prefetchedLimit");
        QTest::addColumn<bool>("saveMeanwhile");
        QTest::newRow("as asked") << 2 << false;
        QTest::newRow("another number") << 3 << false;
        QTest::newRow("a card saved meanwhile") << 2 << true;
    }

    void prefetchedNewestCardsStandInWhileCurrent()
    {
        QFETCH(int, prefetchedLimit);
        QFETCH(bool, saveMeanwhile);
        CardFixture f;
        const KeloCard parent = f.save(QStringLiteral("A"));
        f.save(QStringLiteral("B"), {}, {QStringLiteral("t")}, {parent});
        f.save(QStringLiteral("C"));
        f.cards.prefetchNewestKeloCards(prefetchedLimit);
        // Waits for the pool to go idle so that the prefetch is complete before the next save or
        // read. Otherwise the row with a save in between could prefetch after D and prove nothing.
        QThreadPool::globalInstance()->waitForDone();
        if (saveMeanwhile) {
            // D becomes the newest card and also a new child of A, so a copy read earlier is out
            // of date.
            f.save(QStringLiteral("D"), {}, {}, {parent});
        }
        const QList<KeloCard> newest = f.cards.listNewestKeloCards(2);
        // A prefetched result stands in for one read only, which makes this second read the
        // reference for the first. Titles are compared before whole cards so that a wrong
        // selection or order shows up readably.
        const QList<KeloCard> readAgain = f.cards.listNewestKeloCards(2);
        QCOMPARE(CardFixture::titles(newest), CardFixture::titles(readAgain));
        QCOMPARE(newest, readAgain);
    }

    // The three cards separate the cases: A mentions itself without a reference row, Linked has a
    // row, and Unlinked has the same text but no row. Only the first two are rewritten, so a
    // rename does not search all the text for the old title.
    void renameRewritesReferencesAlongReferenceRows()
    {
        CardFixture f;
        KeloCard a = f.save(QStringLiteral("A"), QStringLiteral("I am [[A]]"), {}, {}, {});
        f.save(QStringLiteral("Linked"), QStringLiteral("see [[A]] and [[A]]"), {}, {}, {a});
        f.save(QStringLiteral("Unlinked"), QStringLiteral("mentions [[A]]"));
        a.setTitle(QStringLiteral("B"));
        f.cards.createOrUpdateKeloCard(a);
        // The caller's own object is checked without reading it again: saving also puts the
        // rewritten content into the card passed in.
        QCOMPARE(a.content(), QStringLiteral("I am [[B]]"));
        QCOMPARE(f.byTitle(QStringLiteral("Linked")).content(),
                 QStringLiteral("see [[B]] and [[B]]"));
        QCOMPARE(f.byTitle(QStringLiteral("Unlinked")).content(), QStringLiteral("mentions [[A]]"));
        QCOMPARE(f.byTitle(QStringLiteral("B")).content(), QStringLiteral("I am [[B]]"));
    }

    void tagsAndParentsAreReplacedOnSave()
    {
        CardFixture f;
        const KeloCard p1 = f.save(QStringLiteral("P1"));
        const KeloCard p2 = f.save(QStringLiteral("P2"));
        KeloCard card =
            f.save(QStringLiteral("C"), {}, {QStringLiteral("x"), QStringLiteral("y")}, {p1, p2});
        // The stored set goes from x, y to y, z, so one save has to drop a tag, keep one and add
        // one.
        card.setTags({QStringLiteral("y"), QStringLiteral("z")});
        card.removeFrom(p1);
        f.cards.createOrUpdateKeloCard(card);
        const KeloCard stored = f.byTitle(QStringLiteral("C"));
        QCOMPARE(stored.tags(), (QStringList{QStringLiteral("y"), QStringLiteral("z")}));
        QCOMPARE(CardFixture::titles(stored.from()), QStringList{QStringLiteral("P2")});
        const QList<Tag> tags = f.cards.watchListTagWithCounts().first();
        QHash<QString, int> counts;
        for (const Tag &tag : tags) {
            counts.insert(tag.name, tag.count);
        }
        // The default of -1 tells a missing tag from an unused one: x must still be listed, with a
        // count of 0.
        QCOMPARE(counts.value(QStringLiteral("x"), -1), 0);
        QCOMPARE(counts.value(QStringLiteral("z")), 1);
    }

    void deletedParentComesBackWithItsChildren()
    {
        CardFixture f;
        const KeloCard parent = f.save(QStringLiteral("P"));
        f.save(QStringLiteral("C"), {}, {}, {parent});
        f.cards.deleteKeloCardById(parent.id());
        QVERIFY(f.byTitle(QStringLiteral("C")).from().isEmpty());
        // Reusing the id is what brings the child back. The restored card names no children
        // itself, so the link from C has to be found again by the parent's id.
        KeloCard restored(parent.id(), QStringLiteral("P"));
        f.cards.createOrUpdateKeloCard(restored);
        QCOMPARE(CardFixture::titles(f.byTitle(QStringLiteral("P")).to()),
                 QStringList{QStringLiteral("C")});
    }

    void cachedCopyAgeRule_data()
    {
        // A QVariant is used so that an invalid value can stand for a copy without any timestamp.
        QTest::addColumn<QVariant>("cacheTimestamp");
        QTest::addColumn<qint64>("cardUpdatedAt");
        QTest::addColumn<bool>("isAdd");
        QTest::addColumn<bool>("returned");
        QTest::newRow("older copy") << QVariant(1000) << qint64(2000) << false << false;
        QTest::newRow("newer copy") << QVariant(3000) << qint64(2000) << false << true;
        // Equal times are the boundary: the copy is refused only when it is strictly older than
        // the card.
        QTest::newRow("same time") << QVariant(2000) << qint64(2000) << false << true;
        // A card time of 0 shows that a missing timestamp is not read as 0, since 0 against 0
        // would pass as the same time.
        QTest::newRow("no timestamp") << QVariant() << qint64(0) << false << false;
        QTest::newRow("new card, any age") << QVariant() << qint64(99999) << true << true;
    }

    void cachedCopyAgeRule()
    {
        QFETCH(QVariant, cacheTimestamp);
        QFETCH(qint64, cardUpdatedAt);
        QFETCH(bool, isAdd);
        QFETCH(bool, returned);
        CardFixture f;
        QJsonObject json = KeloCard(QStringLiteral("id1"), QStringLiteral("cached")).toJson();
        if (cacheTimestamp.isValid()) {
            json.insert(QStringLiteral("cacheTimestamp"), cacheTimestamp.toLongLong());
        }
        // The copy is written straight into the settings, not through saveToStorage, so that the
        // row can choose its timestamp or leave it out.
        f.settings->write(
            isAdd ? QStringLiteral("AddedKeloCard") : QStringLiteral("EditedKeloCard"), json);
        const auto loaded = f.cards.loadFromStorage(cardUpdatedAt, isAdd);
        QCOMPARE(loaded.has_value(), returned);
        if (returned) {
            QCOMPARE(loaded->title(), QStringLiteral("cached"));
        }
    }

    void cachedCopyRoundTripAndDamage()
    {
        CardFixture f;
        KeloCard card(QStringLiteral("id1"), QStringLiteral("draft"), QStringLiteral("text"));
        f.cards.saveToStorage(card, false);
        const QJsonObject stored = f.settings->value(QStringLiteral("EditedKeloCard")).toObject();
        // A missing key would give 0 here, so this also proves that saving adds the timestamp.
        QVERIFY(stored.value(QStringLiteral("cacheTimestamp")).toDouble() > 0);
        QCOMPARE(f.cards.loadFromStorage(0, false)->content(), QStringLiteral("text"));
        // Added and edited copies are kept under separate keys, so the edited draft must not turn
        // up as an added one.
        QVERIFY(!f.cards.loadFromStorage(0, true).has_value());
        // A title that is a number makes the copy unreadable, and loading must give an empty
        // result, not throw. The added key is used because no age rule applies there, so age
        // cannot be the reason for the refusal.
        f.settings->write(QStringLiteral("AddedKeloCard"),
                          QJsonObject{{QStringLiteral("title"), 42}});
        QVERIFY(!f.cards.loadFromStorage(0, true).has_value());
    }

    void searchAndSuggestions()
    {
        CardFixture f;
        f.save(QStringLiteral("Alpha"), QStringLiteral("first"), {QStringLiteral("work")});
        f.save(QStringLiteral("Beta"), QStringLiteral("has alpha inside"));
        // A search of blanks finds nothing; it does not match every card.
        QVERIFY(f.cards.listKeloCardsBySearch(QStringLiteral("   ")).isEmpty());
        // Matches ignore case and cover content as well: "alpha" finds the title Alpha and the
        // text of Beta.
        QCOMPARE(f.cards.listKeloCardsBySearch(QStringLiteral("alpha")).size(), 2);
        // Suggestions look at titles only. Beta's text also contains "lph", yet Beta is not
        // returned.
        QCOMPARE(CardFixture::titles(f.cards.listKeloCardsByFuzzyName(QStringLiteral("lph"))),
                 QStringList{QStringLiteral("Alpha")});
        QCOMPARE(f.cards.listTagNamesByFuzzyName(QStringLiteral("or")),
                 QStringList{QStringLiteral("work")});
        // Tags in the second argument are left out of the suggestions.
        QVERIFY(f.cards.listTagNamesByFuzzyName(QStringLiteral("or"), {QStringLiteral("work")})
                    .isEmpty());
        const QList<KeloCard> all = f.cards.watchListAllKeloCards().first();
        QCOMPARE(CardFixture::titles(f.cards.listKeloCardsByTag(QStringLiteral("work"), all)),
                 QStringList{QStringLiteral("Alpha")});
        QVERIFY(f.cards.listKeloCardsByTitles({}).isEmpty());
    }

    void touchBackDatesByFiveSeconds()
    {
        CardFixture f;
        const KeloCard card = f.save(QStringLiteral("T"));
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        f.cards.touchKeloCardRow(card.id());
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        const qint64 stored = f.byTitle(QStringLiteral("T")).updatedAt()->toSecsSinceEpoch();
        // The clock may move on during the call, so the stored second is held between two
        // readings. With readings of 100 and 101, both 95 and 96 are accepted.
        QVERIFY(stored >= before - 5 && stored <= after - 5);
    }

    // A deletion reaches the listener through the error callback, not as another card, so the list
    // of titles ends at W2.
    void watchedCardReportsItsDeletion()
    {
        CardFixture f;
        const KeloCard card = f.save(QStringLiteral("W"));
        QStringList seen;
        bool failed = false;
        // Declared after the variables its callbacks capture by reference, so it is destroyed
        // before them.
        Subscription subscription = f.cards.watchRetrieveKeloCardById(card.id()).listen(
            [&](const KeloCard &current) { seen << current.title(); },
            [&](const std::exception_ptr &) { failed = true; });
        KeloCard renamed = card;
        renamed.setTitle(QStringLiteral("W2"));
        f.cards.createOrUpdateKeloCard(renamed);
        // Events are run between the two writes so that the rename is reported while the card
        // still exists.
        QCoreApplication::processEvents();
        f.cards.deleteKeloCardById(card.id());
        QCoreApplication::processEvents();
        QCOMPARE(seen, (QStringList{QStringLiteral("W"), QStringLiteral("W2")}));
        QVERIFY(failed);
    }

    // Neither write here saves the watched card itself: one renames a tag, the other saves a card
    // that refers to it. Both must still lead to a new report.
    void watchedCardFollowsItsTagsAndLinks()
    {
        CardFixture f;
        const KeloCard card = f.save(QStringLiteral("W"), {}, {QStringLiteral("old")});
        QStringList tags;
        QStringList referencedBy;
        Subscription subscription =
            f.cards.watchRetrieveKeloCardById(card.id()).listen([&](const KeloCard &current) {
                tags = current.tags();
                referencedBy = CardFixture::titles(current.referenced());
            });
        f.cards.updateNameOfTagRow(QStringLiteral("old"), QStringLiteral("new"));
        QCoreApplication::processEvents();
        QCOMPARE(tags, QStringList{QStringLiteral("new")});
        f.save(QStringLiteral("R"), QStringLiteral("see [[W]]"), {}, {}, {card});
        QCoreApplication::processEvents();
        QCOMPARE(referencedBy, QStringList{QStringLiteral("R")});
    }

    void tagRenameKeepsLinks()
    {
        CardFixture f;
        f.save(QStringLiteral("C"), {}, {QStringLiteral("old"), QStringLiteral("taken")});
        f.cards.updateNameOfTagRow(QStringLiteral("old"), QStringLiteral("new"));
        QCOMPARE(f.byTitle(QStringLiteral("C")).tags(),
                 (QStringList{QStringLiteral("new"), QStringLiteral("taken")}));
        // Renaming to a name already in use changes nothing and does not throw: the two tags are
        // not merged, and the card keeps both.
        f.cards.updateNameOfTagRow(QStringLiteral("new"), QStringLiteral("taken"));
        QCOMPARE(f.byTitle(QStringLiteral("C")).tags(),
                 (QStringList{QStringLiteral("new"), QStringLiteral("taken")}));
    }

    void overlongTitleIsRefusedAndNothingIsWritten()
    {
        CardFixture f;
        KeloCard card;
        card.setTitle(QString(10000, QLatin1Char('x')));
        card.setTags({QStringLiteral("t")});
        try {
            f.cards.createOrUpdateKeloCard(card);
            // Reached only if the save did not throw; QFAIL records the failure and leaves the
            // test.
            QFAIL("expected a validation error");
        } catch (const ValidationError &error) {
            // The error names the refused columns, and the tag must not be among them.
            QCOMPARE(error.columns(), QStringList{QStringLiteral("title")});
        }
        QVERIFY(f.cards.watchListAllKeloCards().first().isEmpty());
    }
};

// Supplies a main with a QCoreApplication, which the event processing above needs, and no GUI. The
// moc include below is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestKeloCardRepository)
#include "test_kelo_card_repository.moc"
