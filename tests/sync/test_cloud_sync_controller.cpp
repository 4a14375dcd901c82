#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "sync/sync_service.h"
#include "sync_test_support.h"
#include "ui/cloudsync/cloud_sync_controller.h"
#include "ui/cloudsync/cloud_sync_status.h"
#include "ui/shell/shell_services.h"
#include "webdav_test_server.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

namespace {
// The messages Qt's log received while a test ran.
QStringList loggedLines;
void keepLogLine(QtMsgType, const QMessageLogContext &, const QString &line)
{
    loggedLines << line;
}
} // namespace

// The cloud backup screen's controller against a real Apache server: the
// form's check, the labels of each state, saving and testing the server, and
// restoring a copy after the confirmation.
class TestCloudSyncController : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dataDir;
    WebdavTestServer m_server;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<SyncService> m_service;
    int m_count = 0;

    // A fresh service with backup switched on and no configuration.
    SyncService &freshService()
    {
        m_service.reset();
        m_settings = std::make_unique<SettingsStore>(
            m_dataDir.filePath(QStringLiteral("settings-%1.json").arg(++m_count)));
        m_service = std::make_unique<SyncService>(*m_settings, QStringLiteral("test"));
        m_service->setTimeout(5000);
        m_service->setSyncEnable(true);
        return *m_service;
    }

    QString remoteFolder() const
    {
        return QDir(m_server.dataPath(QStringLiteral("dav"))).filePath(QStringLiteral("vintrel"));
    }

    // Presses the button and waits for the test to end: the messages shown.
    static QStringList pressAndWait(CloudSyncController &controller)
    {
        QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);
        QSignalSpy unfocused(&controller, &CloudSyncController::unfocusRequested);
        controller.saveAndConnect();
        if (!QTest::qWaitFor([&] { return !messages.isEmpty() || !unfocused.isEmpty(); }, 20000)) {
            return {QStringLiteral("no answer in time")};
        }
        QStringList shown;
        for (const QList<QVariant> &message : messages) {
            shown << message.at(0).toString();
        }
        return shown;
    }

private slots:
    void initTestCase()
    {
        // No keychain in these tests: the password is kept in memory.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        AppPaths::setDataDirectory(m_dataDir.path());
        addCard(QStringLiteral("first card"));
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void init() { QDir(remoteFolder()).removeRecursively(); }

    void cleanupTestCase()
    {
        m_service.reset();
        m_server.stop();
    }

    void labelsFollowTheStatus_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<QString>("rowText");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("actionEnabled");

        QTest::newRow("unset") << true << SyncStatus::unset << "(unset)" << "Save and connect"
                               << true;
        QTest::newRow("connected") << true << SyncStatus::connected << "(connected)"
                                   << "Connected" << false;
        QTest::newRow("syncing") << true << SyncStatus::syncing << "(syncing)" << "Connected"
                                 << false;
        QTest::newRow("failed") << true << SyncStatus::unconnected << "(failed)"
                                << "Unconnected, click to retry" << true;
        QTest::newRow("switched off") << false << SyncStatus::unset << "(unset)"
                                      << "Save and connect" << false;
    }

    void labelsFollowTheStatus()
    {
        QFETCH(bool, enabled);
        QFETCH(SyncStatus, status);
        QFETCH(QString, rowText);
        QFETCH(QString, action);
        QFETCH(bool, actionEnabled);
        SyncService &service = freshService();
        CloudSyncController controller(service);
        CloudSyncStatus row(service, nullptr);
        QSignalSpy changed(&controller, &CloudSyncController::statusChanged);
        QSignalSpy rowChanged(&row, &CloudSyncStatus::changed);

        controller.setEnabled(enabled);
        service.setSyncStatus(status);

        QCOMPARE(controller.status(), int(status));
        QCOMPARE(row.textKey(), rowText);
        QCOMPARE(row.failed(), status == SyncStatus::unconnected);
        QCOMPARE(controller.actionKey(), action);
        QCOMPARE(controller.actionEnabled(), actionEnabled);
        QCOMPARE(changed.isEmpty(), enabled && status == SyncStatus::unset);
        QCOMPARE(rowChanged.isEmpty(), status == SyncStatus::unset);
    }

    void formIsChecked_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("accountError");
        QTest::addColumn<QString>("passwordError");

        const QString empty = QStringLiteral("This field cant be empty");
        QTest::newRow("both empty") << "" << "" << empty << empty;
        QTest::newRow("account of spaces") << "  " << "secret" << empty << "";
        QTest::newRow("no password") << "test" << "" << "" << empty;
    }

    // A refused form changes nothing: no configuration is stored, no request made.
    void formIsChecked()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, accountError);
        QFETCH(QString, passwordError);
        SyncService &service = freshService();
        CloudSyncController controller(service);
        controller.setAccount(account);
        controller.setPassword(password);

        controller.saveAndConnect();

        QCOMPARE(controller.accountError(), accountError);
        QCOMPARE(controller.passwordError(), passwordError);
        QCOMPARE(service.getSyncStatus(), SyncStatus::unset);
        QVERIFY(!service.loadConfig().has_value());
        // Typing in a field takes its error away.
        controller.setAccount(account + 'x');
        QCOMPARE(controller.accountError(), QString());
        QCOMPARE(controller.passwordError(), passwordError);
    }

    void savesAndTests_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<QString>("action");

        QTest::newRow("a good server, spaces around")
            << " @dav " << " secret " << QString() << SyncStatus::connected << "Connected";
        QTest::newRow("digest authentication")
            << "@dav-digest" << "secret" << QString() << SyncStatus::connected << "Connected";
        QTest::newRow("wrong password")
            << "@dav" << "wrong" << "Account or password is wrong" << SyncStatus::unconnected
            << "Unconnected, click to retry";
        QTest::newRow("no server")
            << "http://127.0.0.1:1/dav/" << "secret" << "Failed to connect to service"
            << SyncStatus::unconnected << "Unconnected, click to retry";
    }

    void savesAndTests()
    {
        QFETCH(QString, host);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(SyncStatus, status);
        QFETCH(QString, action);
        const QString folder = host.trimmed().mid(1);
        const QString url = host.trimmed().startsWith('@') ? m_server.url(folder).toString() : host;
        SyncService &service = freshService();
        CloudSyncController controller(service);
        loggedLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepLogLine);
        controller.setHost(host.startsWith(' ') ? ' ' + url + ' ' : url);
        controller.setAccount(WebdavTestServer::account);
        controller.setPassword(password);

        const QStringList shown = pressAndWait(controller);
        if (status == SyncStatus::connected) {
            // The first backup starts at once.
            const QString remote = QDir(m_server.dataPath(folder)).filePath("vintrel");
            QTRY_COMPARE_WITH_TIMEOUT(filesIn(remote).size(), 1, 20000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(service.getSyncStatus(), status, 20000);
        qInstallMessageHandler(previous);

        QCOMPARE(controller.actionKey(), action);
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
        // The configuration stays saved, trimmed, whatever the test gave.
        const std::optional<WebdavSyncConfig> saved = service.loadConfig();
        QVERIFY(saved.has_value());
        QCOMPARE(saved->webdavHost, url);
        QCOMPARE(saved->webdavPassword, password.trimmed());
        for (const QString &line : std::as_const(loggedLines)) {
            QVERIFY2(!line.contains(password.trimmed()), qPrintable(line));
        }
        // Editing a field after the test asks for a new one.
        controller.setAccount(QStringLiteral("other"));
        QCOMPARE(controller.actionKey(), QStringLiteral("Save and connect"));
        QVERIFY(controller.actionEnabled());
    }

    // Without a connection in this run, the list of copies is not reached.
    void listingWithoutServerFails()
    {
        SyncService &service = freshService();
        CloudSyncController controller(service);
        QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);
        QSignalSpy listed(&controller, &CloudSyncController::backupsListed);

        controller.listBackups();

        QTRY_COMPARE(messages.size(), 1);
        QVERIFY(messages.constFirst().at(0).toString().startsWith(
            QStringLiteral("Failed to connect cloud backup service: ")));
        QCOMPARE(listed.size(), 0);
    }

    void restoresAfterConfirmation_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("replaced");

        QTest::newRow("cancelled") << "vintrel_240101090503.db" << false << QString() << false;
        QTest::newRow("a copy") << "vintrel_240101090503.db" << true << "Restore successfully"
                                << true;
        QTest::newRow("a damaged copy") << "vintrel_991231235959.db" << true
                                        << "Not valid backup file of vintrel" << false;
    }

    void restoresAfterConfirmation()
    {
        QFETCH(QString, file);
        QFETCH(bool, confirmed);
        QFETCH(QString, message);
        QFETCH(bool, replaced);
        SyncService &service = freshService();
        CloudSyncController controller(service);
        controller.setHost(m_server.url("dav").toString());
        controller.setAccount(WebdavTestServer::account);
        controller.setPassword(WebdavTestServer::password);
        QCOMPARE(pressAndWait(controller), QStringList());
        // The first backup is on the server; then a card more on the device.
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(remoteFolder()).size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(service.getSyncStatus(), SyncStatus::connected, 20000);
        const QDir remote(remoteFolder());
        QVERIFY(QFile::rename(remote.filePath(filesIn(remoteFolder()).constFirst()),
                              remote.filePath("vintrel_240101090503.db")));
        writeFile(remote.filePath("vintrel_991231235959.db"), "not a database");
        writeFile(remote.filePath("vintrel_991231235958_restore.db"), "x");
        const QStringList backedUp = titlesIn(MyDatabase::instance());
        addCard(QString::fromLatin1(QTest::currentDataTag()));
        const QStringList before = titlesIn(MyDatabase::instance());
        QSignalSpy listed(&controller, &CloudSyncController::backupsListed);
        controller.listBackups();
        QTRY_COMPARE_WITH_TIMEOUT(listed.size(), 1, 20000);

        BackupFileListModel &backups = *controller.backups();
        QStringList rows;
        int chosen = -1;
        for (int row = 0; row < backups.rowCount(); ++row) {
            const QModelIndex index = backups.index(row);
            const QString name = index.data(BackupFileListModel::NameRole).toString();
            chosen = name == file ? row : chosen;
            rows << name + (index.data(BackupFileListModel::NewerRole).toBool() ? " amber" : "");
        }
        // Newest first; only a regular copy made after this device's upload is amber.
        QCOMPARE(rows, (QStringList{"vintrel_991231235959.db amber",
                                    "vintrel_991231235958_restore.db",
                                    "vintrel_240101090503.db"}));

        QSignalSpy dialogs(&ShellServices::instance(), &ShellServices::dialogRequested);
        QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);
        QSignalSpy restored(&controller, &CloudSyncController::restored);
        controller.restoreBackup(chosen);
        QTRY_COMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.constFirst().at(1).toString(), "Restore " + file + "?");
        const int dialogId = dialogs.constFirst().at(0).toInt();
        if (confirmed) {
            ShellServices::instance().acceptDialog(dialogId);
            QVERIFY(controller.restoring());
            QTRY_VERIFY_WITH_TIMEOUT(!controller.restoring(), 30000);
        } else {
            ShellServices::instance().dismissDialog(dialogId);
            QVERIFY(!controller.restoring());
        }
        QStringList shown;
        for (const QList<QVariant> &shownMessage : messages) {
            shown << shownMessage.at(0).toString();
        }
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(restored.size(), replaced ? 1 : 0);
        QCOMPARE(titlesIn(MyDatabase::instance()), replaced ? backedUp : before);
        // A confirmed restore first uploads the device's data as a "_restore" copy.
        QCOMPARE(filesIn(remoteFolder()).filter("_restore.db").size(), confirmed ? 2 : 1);
    }
};

QTEST_MAIN(TestCloudSyncController)
#include "test_cloud_sync_controller.moc"
