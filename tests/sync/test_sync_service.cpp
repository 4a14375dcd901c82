/*
 * Runs the backup service against a local WebDAV server and checks both ends: the files in the
 * server's folder and the cards in the local database. The folder chosen selects how the server
 * behaves, for instance digest login or an error on one method. Operations are asynchronous, so
 * tests wait for their callback, and tests that stop the server start it again for those that
 * follow. The remote folders are cleared before each test, while the database is shared, so tests
 * compare the cards with a list taken earlier instead of fixed content.
 */
#include "storage/my_database.h"
#include "storage/private_temp_folder.h"
#include "sync/backup_file_names.h"
#include "sync/backup_upload.h"
#include "sync/sync_exceptions.h"
#include "sync/webdav_client.h"
#include "sync_service_fixture.h"

#include <QSignalSpy>
#include <QtTest>

// The cloud backup against a real Apache server: uploads, the clean-up,
// restores and what the user sees when the server fails.
class TestSyncService : public SyncServiceFixture {
    Q_OBJECT

private:
    // With no arguments this is the ordinary case, basic login with the right password. The
    // reference is to a service kept by the fixture.
    SyncService &service(const QString &folder = QStringLiteral("dav"),
                         const QString &password = WebdavTestServer::password)
    {
        return configuredService(folder, password);
    }

    // Turns the asynchronous connection test into a call that returns its error, or a null pointer
    // on success. No answer within 30 seconds counts as an error as well, so callers can simply
    // test the result.
    std::exception_ptr test(SyncService &sync, const QString &folder, const QString &password)
    {
        WebdavSyncConfig config;
        config.webdavHost = m_server.url(folder).toString();
        config.webdavAccount = WebdavTestServer::account;
        config.webdavPassword = password;
        sync.setPasswordOverride(password);
        // The optional tells no answer yet from an answer without error, which is a null
        // exception_ptr. It is shared with the callback so that one arriving after the wait has
        // ended still writes to valid memory.
        const auto result = std::make_shared<std::optional<std::exception_ptr>>();
        sync.saveConfigAndTest(config, [result](std::exception_ptr error) { *result = error; });
        if (!QTest::qWaitFor([&] { return result->has_value(); }, 30000)) {
            return std::make_exception_ptr(std::runtime_error("no answer in time"));
        }
        return **result;
    }

    // Gives an empty string for no error, so a table row can express success as an empty message.
    // An exception not derived from std::exception passes through to the caller.
    static QString messageOf(std::exception_ptr error)
    {
        if (!error) {
            return QString();
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }

    QStringList remoteFiles(const QString &folder = QStringLiteral("dav")) const
    {
        return filesIn(remoteFolder(folder));
    }

    // The finished copies on the server, by name.
    QStringList remoteCopies() const
    {
        QStringList copies = remoteFiles();
        copies.removeIf([](const QString &name) { return !BackupFileNames::isBackup(name); });
        return copies;
    }

    // The last second of a minute, so that moving one second on must carry into the minutes:
    // 000059 is followed by 000100, not 000060.
    static QDateTime uploadStart() { return QDateTime(QDate(2020, 1, 1), QTime(0, 0, 59)); }

    // Copies made earlier, named for times in 2020.
    void seedCopies(int count, const QString &folder = QStringLiteral("dav"))
    {
        // Also called with a count of 0 just to create the folder, since init removes it before
        // each test.
        QDir().mkpath(remoteFolder(folder));
        // Writable for the server's own user too.
        QFile::setPermissions(remoteFolder(folder), QFileDevice::Permissions(0x7777));
        for (int i = 0; i < count; ++i) {
            // The number becomes the seconds of the name, padded to two digits: 7 gives
            // vintrel_200101000007.db. A higher number is therefore a newer copy, and counts up to
            // 60 stay valid times. The content is not a database, as only the names matter here.
            writeFile(
                QDir(remoteFolder(folder))
                    .filePath(
                        QStringLiteral("vintrel_2001010000%1.db").arg(i, 2, 10, QLatin1Char('0'))),
                "old");
        }
    }

    // Local working folders of uploads. Tests expect none after an upload, whether it succeeded or
    // failed, because they would hold a copy of the user's data.
    static QStringList uploadFolders()
    {
        return QDir(PrivateTempFolder::root())
            .entryList({QStringLiteral("vintrel-upload-*")}, QDir::Dirs | QDir::Hidden);
    }

    // The cards of a copy on the server.
    QStringList titlesOfCopy(const QString &name)
    {
        // Opens the file where it lies on the server, so this also shows that what arrived is a
        // working database.
        MyDatabase copy(QDir(remoteFolder()).filePath(name));
        return titlesIn(copy);
    }

    int requests(const QString &method) const
    {
        int count = 0;
        for (const QString &line : m_server.accessLog()) {
            // In the access log the request line stands in quotes, so the quote before the method
            // and the space after it keep a path that contains the same word from being counted.
            count += line.contains(QLatin1Char('"') + method + QLatin1Char(' ')) ? 1 : 0;
        }
        return count;
    }

private slots:
    void initTestCase() { startServerWithOneCard(); }

    // Qt Test calls this before each data row too, so every row starts without these folders. A
    // folder found afterwards was made during that row.
    void init()
    {
        for (const QString &folder :
             QStringList{"dav", "dav-digest", "dav-move500", "dav-propfind500"}) {
            QDir(remoteFolder(folder)).removeRecursively();
        }
    }

    void cleanupTestCase() { stopServer(); }

    void connectionTest_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QString>("message");
        QTest::addColumn<SyncStatus>("status");
        const QString wrong = QStringLiteral("Account or password is wrong");
        QTest::newRow("basic") << "dav"
                               << "secret" << true << QString() << SyncStatus::connected;
        QTest::newRow("digest") << "dav-digest"
                                << "secret" << true << QString() << SyncStatus::connected;
        // Differs from the right password only in the case of one letter.
        QTest::newRow("basic, wrong password")
            << "dav"
            << "Secret" << true << wrong << SyncStatus::unconnected;
        // Differs only by a space at the end, so the password must reach the server as typed,
        // without trimming.
        QTest::newRow("digest, wrong password")
            << "dav-digest"
            << "secret " << true << wrong << SyncStatus::unconnected;
        QTest::newRow("server stopped")
            << "dav"
            << "secret" << false << QStringLiteral("Failed to connect to service")
            << SyncStatus::unconnected;
    }

    void connectionTest()
    {
        QFETCH(QString, folder);
        QFETCH(QString, password);
        QFETCH(bool, serverUp);
        QFETCH(QString, message);
        QFETCH(SyncStatus, status);
        SyncService &sync = service(folder, password);
        // Stopped only once the service is set up, so the connection test itself is what meets the
        // missing server.
        if (!serverUp) {
            m_server.stop();
        }
        const std::exception_ptr error = test(sync, folder, password);
        // Comes before the comparisons because a failed one leaves the function at once, and the
        // server would stay down for the remaining tests.
        if (!serverUp) {
            QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        }
        QCOMPARE(messageOf(error), message);
        QCOMPARE(sync.getSyncStatus(), status);
        // init removed the folder, so its presence shows that a successful connection test creates
        // it. A failed one must leave nothing behind.
        QCOMPARE(QFileInfo(remoteFolder(folder)).isDir(), message.isEmpty());
    }

    void otherHttpErrorCarriesItsDescription()
    {
        SyncService &sync = service(QStringLiteral("not-shared"));
        const QString message = messageOf(test(sync, QStringLiteral("not-shared"), "secret"));
        QVERIFY2(message.contains(QLatin1String("Forbidden")), qPrintable(message));
        // The message is meant for the user, so the password used for the request must not appear
        // in it.
        QVERIFY(!message.contains(QLatin1String("secret")));
    }

    void backupKeepsTwentyFiveCopies_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("earlier");
        QTest::addColumn<int>("backups");
        QTest::addColumn<int>("kept");
        // How many of the seeded copies, counted from number 00, must be gone at the end.
        QTest::addColumn<int>("oldestRemoved");
        QTest::newRow("empty folder") << "dav" << 0 << 1 << 1 << 0;
        QTest::newRow("24 copies: one more, none removed") << "dav" << 24 << 1 << 25 << 0;
        QTest::newRow("25 copies: the oldest goes") << "dav" << 25 << 1 << 25 << 1;
        QTest::newRow("27 backups leave 25") << "dav" << 25 << 2 << 25 << 2;
        // A folder that already holds more than 25 is not cut down to 25. The backup adds one and
        // removes one, so copies the user has gathered do not vanish in one go.
        QTest::newRow("30 copies keep their count") << "dav" << 30 << 1 << 30 << 1;
        QTest::newRow("digest, 25 copies") << "dav-digest" << 25 << 1 << 25 << 1;
    }

    void backupKeepsTwentyFiveCopies()
    {
        QFETCH(QString, folder);
        QFETCH(int, earlier);
        QFETCH(int, backups);
        QFETCH(int, kept);
        QFETCH(int, oldestRemoved);
        seedCopies(earlier, folder);
        SyncService &sync = service(folder);
        QStringList made;
        for (int i = 0; i < backups; ++i) {
            if (i > 0) {
                // Names resolve to one second. Waiting gives the second backup a name of its own
                // time instead of one moved on because the first is taken.
                waitForNextSecond();
            }
            const SyncOutcome outcome =
                waitFor([&](SyncService::Done done) { sync.backupNow(done); });
            QVERIFY2(outcome.ok, qPrintable(outcome.error));
            // The count grows to 25, or stays at the earlier number if that was higher. With 24
            // earlier it is min(25, 25) = 25; with 25 and the second backup min(27, 25) = 25; with
            // 30 it is min(31, 30) = 30.
            QCOMPARE(outcome.kept, qMin(earlier + i + 1, qMax(earlier, 25)));
            made << outcome.file;
        }
        const QStringList files = remoteFiles(folder);
        QCOMPARE(files.size(), kept);
        for (const QString &name : made) {
            QVERIFY2(files.contains(name), qPrintable(name));
        }
        for (int i = 0; i < earlier; ++i) {
            const QString name =
                QStringLiteral("vintrel_2001010000%1.db").arg(i, 2, 10, QLatin1Char('0'));
            // Removal goes strictly from the oldest. After two backups on 25 copies, 00 and 01 are
            // gone and 02 to 24 remain, which with the two new ones makes 25.
            QCOMPARE(files.contains(name), i >= oldestRemoved);
        }
        QCOMPARE(sync.getSyncStatus(), SyncStatus::connected);
        QVERIFY(sync.latestSyncUnixTimestamp() > 0);
        QVERIFY(uploadFolders().isEmpty());
    }

    void leftoverTemporaryFilesAreRemoved()
    {
        // The finished copy beside the temporary file shows that the clean-up tells the two apart:
        // one must stay and the other go.
        seedCopies(1);
        writeFile(QDir(remoteFolder()).filePath(QStringLiteral("vintrel_200101000001.db.temp")),
                  "half");
        SyncService &sync = service();
        const SyncOutcome outcome = waitFor([&](SyncService::Done done) { sync.backupNow(done); });
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(remoteFiles(),
                 QStringList({QStringLiteral("vintrel_200101000000.db"), outcome.file}));
    }

    void uploadNeverReplacesACopy_data()
    {
        QTest::addColumn<bool>("forRestore");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("uploaded"); // empty: no free name, the upload fails
        // Every upload starts at 2020-01-01 00:00:59.
        QTest::newRow("second taken: the next minute's first")
            << false << QStringList{"vintrel_200101000059.db"} << "vintrel_200101000100.db";
        QTest::newRow("restore copy of the second taken")
            << true << QStringList{"vintrel_200101000059_restore.db"}
            << "vintrel_200101000100_restore.db";
        // The suffix makes it a different name, so the two kinds of copy do not take each other's
        // place for the same second.
        QTest::newRow("a regular copy leaves the restore name free")
            << true << QStringList{"vintrel_200101000059.db"} << "vintrel_200101000059_restore.db";
        // Taken names are passed one by one until a free one is found: 000059, 000100 and 000101
        // exist, so the copy becomes 000102.
        QTest::newRow("three seconds taken")
            << false
            << QStringList{"vintrel_200101000059.db", "vintrel_200101000100.db",
                           "vintrel_200101000101.db"}
            << "vintrel_200101000102.db";
        // Sixty names from 00:00:59 to 00:01:58. With all of them taken the upload must fail, so
        // the search for a free name has an end.
        QStringList minute;
        for (int second = 0; second < 60; ++second) {
            minute << BackupFileNames::finalName(uploadStart().addSecs(second), false);
        }
        QTest::newRow("a minute taken") << false << minute << QString();
    }

    void uploadNeverReplacesACopy()
    {
        QFETCH(bool, forRestore);
        QFETCH(QStringList, taken);
        QFETCH(QString, uploaded);
        seedCopies(0);
        for (const QString &name : taken) {
            // Each file holds its own name as content, so the last loop can tell whether it was
            // overwritten.
            writeFile(QDir(remoteFolder()).filePath(name), name.toUtf8());
        }
        WebdavSyncConfig config;
        config.webdavHost = m_server.url(QStringLiteral("dav")).toString();
        const auto client = std::make_shared<WebdavClient>(
            config.folderUrl(), WebdavTestServer::account, WebdavTestServer::password);
        const SyncOutcome outcome = waitFor([&](BackupUpload::Done done) {
            // Started directly and not through SyncService because the start time can be given
            // here, which makes the resulting name predictable.
            BackupUpload::start(
                client, uploadStart(), forRestore, [] {}, done);
        });
        QCOMPARE(outcome.ok, !uploaded.isEmpty());
        // A failed upload must report no file: the expected name is then empty.
        QCOMPARE(outcome.file, uploaded);
        QStringList copies = taken;
        if (!uploaded.isEmpty()) {
            copies << uploaded;
            QCOMPARE(titlesOfCopy(uploaded), titlesIn(MyDatabase::instance()));
        }
        copies.sort();
        // The exact list, so neither a missing old copy nor an extra one under another name goes
        // unnoticed.
        QCOMPARE(remoteCopies(), copies);
        for (const QString &name : taken) {
            QFile copy(QDir(remoteFolder()).filePath(name));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), name.toUtf8());
        }
    }

    // Its own copy is never shown as one made elsewhere, also when it got a later second's name.
    void copyNamedForALaterSecondIsNoNewerThanTheUpload()
    {
        // Five seconds from now on are taken, which leaves room for the time until the backup
        // starts. If it starts two seconds later, it still finds three names taken and has to use
        // a later one.
        seedCopies(0);
        const QDateTime now = QDateTime::currentDateTime();
        for (int second = 0; second < 5; ++second) {
            writeFile(QDir(remoteFolder())
                          .filePath(BackupFileNames::finalName(now.addSecs(second), false)),
                      "taken");
        }
        SyncService &sync = service();
        const SyncOutcome outcome = waitFor([&](SyncService::Done done) { sync.backupNow(done); });
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        // The entry has no modification time, so the answer rests on the time in the name. That
        // lies after the start of the upload, so comparing with the start alone would call the
        // copy newer.
        QVERIFY(!sync.isNewerThanLastUpload({outcome.file, outcome.file, QDateTime()}));
    }

    void automaticBackupFailures_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("fault");
        // One entry per finished file expected on the server. The real names depend on the clock,
        // so the word copy stands for each.
        QTest::addColumn<QStringList>("remote");
        QTest::newRow("wrong password") << "dav"
                                        << "wrong"
                                        << "" << QStringList();
        QTest::newRow("server stopped") << "dav"
                                        << "secret"
                                        << "stop" << QStringList();
        // The data arrives under its temporary name, but renaming it fails. No finished copy may
        // appear, and the temporary file must be gone as well.
        QTest::newRow("MOVE answers 500") << "dav-move500"
                                          << "secret"
                                          << "" << QStringList();
        // The copy is there; the failed listing is still reported.
        QTest::newRow("PROPFIND answers 500") << "dav-propfind500"
                                              << "secret"
                                              << "" << QStringList{"copy"};
        QTest::newRow("listing is no XML") << "dav-garbage"
                                           << "secret"
                                           << "" << QStringList{"copy"};
    }

    void automaticBackupFailures()
    {
        QFETCH(QString, folder);
        QFETCH(QString, password);
        QFETCH(QString, fault);
        QFETCH(QStringList, remote);
        // init does not clear the folder dav-garbage, so a copy from an earlier run of a test
        // would otherwise be counted here.
        QDir(remoteFolder(folder)).removeRecursively();
        SyncService &sync = service(folder, WebdavTestServer::password);
        // Starts from a working connection, so the unconnected status at the end is the result of
        // the failed backup.
        QVERIFY(!test(sync, folder, WebdavTestServer::password));
        sync.setSyncEnable(true);
        sync.setPasswordOverride(password);
        // The client of the test stays; a wrong password reaches it through a new test.
        if (password != WebdavTestServer::password) {
            QVERIFY(test(sync, folder, password));
        }
        if (fault == QLatin1String("stop")) {
            m_server.stop();
        }
        const QStringList cards = titlesIn(MyDatabase::instance());
        // Created after the connection tests so that it counts only what the automatic backup
        // reports.
        QSignalSpy messages(&sync, &SyncService::failureMessage);
        sync.backupDatabaseIfEnable();
        // backupDatabaseIfEnable takes no callback, so the message is the sign that it has ended.
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 20000);
        if (fault == QLatin1String("stop")) {
            QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        }
        // The automatic backup shows the same general message for each of these causes, unlike the
        // connection test, whose message names the cause.
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Cloud backup failed"));
        QCOMPARE(sync.getSyncStatus(), SyncStatus::unconnected);
        QStringList finished;
        for (const QString &name : remoteFiles(folder)) {
            // A name ending in .temp would be a half-finished upload. What passes this check is
            // counted as a finished copy.
            QVERIFY2(!name.endsWith(QLatin1String(".temp")), qPrintable(name));
            finished << QStringLiteral("copy");
        }
        QCOMPARE(finished, remote);
        QCOMPARE(titlesIn(MyDatabase::instance()), cards);
        QVERIFY(uploadFolders().isEmpty());
    }

    void listingFailures_data()
    {
        QTest::addColumn<QString>("folder");
        // Part of the text expected in the outcome. An unreadable listing must not end as a
        // successful but empty one.
        QTest::addColumn<QString>("error");
        QTest::newRow("PROPFIND answers 500") << "dav-propfind500"
                                              << "HTTP 500";
        QTest::newRow("listing is no XML") << "dav-garbage"
                                           << "not readable";
    }

    void listingFailures()
    {
        QFETCH(QString, folder);
        QFETCH(QString, error);
        SyncService &sync = service(folder);
        const SyncOutcome outcome =
            waitFor([&](SyncService::Done done) { sync.listBackupFiles(done); });
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.error.contains(error), qPrintable(outcome.error));
    }

    void listNewestFirstWithoutTemporaryFiles()
    {
        seedCopies(3);
        // Its time is later than that of the other files, so it would head the list if temporary
        // files were not left out.
        writeFile(QDir(remoteFolder()).filePath(QStringLiteral("vintrel_200101000009.db.temp")),
                  "x");
        // Written after the seeded copies but dated second 01, so it belongs in the middle: the
        // order follows the names, not the times of writing.
        writeFile(QDir(remoteFolder()).filePath(QStringLiteral("vintrel_200101000001_restore.db")),
                  "x");
        SyncService &sync = service();
        const SyncOutcome outcome =
            waitFor([&](SyncService::Done done) { sync.listBackupFiles(done); });
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QStringList names;
        for (const WebdavEntry &entry : outcome.files) {
            names << entry.name;
            QVERIFY(entry.lastModified.isValid());
        }
        // For the same second the restore copy comes before the regular one. This is also the
        // plain descending order of names, as the underscore sorts above the full stop.
        QCOMPARE(names, QStringList({"vintrel_200101000002.db", "vintrel_200101000001_restore.db",
                                     "vintrel_200101000001.db", "vintrel_200101000000.db"}));
    }

    void newerThanLastUpload_data()
    {
        // In milliseconds since the epoch, the unit in which the setting is stored; 0 means that
        // there has been no upload.
        QTest::addColumn<qint64>("lastUpload");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<bool>("newer");
        const QDateTime noon(QDate(2024, 1, 1), QTime(12, 0, 0));
        const qint64 atNoon = noon.toMSecsSinceEpoch();
        QTest::newRow("a second later")
            << atNoon << "vintrel_240101120001.db" << QDateTime() << true;
        // The comparison is strict: the copy made by the last upload itself carries that time and
        // is not newer.
        QTest::newRow("the same second")
            << atNoon << "vintrel_240101120000.db" << QDateTime() << false;
        // An hour later and still not newer: a restore copy holds the data that a restore
        // replaced, so it is no sign of newer work.
        QTest::newRow("restore copy")
            << atNoon << "vintrel_240101130000_restore.db" << QDateTime() << false;
        // Without an earlier upload there is nothing to compare with, so no copy counts as newer.
        QTest::newRow("nothing uploaded yet")
            << qint64(0) << "vintrel_240101130000.db" << QDateTime() << false;
        // The server's modification time is used when the name gives none. With neither, as in the
        // next row, the answer is no.
        QTest::newRow("no time in the name: the server's")
            << atNoon << "copy.db" << noon.addSecs(1) << true;
        QTest::newRow("no time anywhere") << atNoon << "copy.db" << QDateTime() << false;
    }

    void newerThanLastUpload()
    {
        QFETCH(qint64, lastUpload);
        QFETCH(QString, name);
        QFETCH(QDateTime, modified);
        QFETCH(bool, newer);
        SettingsStore settings(m_dataDir.filePath(QStringLiteral("amber.json")));
        // Written before the service is created, so it is there whenever the service reads it.
        settings.write(QStringLiteral("sync_latest_timestamp"), QJsonValue(lastUpload));
        const SyncService sync(settings, QStringLiteral("amber"));
        QCOMPARE(sync.isNewerThanLastUpload({name, name, modified}), newer);
    }

    void restoreReplacesAndKeepsTheCurrentData()
    {
        SyncService &sync = service();
        const SyncOutcome backedUp = waitFor([&](SyncService::Done done) { sync.backupNow(done); });
        QVERIFY2(backedUp.ok, qPrintable(backedUp.error));
        const QStringList before = titlesIn(MyDatabase::instance());
        // This card exists only locally. The restore must remove it from the database, yet keep it
        // in the copy made of the replaced data.
        addCard(QStringLiteral("written after the backup"));
        waitForNextSecond();
        const SyncOutcome restored =
            waitFor([&](SyncService::Done done) { sync.restoreBackupFile(backedUp.file, done); });
        QVERIFY2(restored.ok, qPrintable(restored.error));
        QCOMPARE(titlesIn(MyDatabase::instance()), before);
        // For a restore, the outcome names the copy of the data that was replaced, not the file
        // that was restored.
        QVERIFY(restored.file.endsWith(QLatin1String("_restore.db")));
        QVERIFY(titlesOfCopy(restored.file).contains(QStringLiteral("written after the backup")));
        QCOMPARE(sync.getSyncStatus(), SyncStatus::connected);
    }

    void damagedCopyIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("not a database\n");
        QTest::newRow("empty") << QByteArray();
        // This value and the next are markers: the test replaces them with bytes derived from a
        // real backup, which does not exist yet when the rows are built.
        QTest::newRow("database cut in half") << QByteArray("cut");
        QTest::newRow("page overwritten") << QByteArray("overwritten");
    }

    void damagedCopyIsRefused()
    {
        QFETCH(QByteArray, bytes);
        SyncService &sync = service();
        const SyncOutcome backedUp = waitFor([&](SyncService::Done done) { sync.backupNow(done); });
        QVERIFY2(backedUp.ok, qPrintable(backedUp.error));
        const QString damaged = QStringLiteral("vintrel_200101000000.db");
        QFile copy(QDir(remoteFolder()).filePath(backedUp.file));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        const QByteArray whole = copy.readAll();
        if (bytes == "cut") {
            bytes = whole.left(whole.size() / 2);
        } else if (bytes == "overwritten") {
            bytes = whole;
            // Overwrites 512 bytes starting 4096 before the end. The length and, in a larger file,
            // the beginning stay as they were, so the damage is only found by examining the
            // content, not by looking at the header or size.
            bytes.replace(whole.size() - 4096, 512, QByteArray(512, '\xee'));
        }
        writeFile(QDir(remoteFolder()).filePath(damaged), bytes);
        // The row's name makes the title unique. The card is newer than the backup, so it would be
        // lost if the refused file replaced the database.
        addCard(QStringLiteral("must survive ") + QString::fromLatin1(QTest::currentDataTag()));
        const QStringList cards = titlesIn(MyDatabase::instance());
        QSignalSpy messages(&sync, &SyncService::failureMessage);
        waitForNextSecond();
        const SyncOutcome restored =
            waitFor([&](SyncService::Done done) { sync.restoreBackupFile(damaged, done); });
        QVERIFY(!restored.ok);
        QCOMPARE(restored.message, QStringLiteral("Not valid backup file of vintrel"));
        // One message for one failed restore, with the same text as in the outcome, so the user is
        // not told twice.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(), restored.message);
        QCOMPARE(titlesIn(MyDatabase::instance()), cards);
        // The file named in the outcome must exist on the server even though the restore was
        // refused.
        QVERIFY(remoteFiles().contains(restored.file));
        QCOMPARE(sync.getSyncStatus(), SyncStatus::unconnected);
    }

    void changesInQuickSuccessionUploadOneAfterTheOther()
    {
        SyncService &sync = service();
        QVERIFY(!test(sync, QStringLiteral("dav"), WebdavTestServer::password));
        sync.setSyncEnable(true);
        // Counted as a difference, since the log also holds the requests of earlier tests.
        const int putsBefore = requests(QStringLiteral("PUT"));
        QList<SyncStatus> statuses;
        // Connected after the connection test, so its status changes are not in the list.
        connect(&sync, &SyncService::statusChanged, this,
                [&](SyncStatus status) { statuses << status; });
        // The loop does not return to the event loop between the calls, so the second and third
        // request arrive while the first is still under way.
        for (const QString &title : QStringList{"quick 1", "quick 2", "quick 3"}) {
            addCard(title);
            sync.backupDatabaseIfEnable();
        }
        QTRY_COMPARE_WITH_TIMEOUT(statuses.size(), 4, 20000);
        // The second and third request merged into one upload after the first.
        QCOMPARE(statuses, QList<SyncStatus>({SyncStatus::syncing, SyncStatus::connected,
                                              SyncStatus::syncing, SyncStatus::connected}));
        QCOMPARE(requests(QStringLiteral("PUT")) - putsBefore, 2);
        const QStringList files = remoteFiles();
        // The merged upload must contain the last change: data captured at the time of the second
        // request would lack it.
        QVERIFY(titlesOfCopy(files.constLast()).contains(QStringLiteral("quick 3")));
    }

    void serverKilledDuringTheUpload()
    {
        // A database large enough to take a while to send.
        MyDatabase::instance().transaction([] {
            for (int i = 0; i < 40; ++i) {
                addCard(QStringLiteral("large %1").arg(i), QString(1 << 20, QChar(u'a' + i % 26)));
            }
        });
        const QStringList cards = titlesIn(MyDatabase::instance());
        SyncService &sync = service();
        QVERIFY(!test(sync, QStringLiteral("dav"), WebdavTestServer::password));
        bool killed = false;
        connect(&sync, &SyncService::uploadProgress, this, [&](qint64 sent, qint64 total) {
            // Kills once, and only with part of the data sent: with nothing or everything sent, it
            // would not be an interruption in the middle.
            if (!killed && sent > 0 && sent < total) {
                killed = true;
                m_server.kill();
            }
        });
        const SyncOutcome outcome = waitFor([&](SyncService::Done done) { sync.backupNow(done); });
        // If the upload finished before it could be interrupted, the test fails here instead of
        // passing without having tested anything.
        QVERIFY(killed);
        QVERIFY(!outcome.ok);
        QCOMPARE(sync.getSyncStatus(), SyncStatus::unconnected);
        QVERIFY(uploadFolders().isEmpty());
        QCOMPARE(titlesIn(MyDatabase::instance()), cards);
        for (const QString &name : remoteFiles()) {
            // A name ending in .db would present incomplete data as a finished copy. A temporary
            // file is allowed at this point.
            QVERIFY2(!name.endsWith(QLatin1String(".db")), qPrintable(name));
        }
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        // What an interrupted upload may leave on other servers goes with the next backup.
        writeFile(QDir(remoteFolder()).filePath(QStringLiteral("vintrel_200101000000.db.temp")),
                  "half");
        const SyncOutcome next = waitFor([&](SyncService::Done done) { sync.backupNow(done); });
        QVERIFY2(next.ok, qPrintable(next.error));
        // Exactly one file: the new copy is there and the leftover is gone.
        QCOMPARE(remoteFiles(), QStringList{next.file});
    }

    void slowServerTimesOutWithoutBlocking()
    {
        SyncService &slow = service();
        // In milliseconds. Kept short so that the wait for a silent server ends soon.
        slow.setTimeout(1000);
        // Done while the server still answers, so that the backup alone meets the pause.
        QVERIFY(!test(slow, QStringLiteral("dav"), WebdavTestServer::password));
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(50);
        // A paused server is still running but gives no answer, so the request can end only
        // through the timeout.
        m_server.pause();
        QElapsedTimer clock;
        clock.start();
        const SyncOutcome outcome = waitFor([&](SyncService::Done done) { slow.backupNow(done); });
        const qint64 elapsed = clock.elapsed();
        // Resumed before the checks, because a failed one would leave the server paused for the
        // end of the run.
        m_server.resume();
        QVERIFY(!outcome.ok);
        // Far above the timeout of one second, to allow for a slow machine and several steps, but
        // low enough to notice a timeout that has no effect.
        QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
        // The event loop kept turning while the request waited.
        QVERIFY2(ticks >= elapsed / 50 / 2, qPrintable(QStringLiteral("%1 ticks").arg(ticks)));
        QCOMPARE(slow.getSyncStatus(), SyncStatus::unconnected);
    }
};

QTEST_GUILESS_MAIN(TestSyncService)
#include "test_sync_service.moc"
