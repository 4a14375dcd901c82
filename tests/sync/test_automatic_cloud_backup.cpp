/*
 * Checks that the listed kinds of database change lead to exactly one copy on a real WebDAV
 * server, and that a failed upload is shown without losing the change. A test first gets a
 * connected service, then creates the AutomaticCloudBackup, and only then changes the data;
 * results are polled because the upload runs in the event loop. The tests share one server and one
 * database instance, while the remote folder is emptied before each of them.
 */
#include "storage/sqlite_connection.h"
#include "sync_service_fixture.h"
#include "ui/cloudsync/automatic_cloud_backup.h"
#include "ui/shell/shell_services.h"

#include <QSignalSpy>
#include <functional>

// The running application's cloud backup against a real Apache server: every
// kind of change uploads a copy, and a failed upload reaches the red message
// bar.
class TestAutomaticCloudBackup : public SyncServiceFixture {
    Q_OBJECT

private:
    // A service with backup on, connected to the server's folder.
    SyncService &connectedService()
    {
        SyncService &service = configuredService(QStringLiteral("dav"), WebdavTestServer::password);
        service.setSyncEnable(true);
        bool connected = false;
        service.init([&connected] { connected = true; });
        // The callback alone does not tell success, so the status is looked at as well;
        // everyChangeUploads compares the status again, and that comparison is what fails the
        // test.
        if (!QTest::qWaitFor([&] { return connected; }, 20000) ||
            service.getSyncStatus() != SyncStatus::connected) {
            qWarning("The service did not connect");
        }
        return service;
    }

private slots:
    void initTestCase() { startServerWithOneCard(); }

    // everyChangeUploads expects exactly one file, which holds only if the copy of the previous
    // row is gone.
    void init() { QDir(remoteFolder()).removeRecursively(); }

    void cleanupTestCase() { stopServer(); }

    void everyChangeUploads_data()
    {
        using Change = std::function<void(MyDatabase &)>;
        QTest::addColumn<Change>("change");
        QTest::newRow("a card written")
            << Change([](MyDatabase &) { addCard(QStringLiteral("written")); });
        QTest::newRow("a card's tags deleted") << Change([](MyDatabase &db) {
            db.deleteTagsOfKeloCard(db.listKeloCards().first().constFirst().id);
        });
        QTest::newRow("the file replaced by an import")
            << Change([](MyDatabase &db) { db.announceReplaced(MyDatabase::everyTable()); });
        QTest::newRow("another program's change") << Change([](MyDatabase &db) {
            // This write goes through a second connection to the same file, so the MyDatabase
            // object has to find it by refreshIfChangedOutside.
            SqliteConnection(db.path()).execute(
                QStringLiteral("update kelo_card_rows set content = 'outside'"));
            QVERIFY(db.refreshIfChangedOutside());
        });
    }

    void everyChangeUploads()
    {
        QFETCH(std::function<void(MyDatabase &)>, change);
        SyncService &service = connectedService();
        QCOMPARE(service.getSyncStatus(), SyncStatus::connected);
        // Created before the change and kept until the end of the test, so that it is there to
        // react to the change.
        const AutomaticCloudBackup backup(MyDatabase::instance(), service);
        change(MyDatabase::instance());
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(remoteFolder()).size(), 1, 20000);
        QTRY_COMPARE(service.getSyncStatus(), SyncStatus::connected);
    }

    void failedUploadIsShownInRed()
    {
        SyncService &service = connectedService();
        const AutomaticCloudBackup backup(MyDatabase::instance(), service);
        QSignalSpy shown(&ShellServices::instance(), &ShellServices::infoRequested);
        // Stopped only after the connection succeeded, so that the upload itself is what fails.
        m_server.stop();
        addCard(QStringLiteral("saved while the server is away"));
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 20000);
        // The server comes back before the comparisons below, as a failing comparison leaves the
        // function at once and later tests need the server.
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("Cloud backup failed"));
        QCOMPARE(shown.first().at(2).value<QColor>(), ShellServices::errorColor());
        QCOMPARE(service.getSyncStatus(), SyncStatus::unconnected);
        QVERIFY(titlesIn(MyDatabase::instance())
                    .contains(QStringLiteral("saved while the server is away")));
    }
};

QTEST_MAIN(TestAutomaticCloudBackup)
#include "test_automatic_cloud_backup.moc"
