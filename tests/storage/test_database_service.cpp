#include "storage/app_paths.h"
#include "storage/backup_exceptions.h"
#include "storage/database_service.h"
#include "storage/my_database.h"
#include "storage/sqlite_connection.h"
#include "storage/table_schema.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

// Checking backups and replacing the live database.
class TestDatabaseService : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dataDir;
    QTemporaryDir m_filesDir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_filesDir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }

    static QByteArray hashOf(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    static void addCard(MyDatabase &db, const QString &title)
    {
        KeloCardRowPartial row;
        row.title = title;
        row.content = QString();
        db.createOrUpdateKeloCardRow(row);
    }

    static QStringList liveTitles()
    {
        QStringList titles;
        for (const KeloCardRow &row : MyDatabase::instance().listKeloCards().first()) {
            titles << row.title;
        }
        return titles;
    }

    // A database of this application with one card, at the given version.
    QString backupFile(const QString &name, const QString &title, int version = 3)
    {
        const QString path = m_filesDir.filePath(name);
        {
            MyDatabase db(path);
            addCard(db, title);
        }
        if (version == 2) {
            SqliteConnection connection(path);
            connection.execute(QStringLiteral("DROP TABLE kelo_card_trash_rows"));
            connection.setUserVersion(2);
        }
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppPaths::setDataDirectory(m_dataDir.path());
        addCard(MyDatabase::instance(), QStringLiteral("live card"));
    }

    void refusedFilesLeaveTheLiveDatabase_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain text") << QByteArray("just some text, not a database\n");
        QTest::newRow("truncated database")
            << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\1');
        QTest::newRow("random bytes") << QByteArray(8192, '\x7f');
    }

    void refusedFilesLeaveTheLiveDatabase()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(QStringLiteral("candidate"), bytes);
        const QByteArray before = hashOf(DatabaseService::getDatabaseFilePath());
        QVERIFY(!DatabaseService::testValidDatabaseFile(path));
        QVERIFY(!DatabaseService::replaceDatabase(path));
        QCOMPARE(hashOf(DatabaseService::getDatabaseFilePath()), before);
        QCOMPARE(liveTitles(), QStringList{QStringLiteral("live card")});
        QVERIFY_THROWS_EXCEPTION(InvalidBackupException,
                                 DatabaseService::replaceDatabaseByBytes(bytes));
        QCOMPARE(liveTitles(), QStringList{QStringLiteral("live card")});
    }

    void emptyOrUnreadableFilesAreBackupsToSelf()
    {
        const QString empty = writeFile(QStringLiteral("empty.db"), {});
        QVERIFY(DatabaseService::testBackupToSelf(empty));
        QVERIFY_THROWS_EXCEPTION(BackupToSelfException, DatabaseService::replaceDatabase(empty));
        const QString missing = m_filesDir.filePath(QStringLiteral("missing.db"));
        QVERIFY(DatabaseService::testBackupToSelf(missing));
        QVERIFY_THROWS_EXCEPTION(BackupToSelfException, DatabaseService::replaceDatabase(missing));
        QCOMPARE(liveTitles(), QStringList{QStringLiteral("live card")});
    }

    void oldBackupIsUpgradedWithoutTouchingTheFile()
    {
        const QString path =
            backupFile(QStringLiteral("v2.db"), QStringLiteral("from version 2"), 2);
        const QByteArray before = hashOf(path);
        int emissions = 0;
        Subscription subscription = MyDatabase::instance().listKeloCards().listen(
            [&](const QList<KeloCardRow> &) { ++emissions; });
        QVERIFY(DatabaseService::replaceDatabase(path));
        QCOMPARE(hashOf(path), before);
        QCoreApplication::processEvents();
        QCOMPARE(emissions, 2);
        QCOMPARE(liveTitles(), QStringList{QStringLiteral("from version 2")});
        QCOMPARE(MyDatabase::instance().connection().userVersion(), 3);
        QVERIFY(MyDatabase::instance().listDeletedKeloCards().first().isEmpty());
    }

    void readOnlyBackupIsAccepted()
    {
        const QString path = backupFile(QStringLiteral("readonly.db"), QStringLiteral("read only"));
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QVERIFY(DatabaseService::replaceDatabase(path));
        QCOMPARE(liveTitles(), QStringList{QStringLiteral("read only")});
    }

    void bytesReplaceTheContent()
    {
        const QString path = backupFile(QStringLiteral("bytes.db"), QStringLiteral("from bytes"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        DatabaseService::replaceDatabaseByBytes(file.readAll());
        QCOMPARE(liveTitles(), QStringList{QStringLiteral("from bytes")});
    }

    void snapshotCopyOpensAsADatabase()
    {
        addCard(MyDatabase::instance(), QStringLiteral("second"));
        const QString copy =
            DatabaseService::copyDatabaseToTempDir(QStringLiteral("vintrel-test-copy.db"));
        {
            MyDatabase db(copy);
            QCOMPARE(db.listKeloCards().first().size(), liveTitles().size());
        }
        QFile::remove(copy);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DatabaseService::copyDatabaseTo(
                                                         DatabaseService::getDatabaseFilePath()));
        QVERIFY(!liveTitles().isEmpty());
    }

    void failedReplacementKeepsTheOldContent()
    {
        const QString path =
            backupFile(QStringLiteral("other.db"), QStringLiteral("never arrives"));
        const QStringList before = liveTitles();
        // A reader on another connection holds the file: the replacement cannot commit.
        SqliteConnection reader(DatabaseService::getDatabaseFilePath());
        reader.execute(QStringLiteral("BEGIN"));
        SqliteStatement hold = reader.prepare(QStringLiteral("SELECT * FROM kelo_card_rows"));
        QVERIFY(hold.step());
        QVERIFY_THROWS_EXCEPTION(std::exception, DatabaseService::replaceDatabase(path));
        reader.execute(QStringLiteral("COMMIT"));
        QCOMPARE(liveTitles(), before);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseService)
#include "test_database_service.moc"
