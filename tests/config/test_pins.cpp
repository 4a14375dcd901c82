/*
 * Checks how pinned ids are stored as one comma-separated config row and how the service behind
 * that row behaves. init() gives each test a fresh database and config service, so tests share no
 * rows. The pin helpers write through the service, and the tests then read the raw row with get()
 * or query its times with timesOf().
 */
#include "config/config_service.h"
#include "config/pins.h"
#include "storage/my_database.h"
#include "storage/sqlite_statement.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Configuration rows and the pin lists stored in them.
class TestPins : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MyDatabase> m_db;
    std::unique_ptr<ConfigService> m_config;
    int m_counter = 0;

    // Returns created_at and updated_at of the row. With no such row the callback does not run and
    // both stay 0, so a positive created_at proves that the row exists.
    QPair<qint64, qint64> timesOf(const QString &key)
    {
        QPair<qint64, qint64> times;
        m_db->query(QStringLiteral("SELECT created_at, updated_at FROM config_rows WHERE id = ?"),
                    {key}, [&](const SqliteStatement &s) {
                        times = {s.integer(0), s.integer(1)};
                    });
        return times;
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test runs init() before each test function and data row; the counter yields file
        // names "1", "2" and so on.
        m_db = std::make_unique<MyDatabase>(m_dir.filePath(QString::number(++m_counter)));
        m_config = std::make_unique<ConfigService>(m_db.get());
    }

    void decoding_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("blank") << "   " << QStringList{};
        QTest::newRow("one") << "t1" << QStringList{"t1"};
        // Splitting at commas gives "", "t1", "", " ", "t2" and ""; just the two non-blank pieces
        // survive.
        QTest::newRow("empty and blank pieces") << ",t1,, ,t2," << QStringList{"t1", "t2"};
        QTest::newRow("pieces keep their own blanks") << "t1, t2" << QStringList{"t1", " t2"};
    }

    void decoding()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, ids);
        QCOMPARE(Pins::decode(stored), ids);
    }

    void pinAndUnpinRewriteTheList()
    {
        QVERIFY(Pins::pinnedTags(*m_config).isEmpty());
        Pins::pinTag(QStringLiteral("t1"), *m_config);
        Pins::pinTag(QStringLiteral("t2"), *m_config);
        // The newest pin goes to the front.
        QCOMPARE(m_config->get(Pins::tagKey), QStringLiteral("t2,t1"));
        Pins::unpinTag(QStringLiteral("t1"), *m_config);
        QCOMPARE(m_config->get(Pins::tagKey), QStringLiteral("t2"));
        Pins::unpinTag(QStringLiteral("t2"), *m_config);
        QCOMPARE(m_config->get(Pins::tagKey), QString());
        // Removing the last pin leaves the row in place with an empty value.
        QCOMPARE(timesOf(Pins::tagKey).first > 0, true);
        QVERIFY(Pins::pinnedProjects(*m_config).isEmpty());
    }

    void pinningTwiceKeepsBoth()
    {
        Pins::pinProject(QStringLiteral("p"), *m_config);
        Pins::pinProject(QStringLiteral("p"), *m_config);
        QCOMPARE(Pins::pinnedProjects(*m_config),
                 (QStringList{QStringLiteral("p"), QStringLiteral("p")}));
        // Unpinning takes out one occurrence, so the duplicate remains.
        Pins::unpinProject(QStringLiteral("p"), *m_config);
        QCOMPARE(Pins::pinnedProjects(*m_config), QStringList{QStringLiteral("p")});
    }

    void setBumpsTheCounterAndKeepsTheTimes()
    {
        QSignalSpy spy(m_config.get(), &ConfigService::watchChanged);
        m_config->set(QStringLiteral("k"), QStringLiteral("a"));
        // Plants recognisable times, so that a second set() touching either column would show
        // below.
        m_db->execute(QStringLiteral("UPDATE config_rows SET created_at = 5, updated_at = 6"));
        m_config->set(QStringLiteral("k"), QStringLiteral("b"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(m_config->watch(), 2);
        QCOMPARE(m_config->get(QStringLiteral("k")), QStringLiteral("b"));
        QCOMPARE(timesOf(QStringLiteral("k")), (QPair<qint64, qint64>(5, 6)));
        QCOMPARE(m_config->get(QStringLiteral("missing")), QString());
    }
};

QTEST_GUILESS_MAIN(TestPins)
#include "test_pins.moc"
