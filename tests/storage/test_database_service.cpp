/*
 * Offers good, old, damaged and foreign files to DatabaseService and checks what becomes of the
 * live database. The tests share one live database, reached through MyDatabase::instance(), and Qt
 * Test runs them in the order they are declared, so a test starts with the cards the earlier ones
 * left. The first tests count on the title "live card"; many later ones read the titles beforehand
 * and compare. Helpers build the offered files in a folder of their own, and results are checked
 * through the open connection and, where nothing may change, through file hashes.
 */
#include "storage/app_paths.h"
#include "storage/backup_exceptions.h"
#include "storage/database_service.h"
#include "storage/my_database.h"
#include "storage/private_temp_folder.h"
#include "storage/sqlite_connection.h"
#include "storage/table_schema.h"
#include "support/file_size_limit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

// Checking backups and replacing the live database.
class TestDatabaseService : public QObject {
    Q_OBJECT

private:
    // The live database and the offered files have separate folders, so a file made for a test
    // cannot land on the live one.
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

    // Covers the main database file only; rows that are still in a "-wal" beside it do not change
    // this hash.
    static QByteArray hashOf(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // No id is set, so a call adds a new card even when the title is already there. The tests that
    // count titles rely on this.
    static void addCard(MyDatabase &db, const QString &title)
    {
        KeloCardRowPartial row;
        row.title = title;
        row.content = QString();
        db.createOrUpdateKeloCardRow(row);
    }

    // Reads through the application's own instance and not from the file, so it shows whether the
    // open database still works after an import.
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
            // The inner scope closes the database before the code below opens the file again or
            // hands it on.
            MyDatabase db(path);
            addCard(db, title);
        }
        // Version 2 is made by going back from the current layout: without the trash table and
        // with the number 2, the file needs the upgrade to version 3. Values other than 2 leave
        // the file as it was created.
        if (version == 2) {
            SqliteConnection connection(path);
            connection.execute(QStringLiteral("DROP TABLE kelo_card_trash_rows"));
            connection.setUserVersion(2);
        }
        return path;
    }

    // A backup with many cards whose middle page has a broken header.
    QString damagedBackup()
    {
        const QString path = m_filesDir.filePath(QStringLiteral("damaged.db"));
        {
            MyDatabase db(path);
            // One transaction for the 300 inserts saves a commit per card. The 200 filler
            // characters make over 60000 characters of titles, so the table spreads over many
            // pages.
            db.transaction([&] {
                for (int i = 0; i < 300; ++i) {
                    addCard(db, QStringLiteral("card %1 ").arg(i) + QString(200, QLatin1Char('c')));
                }
            });
        }
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        const qint64 pageSize = 4096;
        // The integer division rounds down to a page start: a file of 25 pages gives 25 / 2 = 12,
        // offset 49152. The 12 bytes cover the longest b-tree page header of SQLite, while the
        // file header on the first page stays intact, so opening the file is not enough to notice
        // the damage.
        file.seek((file.size() / pageSize / 2) * pageSize);
        file.write(QByteArray(12, '\xee'));
        return path;
    }

    // A backup of this application changed by the given statements.
    QString alteredBackup(const QString &name, const QStringList &statements)
    {
        // Starts from a complete file of the current version, so the given statements are the only
        // reason to refuse it.
        const QString path = backupFile(name, QStringLiteral("altered"));
        SqliteConnection connection(path);
        for (const QString &statement : statements) {
            connection.execute(statement);
        }
        return path;
    }

    // A database of somebody else's, or one with only the card table.
    QString foreignDatabase(const QString &name, const QStringList &statements)
    {
        const QString path = m_filesDir.filePath(name);
        // A bare connection is used because MyDatabase would create the application's tables in
        // the file.
        SqliteConnection connection(path);
        for (const QString &statement : statements) {
            connection.execute(statement);
        }
        return path;
    }

    QString candidate(const QString &kind)
    {
        if (kind == QLatin1String("damaged")) {
            return damagedBackup();
        }
        if (kind == QLatin1String("foreign")) {
            return foreignDatabase(kind, {QStringLiteral("CREATE TABLE notes(body TEXT)"),
                                          QStringLiteral("INSERT INTO notes VALUES ('x')")});
        }
        if (kind == QLatin1String("card table only")) {
            // The version is the current one, so the refusal has to come from the missing tables
            // and not from the number.
            return foreignDatabase(kind, {Schema::table(Tables::keloCardRows).createStatement(),
                                          QStringLiteral("PRAGMA user_version = 3")});
        }
        if (kind == QLatin1String("column missing")) {
            return alteredBackup(kind, {QStringLiteral("ALTER TABLE config_rows DROP COLUMN "
                                                       "updated_at")});
        }
        if (kind == QLatin1String("index missing")) {
            return alteredBackup(kind, {QStringLiteral("DROP INDEX kelo_card_rows_idx_title")});
        }
        return alteredBackup(kind, {QStringLiteral("PRAGMA user_version = ") + kind});
    }

    static QString liveJournalMode()
    {
        QString mode;
        MyDatabase::instance().query(QStringLiteral("PRAGMA journal_mode"), {},
                                     [&](const SqliteStatement &row) { mode = row.text(0); });
        return mode;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before the first use of MyDatabase::instance(), so that the live database is
        // created in the temporary folder.
        AppPaths::setDataDirectory(m_dataDir.path());
        addCard(MyDatabase::instance(), QStringLiteral("live card"));
    }

    void refusedFilesLeaveTheLiveDatabase_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain text") << QByteArray("just some text, not a database\n");
        // The length 16 keeps the zero byte that ends the SQLite signature; without it the text
        // would stop at 15 bytes. With the 100 filler bytes the file has 116 bytes, a right
        // beginning but less than one page.
        QTest::newRow("truncated database")
            << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\1');
        QTest::newRow("random bytes") << QByteArray(8192, '\x7f');
    }

    void refusedFilesLeaveTheLiveDatabase()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(QStringLiteral("candidate"), bytes);
        const QByteArray before = hashOf(DatabaseService::getDatabaseFilePath());
        // The same bytes take three ways in: the check and the import by path answer false, while
        // the import by bytes, further down, throws InvalidBackupException.
        QVERIFY(!DatabaseService::testValidDatabaseFile(path));
        QVERIFY(!DatabaseService::replaceDatabase(path));
        QCOMPARE(hashOf(DatabaseService::getDatabaseFilePath()), before);
        // The hash shows that the file is unchanged, the titles that the instance can still read
        // it; one does not prove the other.
        QCOMPARE(liveTitles(), QStringList{QStringLiteral("live card")});
        QVERIFY_THROWS_EXCEPTION(InvalidBackupException,
                                 DatabaseService::replaceDatabaseFileByBytes(DatabaseService::getDatabaseFilePath(), bytes));
        QCOMPARE(liveTitles(), QStringList{QStringLiteral("live card")});
    }

    // An empty or missing file is not reported as invalid: testBackupToSelf answers true and
    // replaceDatabase throws BackupToSelfException instead of returning false.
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
        // Listens before the import, to see that a list already on screen is told of the new
        // content.
        Subscription subscription = MyDatabase::instance().listKeloCards().listen(
            [&](const QList<KeloCardRow> &) { ++emissions; });
        QVERIFY(DatabaseService::replaceDatabase(path));
        // The upgrade has to work on a copy, since the offered file must keep its bytes and its
        // version 2.
        QCOMPARE(hashOf(path), before);
        QCoreApplication::processEvents();
        // Two in all: the list as it stood when the listener came, and the list after the
        // replacement. The event loop has to run first so that pending notifications arrive.
        QCOMPARE(emissions, 2);
        QCOMPARE(liveTitles(), QStringList{QStringLiteral("from version 2")});
        QCOMPARE(MyDatabase::instance().connection().userVersion(), 3);
        // Reads the trash table that backupFile dropped, so the call also shows that the upgrade
        // created it again.
        QVERIFY(MyDatabase::instance().listDeletedKeloCards().first().isEmpty());
    }

    void readOnlyBackupIsAccepted()
    {
        const QString path = backupFile(QStringLiteral("readonly.db"), QStringLiteral("read only"));
        // With read permission only, an import that opens the offered file for writing would fail.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QVERIFY(DatabaseService::replaceDatabase(path));
        QCOMPARE(liveTitles(), QStringList{QStringLiteral("read only")});
    }

    // A trigger in an offered file would run on the application's own writes.
    void triggersOfABackupAreNotTaken_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("wiping the other cards on a write")
            << QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON kelo_card_rows BEGIN DELETE "
                              "FROM kelo_card_rows WHERE id <> new.id; END");
        // The SQL name contains quote characters, so code that puts it into a statement has to
        // double them again.
        QTest::newRow("name with quotes")
            << QStringLiteral("CREATE TRIGGER \"a \"\"quoted\"\" name\" AFTER INSERT ON "
                              "kelo_card_rows BEGIN DELETE FROM kelo_card_rows WHERE id <> new.id; "
                              "END");
    }

    void triggersOfABackupAreNotTaken()
    {
        QFETCH(QString, trigger);
        const QString path = alteredBackup(QStringLiteral("trigger.db"), {trigger});
        QVERIFY(DatabaseService::replaceDatabase(path));
        addCard(MyDatabase::instance(), QStringLiteral("written after the import"));
        // The imported card and the new one. Had the trigger come along, the insert would have
        // deleted the imported card and left 1.
        QCOMPARE(liveTitles().size(), 2);
        // Both data rows use the same file name; left in place, the file would carry the first
        // trigger into the second row.
        QFile::remove(path);
    }

    void bytesReplaceTheContent()
    {
        const QString path = backupFile(QStringLiteral("bytes.db"), QStringLiteral("from bytes"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // This way in reports a refusal by throwing, so there is no result to check.
        DatabaseService::replaceDatabaseFileByBytes(DatabaseService::getDatabaseFilePath(), file.readAll());
        QCOMPARE(liveTitles(), QStringList{QStringLiteral("from bytes")});
    }

    void snapshotCopyOpensAsADatabase()
    {
        addCard(MyDatabase::instance(), QStringLiteral("second"));
        const QString copy =
            DatabaseService::copyDatabaseToTempDir(QStringLiteral("vintrel-test-copy.db"));
        {
            // Opening the copy as a MyDatabase proves more than its existence: the layout has to
            // be complete and the cards readable. The scope closes it before the file is removed.
            MyDatabase db(copy);
            QCOMPARE(db.listKeloCards().first().size(), liveTitles().size());
        }
        QFile::remove(copy);
        // The live file as its own target must be refused, and the line below checks that its
        // cards are still there.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DatabaseService::copyDatabaseTo(
                                                         DatabaseService::getDatabaseFilePath()));
        QVERIFY(!liveTitles().isEmpty());
    }

    // A backup is written beside its target: a data folder with no room for
    // work files (here its "tmp" is taken by a file) does not stop it, and
    // nothing is left beside the backup.
    void backupNeedsNoWorkFolderInTheDataFolder()
    {
        const QString work = QDir(m_dataDir.path()).filePath(QStringLiteral("tmp"));
        // The folder must go first, as a file cannot be created under the name of an existing
        // folder.
        QDir(work).removeRecursively();
        QFile blocker(work);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTemporaryDir targetFolder;
        const QString target = targetFolder.filePath(QStringLiteral("backup.db"));

        DatabaseService::copyDatabaseTo(target);

        // Frees the name again, because later tests need a work folder in the data folder.
        QFile::remove(work);
        {
            MyDatabase copy(target);
            QCOMPARE(copy.listKeloCards().first().size(), liveTitles().size());
        }
        // Hidden files are listed too, so a leftover whose name starts with a dot would be found.
        QCOMPARE(QDir(targetFolder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("backup.db")});
    }

    void candidatesOfOtherKindsAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("newer");
        QTest::newRow("none of our tables") << "foreign" << false;
        QTest::newRow("a damaged page") << "damaged" << false;
        QTest::newRow("only the card table of version 3") << "card table only" << false;
        QTest::newRow("a column missing") << "column missing" << false;
        QTest::newRow("an index missing") << "index missing" << false;
        // One above the current version 3, the lowest number that counts as newer; 99 checks that
        // the distance makes no difference.
        QTest::newRow("the next version") << "4" << true;
        QTest::newRow("a far newer version") << "99" << true;
    }

    // Refused by path and by bytes; neither the live database nor the
    // offered file changes.
    void candidatesOfOtherKindsAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, newer);
        const QString path = candidate(kind);
        const QByteArray offered = hashOf(path);
        const QByteArray live = hashOf(DatabaseService::getDatabaseFilePath());
        const QStringList titles = liveTitles();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read before the first attempt, so that both ways in get the same content.
        const QByteArray bytes = file.readAll();

        QVERIFY(!DatabaseService::testValidDatabaseFile(path));
        // A newer file throws NewerBackupException both ways, so the caller can tell it from a
        // broken one. The other kinds give false by path and InvalidBackupException by bytes.
        if (newer) {
            QVERIFY_THROWS_EXCEPTION(NewerBackupException, DatabaseService::replaceDatabase(path));
            QVERIFY_THROWS_EXCEPTION(NewerBackupException,
                                     DatabaseService::replaceDatabaseFileByBytes(DatabaseService::getDatabaseFilePath(), bytes));
        } else {
            QVERIFY(!DatabaseService::replaceDatabase(path));
            QVERIFY_THROWS_EXCEPTION(InvalidBackupException,
                                     DatabaseService::replaceDatabaseFileByBytes(DatabaseService::getDatabaseFilePath(), bytes));
        }

        QCOMPARE(hashOf(path), offered);
        QCOMPARE(hashOf(DatabaseService::getDatabaseFilePath()), live);
        QCOMPARE(liveTitles(), titles);
        // The refused attempts must have removed their work folders too, not only the successful
        // ones.
        QCOMPARE(QDir(PrivateTempFolder::root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void importKeepsTheJournalModes_data()
    {
        QTest::addColumn<QString>("liveMode");
        QTest::addColumn<QString>("backupMode");
        QTest::newRow("rollback journal, backup with rows in its -wal") << "delete"
                                                                        << "wal";
        QTest::newRow("write-ahead log, backup with a rollback journal") << "wal"
                                                                         << "delete";
    }

    // Every row of the backup arrives, also those still in its "-wal"; the
    // live database stays in its own journal mode.
    void importKeepsTheJournalModes()
    {
        QFETCH(QString, liveMode);
        QFETCH(QString, backupMode);
        MyDatabase::instance().execute(QStringLiteral("PRAGMA journal_mode = ") + liveMode);
        const QString original = m_filesDir.filePath(QStringLiteral("journal-") + backupMode);
        const QString offered = original + QStringLiteral(".db");
        {
            MyDatabase db(original);
            db.connection().execute(QStringLiteral("PRAGMA journal_mode = ") + backupMode);
            // Turns off the automatic checkpoint, which would otherwise move rows from the "-wal"
            // into the main file once the log is long enough. With a rollback journal it has no
            // effect.
            db.connection().execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
            for (int i = 0; i < 55; ++i) {
                addCard(db, QStringLiteral("card %1").arg(i));
            }
            // Copied while open: the newest rows are only in the "-wal".
            for (const QString suffix : {"", "-wal"}) {
                // SQLite finds the log by name, so "journal-wal-wal" must become
                // "journal-wal.db-wal" beside "journal-wal.db". With a rollback journal there is
                // no "-wal" to copy, and the failed copy is ignored.
                QFile::copy(original + suffix, offered + suffix);
            }
        }

        QVERIFY(DatabaseService::replaceDatabase(offered));

        // Fewer than 55 would mean that only the main file was read and the rows in the log were
        // lost.
        QCOMPARE(liveTitles().size(), 55);
        QCOMPARE(liveJournalMode(), liveMode);
        // Closing the last connection folds the log into the main file and deletes it. The next
        // query opens the database again, which shows that the mode is kept in the file and not
        // just in the connection.
        MyDatabase::instance().close();
        QVERIFY(!QFile::exists(DatabaseService::getDatabaseFilePath() + QStringLiteral("-wal")));
        QCOMPARE(liveJournalMode(), liveMode);
        // Puts the rollback journal and a small content back for what follows;
        // failedReplacementKeepsTheOldContent relies on this mode.
        MyDatabase::instance().execute(QStringLiteral("PRAGMA journal_mode = delete"));
        QVERIFY(DatabaseService::replaceDatabase(
            backupFile(QStringLiteral("back.db"), QStringLiteral("live card"))));
    }

    void leftoverWorkFoldersAreRemoved_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<int>("lockAgeSeconds");
        QTest::addColumn<bool>("removed");
        QTest::newRow("no lock file") << "none" << 0 << true;
        QTest::newRow("an empty lock file from long ago") << "empty" << 3600 << true;
        QTest::newRow("an empty lock file being written") << "empty" << 0 << false;
        // The lock is as old as that of the removed folder, so the row shows that age does not
        // count while the owner runs.
        QTest::newRow("held by a running process") << "held" << 3600 << false;
    }

    // Work folders of processes that ended without removing them go at the
    // next start; the folder of a running process stays.
    void leftoverWorkFoldersAreRemoved()
    {
        QFETCH(QString, lock);
        QFETCH(int, lockAgeSeconds);
        QFETCH(bool, removed);
        std::optional<PrivateTempFolder> running;
        QString folder = QDir(PrivateTempFolder::root()).filePath("vintrel-candidate-left");
        if (lock == QLatin1String("held")) {
            // A real PrivateTempFolder of this process takes its own lock; its path then stands in
            // for the leftover folder.
            running.emplace(QStringLiteral("vintrel-candidate"));
            folder = running->path();
        }
        QDir().mkpath(folder);
        // A file inside makes sure that the removal takes a folder with content.
        QFile(folder + QStringLiteral("/candidate.db")).open(QIODevice::WriteOnly);
        QFile lockFile(folder + QStringLiteral("/.in-use"));
        if (lock == QLatin1String("empty")) {
            QVERIFY(lockFile.open(QIODevice::WriteOnly));
        }
        if (lockFile.exists()) {
            // Setting a file time needs an open file, and ReadWrite does not truncate, so the
            // content of a held lock stays as it is.
            lockFile.open(QIODevice::ReadWrite);
            lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-lockAgeSeconds),
                                 QFileDevice::FileModificationTime);
            lockFile.close();
        }

        PrivateTempFolder::removeLeftovers();

        QCOMPARE(!QFileInfo::exists(folder), removed);
        // Clears what was rightly kept, so the next row starts without a folder or lock from this
        // one.
        QDir(folder).removeRecursively();
    }

    void fullDiskWhileCheckingIsNoRefusal_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<qint64>("room");
        // The private copy cannot be written at all, or the copy fits but
        // its upgrade cannot grow it.
        QTest::newRow("copying the offered file") << 3 << qint64(-1);
        QTest::newRow("upgrading the copy") << 2 << qint64(0);
    }

    // A full disk while the offered file is checked is the machine's fault,
    // not the file's: the caller hears of a failure, never "not a valid
    // backup", and the live database keeps its content.
    void fullDiskWhileCheckingIsNoRefusal()
    {
        QFETCH(int, version);
        QFETCH(qint64, room);
        const QString path = backupFile(QStringLiteral("full-disk-%1.db").arg(version),
                                        QStringLiteral("never arrives"), version);
        const QStringList before = liveTitles();
        QString failure;
        try {
            // The limit starts after the backup is written and ends with the try block, also when
            // an exception leaves it. For a file of 20480 bytes, room -1 allows 20479, one byte
            // too few for the copy, and room 0 allows the copy but no further page.
            const FileSizeLimit full(QFileInfo(path).size() + room);
            DatabaseService::replaceDatabase(path);
        } catch (const InvalidBackupException &) {
            QFAIL("a full disk was reported as an invalid backup");
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        // Also catches a quiet end: if replaceDatabase merely returned true or false, the text
        // would still be empty.
        QVERIFY2(!failure.isEmpty(), "the failed check was not reported");
        QCOMPARE(liveTitles(), before);
    }

    void failedReplacementKeepsTheOldContent()
    {
        const QString path =
            backupFile(QStringLiteral("other.db"), QStringLiteral("never arrives"));
        const QStringList before = liveTitles();
        // A reader on another connection holds the file: the replacement cannot commit.
        SqliteConnection reader(DatabaseService::getDatabaseFilePath());
        // BEGIN alone takes no lock in SQLite. The shared lock comes with the first step, and as
        // the statement is not run to its end, it is held. With a rollback journal this blocks a
        // commit by another connection; with a write-ahead log it would not.
        reader.execute(QStringLiteral("BEGIN"));
        // Declared after the connection and so destroyed before it, as a statement must not
        // outlive its connection.
        SqliteStatement hold = reader.prepare(QStringLiteral("SELECT * FROM kelo_card_rows"));
        QVERIFY(hold.step());
        QVERIFY_THROWS_EXCEPTION(std::exception, DatabaseService::replaceDatabase(path));
        reader.execute(QStringLiteral("COMMIT"));
        QCOMPARE(liveTitles(), before);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseService)
#include "test_database_service.moc"
