/*
 * Runs MyDatabase against real SQLite files, from first opening to refused writes. Cases that need
 * an existing file prepare it with a raw SqliteConnection, or as plain bytes, and then construct
 * the database on the same path; the others start from a path with no file. Construction leaves
 * the file unopened, so the first query is what creates or upgrades the schema. Results are
 * checked through the typed queries and through the catalogue and version number of the underlying
 * connection.
 */
#include "storage/database_error.h"
#include "storage/my_database.h"
#include "storage/sqlite_connection.h"
#include "storage/table_schema.h"

#include <QTemporaryDir>
#include <QtTest>

// Creation, upgrades from older files and write validation.
class TestSchema : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_counter = 0;

    // The cases share one temporary directory, so each call must give a new name: the counter
    // rises before use, making the first db1.db. No file is created here.
    QString newPath() { return m_dir.filePath(QStringLiteral("db%1.db").arg(++m_counter)); }

    // Lists the catalogue entries of one type, "table" or "index". SQLite adds sqlite_autoindex
    // entries of its own for the text primary keys; leaving them out keeps the count to indexes
    // the schema declares.
    static QStringList names(SqliteConnection &connection, const char *type)
    {
        QStringList result;
        SqliteStatement statement = connection.prepare(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?1 AND name NOT LIKE "
                           "'sqlite_autoindex%' ORDER BY name"));
        statement.bind(1, QString::fromLatin1(type));
        while (statement.step()) {
            result << statement.text(0);
        }
        return result;
    }

    // An old file: the tables that existed at the given version.
    static void createOldFile(const QString &path, int version)
    {
        SqliteConnection connection(path);
        QStringList entities;
        for (const SchemaEntity &entity : Schema::creationOrder()) {
            entities << entity.name;
        }
        // upgradeSteps(n) gives the names of the entities added between version n and n + 1. A
        // version 1 file lacks those of both steps, a version 2 file only those of the second, so
        // the first list is emptied for it.
        QStringList later = Schema::upgradeSteps(1);
        if (version >= 2) {
            later.clear();
        }
        later += Schema::upgradeSteps(2);
        for (const SchemaEntity &entity : Schema::creationOrder()) {
            if (!later.contains(entity.name)) {
                connection.execute(entity.statement);
            }
        }
        // sync_status is left out and takes its default of 0; the remaining columns are NOT NULL
        // and need values.
        connection.execute(QStringLiteral(
            "INSERT INTO kelo_card_rows (id, title, content, created_at, updated_at, synced_at) "
            "VALUES ('c1', 'Old card', 'kept', 1, 2, 3)"));
        connection.execute(QStringLiteral(
            "INSERT INTO tag_rows (id, name, created_at, updated_at) VALUES ('t1', 'old', 1, 2)"));
        if (version >= 2) {
            connection.execute(
                QStringLiteral("INSERT INTO project_rows (id, name, created_at, updated_at) VALUES "
                               "('p1', 'Project', 1, 2)"));
        }
        // Plain statements leave user_version at SQLite's default of 0, so the file passes for an
        // old one only with this stamp.
        connection.setUserVersion(version);
    }

private Q_SLOTS:
    void newFileGetsTheWholeSchema()
    {
        MyDatabase db(newPath());
        QVERIFY(!db.isOpen());
        QVERIFY(!db.hasDuplicatedTitle(QStringLiteral("x"), QStringLiteral("y")));
        QCOMPARE(db.connection().userVersion(), 3);
        QCOMPARE(names(db.connection(), "table").size(), 9);
        QCOMPARE(names(db.connection(), "index").size(), 18);
        // Tables and indexes together, 9 + 18 = 27: adding an entity of either kind means changing
        // two of these counts.
        QCOMPARE(Schema::creationOrder().size(), 27);
    }

    // The SQL text is compared exactly, so a changed default, column order or even spacing fails.
    // used_at is the only nullable column in these two tables.
    void tableDefinitionsAreExact()
    {
        QCOMPARE(Schema::table(Tables::keloCardRows).createStatement(),
                 QStringLiteral("CREATE TABLE IF NOT EXISTS kelo_card_rows (id TEXT NOT NULL, "
                                "title TEXT NOT NULL, content TEXT NOT NULL, created_at INTEGER "
                                "NOT NULL, updated_at INTEGER NOT NULL, sync_status INTEGER NOT "
                                "NULL DEFAULT 0, synced_at INTEGER NOT NULL, PRIMARY KEY (id));"));
        QCOMPARE(Schema::table(Tables::keloCardProjectRows).createStatement(),
                 QStringLiteral("CREATE TABLE IF NOT EXISTS kelo_card_project_rows (id TEXT NOT "
                                "NULL, kelo_card_id TEXT NOT NULL, project_id TEXT NOT NULL, "
                                "used_at INTEGER NULL, created_at INTEGER NOT NULL, PRIMARY KEY "
                                "(id));"));
    }

    void upgradesKeepData_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("from version 1") << 1;
        QTest::newRow("from version 2") << 2;
    }

    void upgradesKeepData()
    {
        QFETCH(int, version);
        const QString path = newPath();
        createOldFile(path, version);
        MyDatabase db(path);
        // This first read triggers the upgrade, so finding the card shows that its row came
        // through. Both starting versions must end up with the counts of a new file.
        const auto card = db.retrieveKeloCardRowById(QStringLiteral("c1"));
        QVERIFY(card.has_value());
        QCOMPARE(card->title, QStringLiteral("Old card"));
        QCOMPARE(card->content, QStringLiteral("kept"));
        QCOMPARE(db.connection().userVersion(), 3);
        QCOMPARE(names(db.connection(), "table").size(), 9);
        QCOMPARE(names(db.connection(), "index").size(), 18);
        QCOMPARE(db.listTagsByName({QStringLiteral("old")}).size(), 1);
        QCOMPARE(db.listProjectRows().first().size(), version >= 2 ? 1 : 0);
        QVERIFY(db.listDeletedKeloCards().first().isEmpty());
    }

    // Version 4 is above the 3 that this schema writes. Such a file can still be read, but neither
    // its version nor its set of tables may change.
    void newerVersionIsLeftAlone()
    {
        const QString path = newPath();
        {
            SqliteConnection connection(path);
            connection.execute(QStringLiteral("CREATE TABLE tag_rows (id TEXT, name TEXT, "
                                              "created_at INTEGER, updated_at INTEGER)"));
            connection.setUserVersion(4);
        }
        MyDatabase db(path);
        QVERIFY(db.listTagsByName({QStringLiteral("a")}).isEmpty());
        QCOMPARE(db.connection().userVersion(), 4);
        QCOMPARE(names(db.connection(), "table"), QStringList{QStringLiteral("tag_rows")});
    }

    // Limits count UTF-16 code units, the unit of every text offset here.
    void lengthLimits_data()
    {
        // One character but a surrogate pair, so two units: 510 + 2 = 512 is accepted, while 511 +
        // 2 = 513 is refused although it has only 512 characters.
        const QString emoji = QStringLiteral("😀");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("512 letters") << QString(512, 't') << true;
        QTest::newRow("513 letters") << QString(513, 't') << false;
        QTest::newRow("510 letters and a pair: 512 units") << QString(510, 't') + emoji << true;
        QTest::newRow("511 letters and a pair: 513 units") << QString(511, 't') + emoji << false;
        // Three bytes each in UTF-8, 1536 in all, so a limit counted in bytes would refuse this
        // title.
        QTest::newRow("512 Chinese characters") << QString(512, QChar(0x5c9a)) << true;
    }

    void lengthLimits()
    {
        QFETCH(QString, title);
        QFETCH(bool, accepted);
        MyDatabase db(newPath());
        KeloCardRowPartial row;
        row.title = title;
        row.content = QString();
        try {
            db.createOrUpdateKeloCardRow(row);
            QVERIFY(accepted);
        } catch (const ValidationError &error) {
            QVERIFY(!accepted);
            QCOMPARE(error.columns(), QStringList{QStringLiteral("title")});
        }
        // A refused title must also leave no row behind.
        QCOMPARE(db.listKeloCards().first().size(), accepted ? 1 : 0);
    }

    void missingRequiredColumnsAreListed()
    {
        MyDatabase db(newPath());
        try {
            // One error has to name both columns, in this order, instead of stopping at the first.
            // The id is absent too but not listed, since a new row is given one.
            db.createOrUpdateKeloCardRow(KeloCardRowPartial{});
            QFAIL("expected a validation error");
        } catch (const ValidationError &error) {
            QCOMPARE(error.columns(),
                     (QStringList{QStringLiteral("title"), QStringLiteral("content")}));
        }
    }

    // The fraction is cut off, not rounded: 12:00:00.999 reads back as 12:00:00, where rounding
    // would give 12:00:01.
    void timesAreWholeSeconds()
    {
        MyDatabase db(newPath());
        const QDateTime written(QDate(2024, 1, 1), QTime(12, 0, 0, 999));
        KeloCardRowPartial row;
        row.id = QStringLiteral("c");
        row.title = QStringLiteral("t");
        row.content = QString();
        row.createdAt = written;
        db.createOrUpdateKeloCardRow(row);
        const auto stored = db.retrieveKeloCardRowById(QStringLiteral("c"));
        QCOMPARE(stored->createdAt.toLocalTime(), QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0)));
        QCOMPARE(stored->id.size(), 1);
    }

    void upsertUpdatesOnlyPresentColumns()
    {
        MyDatabase db(newPath());
        KeloCardRowPartial row;
        row.id = QStringLiteral("c");
        row.title = QStringLiteral("first");
        row.content = QStringLiteral("body");
        row.createdAt = QDateTime::fromSecsSinceEpoch(100);
        db.createOrUpdateKeloCardRow(row);
        // createdAt stays unset in this second write, so the stored 100 must survive; replacing
        // the whole row would lose it. The repeated id makes this an update, hence one card at the
        // end.
        KeloCardRowPartial update;
        update.id = QStringLiteral("c");
        update.title = QStringLiteral("second");
        update.content = QStringLiteral("body");
        db.createOrUpdateKeloCardRow(update);
        const auto stored = db.retrieveKeloCardRowById(QStringLiteral("c"));
        QCOMPARE(stored->title, QStringLiteral("second"));
        QCOMPARE(stored->createdAt, QDateTime::fromSecsSinceEpoch(100));
        QCOMPARE(db.listKeloCards().first().size(), 1);
    }

    void newRowsGetRandomIdentifiers()
    {
        MyDatabase db(newPath());
        TagRowPartial tag;
        tag.name = QStringLiteral("a");
        db.batchCreateOrUpdateTagRow({tag});
        const QString id = db.listTagRows().first().first().id;
        QCOMPARE(id.size(), 21);
        // Only the shape is checked: 21 characters from a set of 64, which at 6 bits each leaves
        // room for 126 bits.
        static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]{21}$"));
        QVERIFY(alphabet.match(id).hasMatch());
    }

    void usedAtReadsBackAbsent()
    {
        MyDatabase db(newPath());
        KeloCardProjectRowPartial row;
        row.keloCardId = QStringLiteral("c");
        row.projectId = QStringLiteral("p");
        // used_at is nullable, and an empty time must come back as no value, not as a date at the
        // epoch.
        row.usedAt = std::optional<QDateTime>();
        db.batchCreateOrUpdateKeloCardProjectRow({row});
        const auto rows = db.listKeloCardsByProjectId(QStringLiteral("p"));
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows.first().usedAt.has_value());
    }

    void notADatabaseIsAnError()
    {
        const QString path = newPath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        // Constructing on 4096 bytes that lack the SQLite header does not throw, as nothing is
        // opened yet. The error comes with the first query, after which the database must count as
        // closed.
        MyDatabase db(path);
        try {
            db.listTagsByName({QStringLiteral("test_database_valid")});
            QFAIL("expected a database error");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.primaryCode(), 26); // SQLITE_NOTADB
        }
        QVERIFY(!db.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
