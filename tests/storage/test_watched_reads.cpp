/*
 * Checks when watched reads of a MyDatabase run again and what its change announcements contain.
 * Listening to a read runs it at once; a later write queues an announcement, which settle()
 * delivers before the results are compared. init() gives each case a new file and database.
 * Subscriptions are locals of the case, so they are gone before cleanup() destroys the database
 * they came from.
 */
#include "storage/my_database.h"
#include "storage/table_schema.h"

#include <QTemporaryDir>
#include <QtTest>

// When watched reads run again.
class TestWatchedReads : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MyDatabase> m_db;
    int m_counter = 0;

    void addCard(const QString &id) { addCard(*m_db, id); }

    static void addCard(MyDatabase &db, const QString &id)
    {
        KeloCardRowPartial row;
        row.id = id;
        row.title = id;
        row.content = QString();
        db.createOrUpdateKeloCardRow(row);
    }

    // Announcements wait for the event loop, so without this call a check after a write would
    // still see the old state.
    static void settle() { QCoreApplication::processEvents(); }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<MyDatabase>(m_dir.filePath(QString::number(++m_counter)));
    }
    void cleanup() { m_db.reset(); }

    void emitsOnListenAndAfterItsTables_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("emissions");
        QTest::newRow("card row") << "card" << 2;
        QTest::newRow("edge batch only") << "edge" << 1;
        QTest::newRow("vacuum announces nothing") << "vacuum" << 1;
    }

    void emitsOnListenAndAfterItsTables()
    {
        QFETCH(QString, write);
        QFETCH(int, emissions);
        int count = 0;
        Subscription subscription =
            m_db->listKeloCards().listen([&](const QList<KeloCardRow> &) { ++count; });
        QCOMPARE(count, 1);
        if (write == QLatin1String("card")) {
            addCard(QStringLiteral("a"));
        } else if (write == QLatin1String("edge")) {
            // The card list does not depend on edges, so the count stays at the 1 from listening;
            // a card write gives 1 + 1 = 2.
            EdgeRowPartial edge;
            edge.keloCardId = QStringLiteral("a");
            edge.parentKeloCardId = QStringLiteral("b");
            m_db->batchCreateOrUpdateEdgeRow({edge});
        } else {
            m_db->vacuum();
        }
        settle();
        QCOMPARE(count, emissions);
    }

    void writesInOneTurnCauseOneRun()
    {
        QList<int> sizes;
        Subscription subscription = m_db->listKeloCards().listen(
            [&](const QList<KeloCardRow> &rows) { sizes << int(rows.size()); });
        for (int i = 0; i < 10; ++i) {
            addCard(QStringLiteral("c%1").arg(i));
        }
        settle();
        // 0 comes from listening and 10 from a single later run; one run per write would have left
        // eleven entries.
        QCOMPARE(sizes, (QList<int>{0, 10}));
    }

    void transactionAnnouncesAfterCommitOnly()
    {
        int count = 0;
        Subscription subscription =
            m_db->listKeloCards().listen([&](const QList<KeloCardRow> &) { ++count; });
        m_db->transaction([&] {
            addCard(QStringLiteral("a"));
            // Processing events inside the transaction shows that the announcement is held until
            // the commit, not just queued. The second transaction throws, so its write is never
            // announced and the count stays at 2.
            settle();
            QCOMPARE(count, 1);
        });
        settle();
        QCOMPARE(count, 2);
        try {
            m_db->transaction([&] {
                addCard(QStringLiteral("b"));
                throw std::runtime_error("abort");
            });
        } catch (const std::runtime_error &) {
        }
        settle();
        QCOMPARE(count, 2);
    }

    void cancelledSubscriptionStopsEmitting()
    {
        int count = 0;
        Subscription subscription =
            m_db->listKeloCards().listen([&](const QList<KeloCardRow> &) { ++count; });
        subscription.cancel();
        addCard(QStringLiteral("a"));
        settle();
        QCOMPARE(count, 1);
    }

    void failingReadDeliversTheError()
    {
        bool failed = false;
        Watched<int> broken = m_db->watch<int>({Tables::keloCardRows},
                                               []() -> int { throw std::runtime_error("broken"); });
        // The read already throws during listen(), so the error callback has run before the next
        // line, with no settle() needed.
        Subscription subscription =
            broken.listen([](int) {}, [&](const std::exception_ptr &) { failed = true; });
        QVERIFY(failed);
    }

    void changesCarryTheWrittenRows()
    {
        ChangeSet seen;
        Subscription subscription = m_db->addWatcher(
            {Tables::keloCardRows}, [&](const ChangeSet &changes) { seen = changes; });
        addCard(QStringLiteral("a"));
        addCard(QStringLiteral("b"));
        settle();
        QVERIFY(seen.detailed);
        // Each delivery replaces seen, so two written rows here mean that both writes arrived in
        // one set.
        QCOMPARE(seen.rows.value(Tables::keloCardRows).written.size(), 2);
        m_db->deleteKeloCardRowById(QStringLiteral("a"));
        settle();
        QCOMPARE(seen.rows.value(Tables::keloCardRows).deleted.size(), 1);
        // vacuum() causes no delivery by itself, but the set announced for the next write in the
        // same turn loses its row details.
        m_db->vacuum();
        addCard(QStringLiteral("c"));
        settle();
        QVERIFY(!seen.detailed);
    }

    // Another connection on the same file, as the command-line tool or a
    // second window has, commits without this one's announcements.
    void outsideCommitsRunWatchedReadsAgain_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("noticed");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("another connection") << "other" << true << QList<int>{1, 2};
        QTest::newRow("nobody") << "none" << false << QList<int>{1};
        QTest::newRow("this connection") << "this" << false << QList<int>{1, 2};
    }

    void outsideCommitsRunWatchedReadsAgain()
    {
        QFETCH(QString, writer);
        addCard(QStringLiteral("first"));
        // Delivers the first card's announcement before anyone listens, so that it cannot add a
        // run to the sizes.
        settle();
        QList<int> sizes;
        Subscription subscription = m_db->listKeloCards().listen(
            [&](const QList<KeloCardRow> &rows) { sizes << int(rows.size()); });
        MyDatabase other(m_db->path());
        if (writer == QLatin1String("other")) {
            addCard(other, QStringLiteral("second"));
        } else if (writer == QLatin1String("this")) {
            addCard(QStringLiteral("second"));
        }
        settle();
        // True only for a commit by the other connection. This connection's own write has already
        // run the read again through its announcement and must not be reported as outside.
        QTEST(m_db->refreshIfChangedOutside(), "noticed");
        settle();
        QTEST(sizes, "sizes");
        // An outside change is reported once: asking again gives false and causes no further run.
        QVERIFY(!m_db->refreshIfChangedOutside());
        settle();
        QTEST(sizes, "sizes");
    }
};

// Supplies the QCoreApplication that settle() needs, without requiring a display.
QTEST_GUILESS_MAIN(TestWatchedReads)
#include "test_watched_reads.moc"
