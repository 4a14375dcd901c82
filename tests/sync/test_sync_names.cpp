/*
 * Checks the text handling beneath the cloud backup without a server: turning a typed address into
 * the backup folder's URL, building and reading file names that carry a time, and parsing the XML
 * a WebDAV server returns for a folder. Most cases are tables, where a _data function supplies
 * rows to the test of the same name. Invalid input has two outcomes here: a name without a usable
 * time gives no value, while an unreadable listing throws.
 */
#include "sync/backup_file_names.h"
#include "sync/webdav_listing.h"
#include "sync/webdav_sync_config.h"

#include <QtTest>

// The names in the backup folder, the folder's address and its listing.
class TestSyncNames : public QObject {
    Q_OBJECT

private slots:
    void folderAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder");
        // An address that is empty or only spaces falls back to the default endpoint, so a blank
        // field still gives a complete folder address.
        QTest::newRow("empty: the default endpoint")
            << QString() << QStringLiteral("https://dav.jianguoyun.com/dav/vintrel/");
        QTest::newRow("only spaces")
            << QStringLiteral("  ") << QStringLiteral("https://dav.jianguoyun.com/dav/vintrel/");
        // This row and the next must give the same folder: the slash before the program's own
        // folder is added when missing and not doubled when present.
        QTest::newRow("with a final slash")
            << QStringLiteral("http://h:8080/dav/") << QStringLiteral("http://h:8080/dav/vintrel/");
        QTest::newRow("without a final slash")
            << QStringLiteral("http://h:8080/dav") << QStringLiteral("http://h:8080/dav/vintrel/");
        QTest::newRow("user information is dropped")
            << QStringLiteral("http://me:pw@h/dav") << QStringLiteral("http://h/dav/vintrel/");
    }

    void folderAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        WebdavSyncConfig config;
        config.webdavHost = typed;
        QCOMPARE(config.folderUrl().adjusted(QUrl::RemoveUserInfo).toString(), folder);
    }

    // The stored form goes through JSON and back. Host and account survive, while the password is
    // left out on writing and is therefore empty after reading; a caller has to fetch it from
    // elsewhere.
    void storedFormHasNoPassword()
    {
        WebdavSyncConfig config;
        config.webdavHost = QStringLiteral("http://h/");
        config.webdavAccount = QStringLiteral("me");
        config.webdavPassword = QStringLiteral("pw");
        const QJsonObject json = config.toJson();
        QVERIFY(!json.contains(QStringLiteral("webdavPassword")));
        QCOMPARE(json.value(QStringLiteral("syncType")).toString(), QStringLiteral("webdav"));
        const WebdavSyncConfig read = WebdavSyncConfig::fromJson(json);
        QCOMPARE(read.webdavHost, config.webdavHost);
        QCOMPARE(read.webdavAccount, config.webdavAccount);
        QVERIFY(read.webdavPassword.isEmpty());
    }

    void fileNames()
    {
        // Each part has two digits, with the year shortened to its last two: 2024-01-01 09:05:03
        // becomes 240101090503. The single-digit hour, minute and second show that zeros are
        // filled in.
        const QDateTime time(QDate(2024, 1, 1), QTime(9, 5, 3));
        QCOMPARE(BackupFileNames::temporaryName(time),
                 QStringLiteral("vintrel_240101090503.db.temp"));
        QCOMPARE(BackupFileNames::finalName(time, false),
                 QStringLiteral("vintrel_240101090503.db"));
        QCOMPARE(BackupFileNames::finalName(time, true),
                 QStringLiteral("vintrel_240101090503_restore.db"));
        // The temporary name contains .db too, so a test for that text anywhere in the name would
        // count a half-sent file as a backup.
        QVERIFY(!BackupFileNames::isBackup(BackupFileNames::temporaryName(time)));
        QVERIFY(BackupFileNames::isTemporary(BackupFileNames::temporaryName(time)));
    }

    void timeInName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("time");
        QTest::newRow("regular") << QStringLiteral("vintrel_240101090503.db")
                                 << QDateTime(QDate(2024, 1, 1), QTime(9, 5, 3));
        // The two-digit year belongs to the 2000s: 99 is read as 2099, not 1999.
        QTest::newRow("restore copy") << QStringLiteral("vintrel_991231235959_restore.db")
                                      << QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59));
        // With two runs of twelve digits the first one counts, whatever text surrounds it. Here
        // 000101000000 gives midnight on 2000-01-01 and the later run is ignored.
        QTest::newRow("first run of twelve") << QStringLiteral("a000101000000b240101090503")
                                             << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0));
        // One digit short of the twelve that make up a time, so the name has none.
        QTest::newRow("eleven digits") << QStringLiteral("vintrel_24010109050.db") << QDateTime();
        QTest::newRow("no digits") << QStringLiteral("backup.db") << QDateTime();
        // Twelve digits are not enough: 13 in the month's place is no date, and the result is no
        // value rather than a time rolled over into the next year.
        QTest::newRow("month 13") << QStringLiteral("vintrel_241301090503.db") << QDateTime();
    }

    void timeInName()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, time);
        // A missing value is turned into an invalid QDateTime, which is what the rows without a
        // time expect.
        QCOMPARE(BackupFileNames::extractDatetimeFromFilename(name).value_or(QDateTime()), time);
    }

    void listing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("timed");
        // A folder listing also has an entry for the folder itself, marked as a collection. The
        // parser must leave it out, or the folder would appear among the backups.
        const QByteArray folder = "<D:response><D:href>/dav/vintrel/</D:href><D:propstat><D:prop>"
                                  "<D:resourcetype><D:collection/></D:resourcetype></D:prop>"
                                  "</D:propstat></D:response>";
        // Builds the entry of one file: the empty resourcetype says that it is not a collection.
        // An empty time leaves the whole getlastmodified element out instead of writing an empty
        // one.
        auto file = [](const QByteArray &href, const QByteArray &modified) {
            return "<D:response><D:href>" + href +
                   "</D:href><D:propstat><D:prop><D:resourcetype/>" +
                   (modified.isEmpty()
                        ? QByteArray()
                        : "<D:getlastmodified>" + modified + "</D:getlastmodified>") +
                   "</D:prop></D:propstat></D:response>";
        };
        auto multistatus = [](const QByteArray &responses) {
            return "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:multistatus xmlns:D=\"DAV:\">" +
                   responses + "</D:multistatus>";
        };
        const QByteArray modified = "Tue, 15 Dec 2026 11:42:30 GMT";
        // There are no entries to look at here, so the value for timed has no effect.
        QTest::newRow("empty folder") << multistatus(folder) << QStringList() << true;
        QTest::newRow("files after the folder")
            << multistatus(folder + file("/dav/vintrel/vintrel_240101090503.db", modified) +
                           file("/dav/vintrel/vintrel_240101090504.db.temp", modified))
            << QStringList{"vintrel_240101090503.db", "vintrel_240101090504.db.temp"} << true;
        // The href may be a full address and may be percent-encoded. The name is its last part
        // after decoding: my%20copy%2Edb becomes my copy.db.
        QTest::newRow("whole address, percent-encoded")
            << multistatus(file("http://h/dav/vintrel/my%20copy%2Edb", modified))
            << QStringList{"my copy.db"} << true;
        // The prefix is the server's choice; what identifies the elements is the DAV: namespace.
        // This entry also has no properties at all and must still be listed.
        QTest::newRow("other prefix, lower case")
            << QByteArray("<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/v/a.db</d:href>"
                          "</d:response></d:multistatus>")
            << QStringList{"a.db"} << false;
        QTest::newRow("no modification time")
            << multistatus(file("/v/b.db", {})) << QStringList{"b.db"} << false;
    }

    void listing()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QFETCH(bool, timed);
        const QList<WebdavEntry> entries = WebdavListing::parse(body);
        QStringList listed;
        for (const WebdavEntry &entry : entries) {
            listed << entry.name;
            // An entry without a usable time is still returned, with an invalid lastModified, so
            // callers have to check it before use.
            QCOMPARE(entry.lastModified.isValid(), timed);
        }
        QCOMPARE(listed, names);
    }

    // These bodies must throw instead of giving an empty list. Otherwise a broken answer would
    // look the same as a backup folder with nothing in it.
    void unreadableListing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("HTML page") << QByteArray("<!DOCTYPE HTML><html><head><title>207 Multi-"
                                                 "Status</title></head><body><hr></body></html>");
        // The one href is complete, but the document ends before its elements are closed. The
        // entry read so far must not be returned as if it were the full listing.
        QTest::newRow("cut off") << QByteArray("<D:multistatus xmlns:D=\"DAV:\"><D:response>"
                                               "<D:href>/v/a.db</D:href>");
        // Well-formed XML with a different root element: being readable as XML is not enough.
        QTest::newRow("other root") << QByteArray("<list><file>a.db</file></list>");
        // The length is given because the text starts with a zero byte, where the constructor
        // would otherwise stop and produce an empty array.
        QTest::newRow("not XML") << QByteArray("\x00\x01garbage", 9);
    }

    void unreadableListing()
    {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, WebdavListing::parse(body));
    }
};

QTEST_GUILESS_MAIN(TestSyncNames)
#include "test_sync_names.moc"
