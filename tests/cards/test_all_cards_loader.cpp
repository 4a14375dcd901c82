/*
 * Checks the card list handed out by watchListAllKeloCards, and by its variant read in the
 * background, against what the database holds at that moment. A case fills the database through
 * CardFixture, by repository calls, single rows or bulk SQL, then subscribes or takes the first
 * list and compares it, often as the bytes of json() against freshLoad(). Changes reach a
 * subscriber when events are processed or announcements flushed, so the cases do one of these
 * before they look. The random cases draw from fixed seeds, so a failing row repeats the same
 * draws.
 */
#include "card_fixture.h"
#include "storage/sqlite_connection.h"
#include "storage/table_schema.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <latch>
#include <thread>

// The list of all cards, kept current by re-reading only what changed, must
// always equal a fresh load.
class TestAllCardsLoader : public QObject {
    Q_OBJECT

private:
    // writeLinkedCards gives this id to its third card, and changesAfterALongLoadEqualFreshLoad
    // needs the same text to pick that card for its changes.
    static inline const QString longId =
        QStringLiteral("imported-card-with-an-id-longer-than-generated-ones");

    // Joins the cards in list order, so comparing two results checks the order of the cards as
    // well as their contents. Writing a card asks for its lists, which makes them if they were not
    // made yet.
    static QByteArray json(const QList<KeloCard> &cards)
    {
        QByteArray bytes;
        for (const KeloCard &card : cards) {
            bytes += card.toJsonBytes() + '\n';
        }
        return bytes;
    }

    // The reference result: converts all the rows as they are now, without going through the
    // watched list under test.
    static QByteArray freshLoad(CardFixture &f)
    {
        return json(f.cards.convertKeloCardRowsToKeloCards(f.db->listKeloCards()).first());
    }

    // One random change of the kinds the application makes.
    static void randomChange(CardFixture &f, QRandomGenerator &random, QList<QString> &ids)
    {
        const QStringList tagPool{"a", "b", "c", "d"};
        // The upper bound is kept at 1 or more because bounded() needs a positive one. For an
        // empty list it gives 0, which is no valid index, so callers check for emptiness first.
        auto pick = [&](qsizetype size) {
            return int(random.bounded(int(std::max<qsizetype>(size, 1))));
        };
        // Zero to most cards holding only an id. The same id may come twice, and it may belong to
        // a card deleted earlier, so links to absent cards occur as well.
        auto randomCards = [&](int most) {
            QList<KeloCard> chosen;
            for (int i = random.bounded(most + 1); i > 0 && !ids.isEmpty(); --i) {
                chosen << KeloCard::shallow(ids[pick(ids.size())], QString());
            }
            return chosen;
        };
        // Of nine kinds, 0 to 2 create a card, 3 to 7 have a case each and 8 falls to the default.
        // With fewer than three ids a card is created whatever the kind, so the code after this
        // branch can index ids.
        const int kind = random.bounded(9);
        if (kind <= 2 || ids.size() < 3) {
            // Now and then an identifier longer than generated ones, as an
            // import may bring.
            KeloCard card = random.bounded(4) == 0
                                ? KeloCard(QStringLiteral("imported-card-with-a-long-id-%1")
                                               .arg(random.bounded(1000)))
                                : KeloCard();
            card.setTitle(QStringLiteral("card %1").arg(random.bounded(1000)));
            card.setTags({tagPool[pick(4)], tagPool[pick(4)]});
            card.setFrom(randomCards(2));
            card.setReferences(randomCards(3));
            f.cards.createOrUpdateKeloCard(card);
            // An imported id can be drawn twice; the save then writes to the same id again, and
            // ids holds it twice, which only makes it likelier to be picked.
            ids << card.id();
            return;
        }
        const QString id = ids[pick(ids.size())];
        // Empty when the picked card was deleted before. Kinds 3 and 4 then write nothing, so a
        // change may leave the database as it was.
        std::optional<KeloCard> card = f.cards.retrieveKeloCardById(id);
        switch (kind) {
        case 3:
            if (card) {
                card->setTitle(QStringLiteral("renamed %1").arg(random.bounded(1000)));
                card->setReferences(randomCards(2));
                f.cards.createOrUpdateKeloCard(*card);
            }
            break;
        case 4:
            if (card) {
                card->setTags({tagPool[pick(4)]});
                card->setFrom(randomCards(3));
                f.cards.createOrUpdateKeloCard(*card);
            }
            break;
        case 5:
            // The id stays in ids, so later changes can link to the deleted card, or bring it back
            // through the restoring kind or the default.
            f.cards.deleteKeloCardById(id);
            break;
        case 6: {
            // Built from the id and a title alone, so it carries no tags or links of its own,
            // whether the card still exists or was deleted.
            KeloCard restored(id, QStringLiteral("restored %1").arg(random.bounded(1000)));
            f.cards.createOrUpdateKeloCard(restored);
            break;
        }
        case 7:
            // With only six new names, two tags of the pool can be asked to take the same one.
            f.cards.updateNameOfTagRow(tagPool[pick(4)],
                                       QStringLiteral("t%1").arg(random.bounded(6)));
            break;
        default: {
            KeloCardRowPartial tie;
            tie.id = id;
            tie.title = card ? card->title() : QStringLiteral("tie");
            tie.content = QString();
            // The same fixed time for each such row makes cards tie on updatedAt, so their order
            // rests on the tie-break alone.
            tie.updatedAt = QDateTime::fromSecsSinceEpoch(1700000000);
            f.db->createOrUpdateKeloCardRow(tie);
            break;
        }
        }
    }

    // Cards written by SQL, count of them, with tags, parents and references;
    // one card has an id longer than generated ones, as an import may bring,
    // and a few link rows name a card or a tag that is gone.
    static void writeLinkedCards(CardFixture &f, int count)
    {
        // Used for the WHERE bound and the modulus of the references, so the rows and the
        // reference targets cover the same numbers, 1 to count. The row ids must start at 1 for
        // this, so the card table has to be empty, and no transaction may be open because the SQL
        // begins its own.
        const QString n = QString::number(count);
        // Card i gets row id i. Parents halve the number: cards 6 and 7 name card00003, which by
        // then has the long id, so these two links lead nowhere. Even cards are tagged, card 6
        // with t1 and card 2 with t2. With 3000 cards, card 1 refers to 7919 % 3000 + 1, which is
        // card01920. The i % 97 update times make many cards tie.
        f.db->connection().execute(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            n +
            ") "
            "INSERT INTO kelo_card_rows (id, title, content, created_at, updated_at, synced_at) "
            "SELECT printf('card%05d', i), 'Card ' || i, 'About ' || (i % 7), i, i % 97, 0 FROM n;"
            "UPDATE kelo_card_rows SET id = '" +
            longId +
            "' WHERE id = 'card00003';"
            "INSERT INTO tag_rows (id, name, created_at, updated_at) "
            "VALUES ('t1', 'one', 0, 0), ('t2', 'two', 0, 0);"
            "INSERT INTO kelo_card_tag_rows (id, kelo_card_id, tag_id, created_at) "
            "SELECT 'ct' || rowid, id, iif(rowid % 3 = 0, 't1', 't2'), 0 FROM kelo_card_rows "
            "WHERE rowid % 2 = 0;"
            "INSERT INTO edge_rows (id, kelo_card_id, parent_kelo_card_id, created_at) "
            "SELECT 'e' || rowid, id, printf('card%05d', rowid / 2), 0 FROM kelo_card_rows "
            "WHERE rowid > 1;"
            "INSERT INTO reference_rows (id, kelo_card_id, reference_kelo_card_id, created_at) "
            "SELECT 'r' || rowid, id, printf('card%05d', (rowid * 7919) % " +
            n +
            " + 1), 0 "
            "FROM kelo_card_rows;"
            "INSERT INTO reference_rows (id, kelo_card_id, reference_kelo_card_id, created_at) "
            "VALUES ('r-long', 'card00001', '" +
            longId +
            "', 0), ('r-gone', 'card00001', 'gone', 0), ('r-orphan', 'gone', 'card00002', 0);"
            "INSERT INTO kelo_card_tag_rows (id, kelo_card_id, tag_id, created_at) "
            "VALUES ('ct-gone', 'card00002', 't-gone', 0);"
            "COMMIT;");
    }

    // Parent <- Child -> Other, Citing -> Child, Grandchild <- Child, tag "t":
    // a card with every kind of list filled.
    static void saveFamily(CardFixture &f)
    {
        // Parent and Other come first because Child takes them as arguments; Citing and Grandchild
        // come after Child for the same reason. Child ends with one card in each of its four
        // relations, which relationCountsAreTheListSizes relies on.
        const KeloCard parent = f.save(QStringLiteral("Parent"));
        const KeloCard other = f.save(QStringLiteral("Other"));
        const KeloCard child =
            f.save(QStringLiteral("Child"), {}, {QStringLiteral("t")}, {parent}, {other});
        f.save(QStringLiteral("Citing"), {}, {}, {}, {child});
        f.save(QStringLiteral("Grandchild"), {}, {}, {child});
    }

    // Takes a new full list on each call, so two calls do not share the edits made to a card
    // returned by one of them.
    static KeloCard loaded(CardFixture &f, const QString &title)
    {
        const QList<KeloCard> cards = f.cards.watchListAllKeloCards().first();
        const auto found = std::find_if(cards.cbegin(), cards.cend(), [&](const KeloCard &card) {
            return card.title() == title;
        });
        // With no card of that title, a card made from a null string is returned instead of
        // reading past the end.
        return found == cards.cend() ? KeloCard(QString()) : *found;
    }

    // Applies the edit named by the data row. A name without a branch falls through to the
    // renaming at the end, so a misspelt row would quietly test that.
    static void edit(KeloCard &card, const QString &how, const KeloCard &another)
    {
        if (how == QLatin1String("add tag")) {
            card.addTag(QStringLiteral("u"));
        } else if (how == QLatin1String("remove tag")) {
            card.removeTag(QStringLiteral("t"));
        } else if (how == QLatin1String("add parent")) {
            card.addFrom(another);
        } else if (how == QLatin1String("remove parent")) {
            // Needs a card with at least one parent, since constFirst() on an empty list is
            // undefined; Child has Parent.
            card.removeFrom(card.from().constFirst());
        } else if (how == QLatin1String("set references")) {
            card.setReferences({another});
        } else if (how == QLatin1String("set referenced")) {
            card.setReferenced({});
        } else if (how == QLatin1String("set children")) {
            // The same card twice, so that both kinds of card must treat a repeated entry alike.
            card.setTo({another, another});
        } else {
            card.setTitle(QStringLiteral("Renamed"));
        }
    }

private Q_SLOTS:
    // Read aside, the list starts from the cards written so far and takes in
    // the changes written while it is read.
    void incrementalEqualsFreshLoad_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("vacuums");
        QTest::addColumn<bool>("readAside");
        for (quint32 seed = 1; seed <= 4; ++seed) {
            QTest::addRow("seed %u", seed) << seed << false << false;
        }
        // One seed is enough here, as the row is about VACUUM, which may renumber the rows of a
        // table that has no INTEGER PRIMARY KEY.
        QTest::newRow("with compaction") << quint32(99) << true << false;
        for (quint32 seed = 5; seed <= 7; ++seed) {
            QTest::addRow("seed %u, read aside", seed) << seed << false << true;
        }
    }

    void incrementalEqualsFreshLoad()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, vacuums);
        QFETCH(bool, readAside);
        CardFixture f;
        QRandomGenerator random(seed);
        QList<QString> ids;
        // Makes one to four changes without processing events in between, so that one announcement
        // may have to cover several changes.
        const auto changeAtRandom = [&] {
            const int changes = 1 + random.bounded(4);
            for (int i = 0; i < changes; ++i) {
                randomChange(f, random, ids);
            }
        };
        // Only for the rows read aside: gives the background read cards to start from. The other
        // rows subscribe to an empty database.
        for (int round = 0; readAside && round < 30; ++round) {
            changeAtRandom();
        }
        int emissions = 0;
        int mismatches = 0;
        // Runs inside the callback, so each list is held against the database at the moment it
        // arrives. Mismatches are counted because a QCOMPARE here would return from the lambda
        // only and let the test run on.
        const auto compare = [&](const QList<KeloCard> &cards) {
            ++emissions;
            if (json(cards) != freshLoad(f)) {
                ++mismatches;
            }
        };
        Subscription subscription = readAside
                                        ? f.cards.watchListAllKeloCardsInBackground(compare, {})
                                        : f.cards.watchListAllKeloCards().listen(compare);
        const auto playRounds = [&](int rounds) {
            for (int round = 0; round < rounds; ++round) {
                changeAtRandom();
                // Compacts in rounds 0, 10, 20 and so on, after the changes and before the events
                // are processed, so the list has to take in both together.
                if (vacuums && round % 10 == 0) {
                    f.db->vacuum();
                }
                QCoreApplication::processEvents();
            }
        };
        // For a list read aside, these changes can be written while the background read is still
        // running.
        playRounds(60);
        // Once the list read aside has arrived, it follows every change.
        QTRY_VERIFY(emissions > 0);
        const int arrived = emissions;
        playRounds(20);
        // A round may write nothing, for example when it edits a deleted card, so half of the 20
        // rounds suffices. Without this check, a list that stopped arriving would pass with zero
        // mismatches.
        QVERIFY(emissions - arrived >= 10);
        QCOMPARE(mismatches, 0);
    }

    // A read aside that fails (here the file stays locked longer than a
    // connection waits) is reported, and the next change reads the list anew.
    void failedReadAsideIsReadAgainOnTheNextChange()
    {
        CardFixture f;
        f.save(QStringLiteral("first"));
        // Taken on the database's own connection after the first save. An exclusive lock keeps
        // other connections from reading, so the background read has to wait for it.
        f.db->connection().execute(QStringLiteral("BEGIN EXCLUSIVE"));
        QList<QStringList> lists;
        int errors = 0;
        Subscription subscription = f.cards.watchListAllKeloCardsInBackground(
            [&](const QList<KeloCard> &cards) { lists << CardFixture::titles(cards); },
            [&](const std::exception_ptr &) { ++errors; });
        // The error comes only once the reading connection has given up waiting for the lock, so
        // this allows 30 seconds in place of the macro's default of five.
        QTRY_COMPARE_WITH_TIMEOUT(errors, 1, 30'000);
        QVERIFY(lists.isEmpty());

        // The lock has to go before the save, as save cannot begin while this transaction is open.
        // The transaction wrote nothing, so the save is the change that leads to the new read.
        f.db->connection().execute(QStringLiteral("COMMIT"));
        f.save(QStringLiteral("second"));
        // Exactly one list is expected, holding both cards with the newest first; an additional
        // list with only the first card would fail.
        QTRY_COMPARE(lists, (QList<QStringList>{{"second", "first"}}));
    }

    // Another process writes after the list was read aside, before this one
    // has used its own connection: the write still reaches the list.
    void outsideWriteJustAfterTheReadAsideReachesTheList()
    {
        CardFixture f;
        // A second database object on the same file stands for the other process: f.db is not told
        // of what is written through it.
        MyDatabase outside(f.db->path());
        KeloCardRepository outsideCards(f.settings.get(), &outside);
        const auto saveOutside = [&outsideCards](const QString &title) {
            KeloCard card;
            card.setTitle(title);
            outsideCards.createOrUpdateKeloCard(card);
        };
        saveOutside(QStringLiteral("first"));
        QList<QStringList> lists;
        Subscription subscription = f.cards.watchListAllKeloCardsInBackground(
            [&](const QList<KeloCard> &cards) { lists << CardFixture::titles(cards); }, {});
        // Waits for the pool without processing events, so the read is over but its callback has
        // not run when the second card is written.
        QThreadPool::globalInstance()->waitForDone();
        saveOutside(QStringLiteral("second"));
        // The list read before the second write is delivered as it was read, without that card.
        QTRY_COMPARE(lists, (QList<QStringList>{{"first"}}));

        // Looks for the outside write explicitly, then delivers what it found at once, so the last
        // list can be checked without waiting for events.
        f.db->refreshIfChangedOutside();
        f.db->flushAnnouncements();
        QCOMPARE(lists.constLast(), (QStringList{"second", "first"}));
    }

    // Five rows share one update time. The expected order is taken from the database's own
    // listing, so the test fixes no tie-break itself but requires the loader to use the same one.
    void tiesFollowTheDatabaseOrder()
    {
        CardFixture f;
        for (int i = 0; i < 5; ++i) {
            KeloCardRowPartial row;
            row.title = QStringLiteral("tie %1").arg(i);
            row.content = QString();
            row.updatedAt = QDateTime::fromSecsSinceEpoch(1000);
            f.db->createOrUpdateKeloCardRow(row);
        }
        QStringList expected;
        for (const KeloCardRow &row : f.db->listKeloCards().first()) {
            expected << row.title;
        }
        QCOMPARE(CardFixture::titles(f.cards.watchListAllKeloCards().first()), expected);
    }

    // The order z, a, m is neither ascending nor descending, so sorting the tags in either
    // direction would show.
    void firstLoadKeepsTheWrittenOrderOfLinks()
    {
        CardFixture f;
        f.save(QStringLiteral("Card"), {},
               {QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("m")});
        QCOMPARE(f.cards.watchListAllKeloCards().first().first().tags(),
                 (QStringList{QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("m")}));
    }

    // Older versions made a card with an empty title from "[[]]"; a card
    // linked to one still loads, read at once or aside.
    void cardWithAnEmptyTitleLoads_data()
    {
        QTest::addColumn<bool>("asParent");
        QTest::addColumn<bool>("readAside");
        QTest::newRow("its child") << true << false;
        QTest::newRow("a card referring to it") << false << false;
        QTest::newRow("its child, read aside") << true << true;
        QTest::newRow("a card referring to it, read aside") << false << true;
    }

    void cardWithAnEmptyTitleLoads()
    {
        QFETCH(bool, asParent);
        QFETCH(bool, readAside);
        CardFixture f;
        // Saved as a row with a null title, so that the title of the linked card is certain to be
        // empty.
        KeloCardRowPartial untitled;
        untitled.id = QStringLiteral("untitled-of-an-older-version");
        untitled.title = QString();
        untitled.content = QStringLiteral("made from [[]]");
        f.db->createOrUpdateKeloCardRow(untitled);
        const KeloCard linking = f.save(QStringLiteral("Linking"), QStringLiteral("See [[]]"));
        // The link row is written directly, as an edge or a reference, so the case does not depend
        // on what saving the text "[[]]" makes of it.
        if (asParent) {
            EdgeRowPartial edge;
            edge.keloCardId = linking.id();
            edge.parentKeloCardId = untitled.id;
            f.db->batchCreateOrUpdateEdgeRow({edge});
        } else {
            ReferenceRowPartial reference;
            reference.keloCardId = linking.id();
            reference.referenceKeloCardId = untitled.id;
            f.db->batchCreateOrUpdateReferenceRow({reference});
        }

        // Declared before the subscription and so destroyed after it, since the callbacks write to
        // both by reference.
        QList<KeloCard> loaded;
        bool failed = false;
        Subscription subscription;
        if (readAside) {
            subscription = f.cards.watchListAllKeloCardsInBackground(
                [&](const QList<KeloCard> &cards) { loaded = cards; },
                [&](const std::exception_ptr &) { failed = true; });
            // Ends on either outcome, so a failed read shows at the check below at once and not as
            // a timeout here.
            QTRY_VERIFY(failed || !loaded.isEmpty());
        } else {
            loaded = f.cards.watchListAllKeloCards().first();
        }
        QVERIFY(!failed);
        QStringList titles = CardFixture::titles(loaded);
        // The order of the two cards is not the subject here, so it is removed; the empty title
        // sorts first.
        titles.sort();
        QCOMPARE(titles, (QStringList{"", "Linking"}));
        // The titles compared above show that the linking card is in the list, so the iterator can
        // be dereferenced below.
        const auto loadedLinking =
            std::find_if(loaded.cbegin(), loaded.cend(),
                         [&linking](const KeloCard &card) { return card.id() == linking.id(); });
        const QList<KeloCard> &linked =
            asParent ? loadedLinking->from() : loadedLinking->references();
        QCOMPARE(linked.size(), 1);
        QCOMPARE(linked.constFirst().id(), *untitled.id);
        QCOMPARE(linked.constFirst().title(), QString());
    }

    // Only an edge row is written and neither card is saved again, so a list that watched the card
    // rows alone would miss the change.
    void writesOnlyToLinksStillRefresh()
    {
        CardFixture f;
        const KeloCard a = f.save(QStringLiteral("A"));
        const KeloCard b = f.save(QStringLiteral("B"));
        QList<KeloCard> latest;
        Subscription subscription = f.cards.watchListAllKeloCards().listen(
            [&](const QList<KeloCard> &cards) { latest = cards; });
        EdgeRowPartial edge;
        edge.keloCardId = a.id();
        edge.parentKeloCardId = b.id();
        f.db->batchCreateOrUpdateEdgeRow({edge});
        QCoreApplication::processEvents();
        QCOMPARE(json(latest), freshLoad(f));
        // Lists run newest first, so the last card is A, the one that was given the parent.
        QCOMPARE(CardFixture::titles(latest.last().from()), QStringList{QStringLiteral("B")});
    }

    // The cards of a full load make their lists when first asked. An edit of
    // a copy changes that copy as it changes a card with lists of its own,
    // keeps its other lists, and leaves the loaded card as it was.
    void editOfALoadedCardActsAsOnAnyCard_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *how : {"add tag", "remove tag", "add parent", "remove parent",
                                "set references", "set referenced", "set children", "rename"}) {
            QTest::newRow(how) << QString::fromLatin1(how);
        }
    }

    void editOfALoadedCardActsAsOnAnyCard()
    {
        QFETCH(QString, how);
        CardFixture f;
        saveFamily(f);
        const KeloCard child = loaded(f, QStringLiteral("Child"));
        const KeloCard another = loaded(f, QStringLiteral("Citing"));
        KeloCard edited = child;
        edit(edited, how, another);

        // Passing through JSON gives an equal card whose lists were filled from the document and
        // not by the loader; it serves as the model for the same edit.
        KeloCard ownLists = KeloCard::fromJson(child.toJson());
        QCOMPARE(ownLists, child);
        edit(ownLists, how, another);
        QCOMPARE(edited.toJsonBytes(), ownLists.toJsonBytes());
        // The edit was not saved, so a newly loaded Child is still the original. A difference
        // would mean that editing the copy reached the card it was copied from.
        QCOMPARE(child.toJsonBytes(), loaded(f, QStringLiteral("Child")).toJsonBytes());
        // Guards against an edit that does nothing, for which the comparisons above would hold
        // trivially. It requires each named edit to really alter Child.
        QVERIFY(child != edited);
    }

    // Counted without making the lists, and after they are made.
    void relationCountsAreTheListSizes()
    {
        CardFixture f;
        saveFamily(f);
        const KeloCard child = loaded(f, QStringLiteral("Child"));
        // The counts must be taken before from() and the other lists are asked for below; in the
        // reverse order the counting without lists would go untested.
        const QList<int> counted{int(child.relationCount(CardRelation::from)),
                                 int(child.relationCount(CardRelation::references)),
                                 int(child.relationCount(CardRelation::referenced)),
                                 int(child.relationCount(CardRelation::to))};
        QCOMPARE(counted, (QList<int>{1, 1, 1, 1}));
        const QList<int> sizes{int(child.from().size()), int(child.references().size()),
                               int(child.referenced().size()), int(child.to().size())};
        QCOMPARE(sizes, counted);
    }

    // Threads reading the same loaded cards at the same moment, each the
    // first to ask for some card's lists, all get the lists a fresh load gives.
    void listsAskedOnManyThreadsAtOnce()
    {
        CardFixture f;
        writeLinkedCards(f, 3000);
        const QList<KeloCard> cards = f.cards.watchListAllKeloCards().first();
        // Computed from separately converted cards. Calling json(cards) here would make the lists
        // of the shared cards before the threads could compete for them.
        const QByteArray expected = freshLoad(f);
        constexpr int threadCount = 4;
        // Holds each thread until all four have arrived, so that they start on the first cards
        // together.
        std::latch start(threadCount);
        // Sized beforehand, so each thread assigns an element of its own and none makes the list
        // grow.
        QList<QByteArray> seen(threadCount);
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                seen[t] = json(cards);
            });
        }
        // All threads are joined before the results are read and before a QCOMPARE can return
        // early; destroying a thread that is still joinable would end the process.
        for (std::thread &thread : threads) {
            thread.join();
        }
        for (const QByteArray &listed : seen) {
            QCOMPARE(listed, expected);
        }
    }

    // A list long enough for the loader's tables to be mapped on their own,
    // for the rows to be read in ranges on several connections at once, and
    // for cards read one by one to need several statements: every way gives
    // every card the same relations. Row ids missing around the bounds of the
    // ranges, or as far apart as row ids go, lose no card. A database in WAL mode, one the loading
    // connection is writing, or one whose file name now names another file, is read on one
    // connection, which alone sees that state.
    void longListEqualsCardsReadOneByOne_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("rollback journal") << QStringLiteral("rollback journal");
        QTest::newRow("gaps in the row ids") << QStringLiteral("gaps in the row ids");
        QTest::newRow("row ids at both ends of their range")
            << QStringLiteral("row ids at both ends of their range");
        QTest::newRow("WAL") << QStringLiteral("WAL");
        QTest::newRow("links not yet committed") << QStringLiteral("links not yet committed");
        QTest::newRow("another file under its name")
            << QStringLiteral("another file under its name");
    }

    void longListEqualsCardsReadOneByOne()
    {
        QFETCH(QString, state);
        CardFixture f;
        SqliteConnection &connection = f.db->connection();
        if (state == QLatin1String("WAL")) {
            // Set before the cards are written, so that they too go through the write-ahead log.
            connection.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        }
        writeLinkedCards(f, 30000);
        if (state == QLatin1String("gaps in the row ids")) {
            // Removes 13 cards, rows 1, 9990 to 10000 and 30000, which leaves 29987. Links that
            // name them stay behind and must be left out alike by both ways of loading.
            connection.execute(QStringLiteral("DELETE FROM kelo_card_rows WHERE rowid = 1 OR "
                                              "rowid BETWEEN 9990 AND 10000 OR rowid = 30000"));
        }
        // Lives outside the branch so that the second database stays open during the load.
        std::optional<MyDatabase> other;
        if (state == QLatin1String("another file under its name")) {
            // The open connection goes on with the moved file, while a new database takes the old
            // path. A read that opened the path again would find the card Stranger in place of the
            // 30000 cards.
            QVERIFY(QFile::rename(f.db->path(), f.dir.filePath(QStringLiteral("moved.db"))));
            other.emplace(f.db->path());
            other->connection().execute(QStringLiteral(
                "INSERT INTO kelo_card_rows (id, title, content, created_at, updated_at, "
                "synced_at) VALUES ('stranger', 'Stranger', '', 0, 0, 0)"));
        }
        if (state == QLatin1String("row ids at both ends of their range")) {
            // The two rows take the smallest and the largest signed 64-bit row id. Their distance,
            // 2^64 - 1, does not fit in that type, so range arithmetic by plain subtraction would
            // overflow.
            connection.execute(QStringLiteral(
                "UPDATE kelo_card_rows SET rowid = -9223372036854775807 - 1 WHERE rowid = 1;"
                "UPDATE kelo_card_rows SET rowid = 9223372036854775807 WHERE rowid = 30000;"));
        }
        const bool writing = state == QLatin1String("links not yet committed");
        if (writing) {
            // The transaction stays open during both loads, so these rows are visible on this
            // connection only. Card 1 has no parent otherwise, as the bulk edges begin with row 2.
            connection.execute(QStringLiteral(
                "BEGIN IMMEDIATE;"
                "INSERT INTO edge_rows (id, kelo_card_id, parent_kelo_card_id, created_at) "
                "VALUES ('e-new', 'card00001', 'card00002', 0);"
                "INSERT INTO kelo_card_tag_rows (id, kelo_card_id, tag_id, created_at) "
                "VALUES ('ct-new', 'card00001', 't1', 0);"));
        }
        const QList<KeloCard> cards = f.cards.watchListAllKeloCards().first();
        // Must come before the rollback, so that it sees the same uncommitted links as the list.
        const QByteArray expected = freshLoad(f);
        if (writing) {
            connection.execute(QStringLiteral("ROLLBACK"));
            const auto first = std::find_if(cards.cbegin(), cards.cend(), [](const KeloCard &card) {
                return card.id() == QLatin1String("card00001");
            });
            // The lists of the card are first asked for here, after the rollback, and must still
            // give the parent that existed when the cards were loaded.
            QCOMPARE(CardFixture::titles(first->from()), QStringList{"Card 2"});
        }
        QCOMPARE(json(cards), expected);
    }

    // The slots the links read aside were translated into serve the changes
    // that follow: each list still equals a fresh load.
    void changesAfterALongLoadEqualFreshLoad()
    {
        CardFixture f;
        writeLinkedCards(f, 30000);
        // With four ids all kinds of change can occur from the start. No card has the id "gone",
        // but two reference rows name it, so a change that creates it brings a loaded link to
        // life.
        QList<QString> ids{QStringLiteral("card00001"), QStringLiteral("card00002"), longId,
                           QStringLiteral("gone")};
        int emissions = 0;
        int mismatches = 0;
        Subscription subscription =
            f.cards.watchListAllKeloCards().listen([&](const QList<KeloCard> &cards) {
                ++emissions;
                mismatches += json(cards) == freshLoad(f) ? 0 : 1;
            });
        QRandomGenerator random(11);
        for (int change = 0; change < 12; ++change) {
            randomChange(f, random, ids);
            // Run after each change, so that the list takes in the changes one by one.
            QCoreApplication::processEvents();
        }
        // Some of the 12 changes may write nothing, so more than half is asked for; this also
        // proves that the comparison ran.
        QVERIFY(emissions > 6);
        QCOMPARE(mismatches, 0);
    }
};

// Runs the cases under a QCoreApplication, which processEvents and the QTRY macros need, without
// requiring a display.
QTEST_GUILESS_MAIN(TestAllCardsLoader)
#include "test_all_cards_loader.moc"
