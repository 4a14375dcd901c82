/*
 * Drives the controller of the cloud backup screen as the screen would: fill in the form, press
 * the button, list the copies, choose one and answer the dialog. What the user would see is
 * observed through signal spies on the controller and on the shared ShellServices instance, and
 * the outcome is compared with the service's status, the files in the server's folder and the
 * titles in the database. Service and controller are made anew in a test, while the server and the
 * database are shared, so cards added by one row are still there in the next unless a restore
 * removed them. Uploads and restores run in the event loop and are therefore waited for with a
 * timeout.
 */
#include "sync_service_fixture.h"
#include "ui/cloudsync/cloud_sync_controller.h"
#include "ui/cloudsync/cloud_sync_status.h"
#include "ui/shell/shell_services.h"

#include <QSignalSpy>
#include <memory>

namespace {
// The messages Qt's log received while a test ran.
QStringList loggedLines;
// Qt takes a plain function as message handler, which cannot capture anything, so the lines go to
// the variable above. While it is installed they are not printed.
void keepLogLine(QtMsgType, const QMessageLogContext &, const QString &line)
{
    loggedLines << line;
}
} // namespace

// The cloud backup screen's controller against a real Apache server: the
// form's check, the labels of each state, saving and testing the server, and
// restoring a copy after the confirmation.
class TestCloudSyncController : public SyncServiceFixture {
    Q_OBJECT

private:
    // A fresh service with backup switched on and no configuration.
    SyncService &enabledService()
    {
        SyncService &service = freshService();
        service.setSyncEnable(true);
        return service;
    }

    // Presses the button and waits for the test to end: the messages shown.
    static QStringList pressAndWait(CloudSyncController &controller)
    {
        // Both spies exist before the button is pressed, so an answer that comes at once is not
        // missed.
        QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);
        QSignalSpy unfocused(&controller, &CloudSyncController::unfocusRequested);
        controller.saveAndConnect();
        // A failed test shows a message; a successful one shows none and ends the wait by
        // unfocusRequested, so the list returned is then empty. After a timeout the list holds a
        // text that matches no expected message.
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
    void initTestCase() { startServerWithOneCard(); }

    void init() { QDir(remoteFolder()).removeRecursively(); }

    void cleanupTestCase() { stopServer(); }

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
        // The button reads the same as when connected and stays disabled; only the text of the row
        // tells the two states apart.
        QTest::newRow("syncing") << true << SyncStatus::syncing << "(syncing)" << "Connected"
                                 << false;
        QTest::newRow("failed") << true << SyncStatus::unconnected << "(failed)"
                                << "Unconnected, click to retry" << true;
        // The status equals that of the first row, but the switch disables the button.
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
        // Controller and row watch the same service, so one change of its status has to reach
        // both.
        SyncService &service = enabledService();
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
        // The service starts enabled and unset, so only the "unset" row changes nothing and
        // expects no signal. "switched off" changes the switch alone: the controller must signal,
        // but the row below, which follows the status only, must not.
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
        // An account made of spaces counts as empty, while the password beside it is accepted.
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
        SyncService &service = enabledService();
        CloudSyncController controller(service);
        controller.setAccount(account);
        controller.setPassword(password);

        controller.saveAndConnect();

        QCOMPARE(controller.accountError(), accountError);
        QCOMPARE(controller.passwordError(), passwordError);
        QCOMPARE(service.getSyncStatus(), SyncStatus::unset);
        // No configuration was stored, so a refused form cannot replace one that works.
        QVERIFY(!service.loadConfig().has_value());
        // Typing in a field takes its error away.
        controller.setAccount(account + 'x');
        QCOMPARE(controller.accountError(), QString());
        // Editing the account clears the account's error only; that of the password stays until
        // its own field is edited.
        QCOMPARE(controller.passwordError(), passwordError);
    }

    void savesAndTests_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<QString>("action");

        // "@" marks the name of a server folder, since the address of the test server is known
        // only at run time. A space in front asks for spaces around the finished address.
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
        // " @dav " becomes "dav", and the address is then taken from the server. For the row with
        // a full address this value is a useless remainder, used neither for the address nor, as
        // that row does not connect, for the remote folder.
        const QString folder = host.trimmed().mid(1);
        const QString url = host.trimmed().startsWith('@') ? m_server.url(folder).toString() : host;
        SyncService &service = enabledService();
        CloudSyncController controller(service);
        // The list is shared by the rows, so it is emptied before the handler is installed, and
        // the handler is in place before the form gets the password.
        loggedLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepLogLine);
        controller.setHost(host.startsWith(' ') ? ' ' + url + ' ' : url);
        controller.setAccount(WebdavTestServer::account);
        controller.setPassword(password);

        const QStringList shown = pressAndWait(controller);
        if (status == SyncStatus::connected) {
            // The first backup starts at once.
            const QString remote = remoteFolder(folder);
            QTRY_COMPARE_WITH_TIMEOUT(filesIn(remote).size(), 1, 20000);
        }
        // The copy can be visible on the server before the service has left the syncing state, so
        // the final status is waited for as well.
        QTRY_COMPARE_WITH_TIMEOUT(service.getSyncStatus(), status, 20000);
        qInstallMessageHandler(previous);

        QCOMPARE(controller.actionKey(), action);
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
        // The configuration stays saved, trimmed, whatever the test gave.
        const std::optional<WebdavSyncConfig> saved = service.loadConfig();
        // Also expected for the wrong password and the missing server: the form is saved before
        // the test of the connection can fail.
        QVERIFY(saved.has_value());
        QCOMPARE(saved->webdavHost, url);
        QCOMPARE(saved->webdavPassword, password.trimmed());
        // The password must not reach the log. It is searched for without its spaces, as " secret
        // " would miss a line that holds the trimmed form.
        for (const QString &line : std::as_const(loggedLines)) {
            QVERIFY2(!line.contains(password.trimmed()), qPrintable(line));
        }
        // Editing a field after the test asks for a new one.
        controller.setAccount(QStringLiteral("other"));
        // After a successful test the button was disabled as "Connected"; an edited field has to
        // make it usable again, or the new values could not be saved.
        QCOMPARE(controller.actionKey(), QStringLiteral("Save and connect"));
        QVERIFY(controller.actionEnabled());
    }

    // Without a connection in this run, the list of copies is not reached.
    void listingWithoutServerFails()
    {
        // A fresh service has neither a configuration nor a connection, so the request must end in
        // a message and backupsListed must not come.
        SyncService &service = enabledService();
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
        // Confirmed like the row before, but the content is refused, so an error is shown and the
        // data stays.
        QTest::newRow("a damaged copy") << "vintrel_991231235959.db" << true
                                        << "Not valid backup file of vintrel" << false;
    }

    void restoresAfterConfirmation()
    {
        QFETCH(QString, file);
        QFETCH(bool, confirmed);
        QFETCH(QString, message);
        QFETCH(bool, replaced);
        SyncService &service = enabledService();
        CloudSyncController controller(service);
        controller.setHost(m_server.url("dav").toString());
        controller.setAccount(WebdavTestServer::account);
        controller.setPassword(WebdavTestServer::password);
        // An empty list means that the connection succeeded without a message.
        QCOMPARE(pressAndWait(controller), QStringList());
        // The first backup is on the server; then a card more on the device.
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(remoteFolder()).size(), 1, 20000);
        // The first backup has to be finished before its file is renamed below.
        QTRY_COMPARE_WITH_TIMEOUT(service.getSyncStatus(), SyncStatus::connected, 20000);
        const QDir remote(remoteFolder());
        // The real name depends on the time of the run; a fixed one lets the data rows and the
        // expected list name the copy. Its content stays a valid database.
        QVERIFY(QFile::rename(remote.filePath(filesIn(remoteFolder()).constFirst()),
                              remote.filePath("vintrel_240101090503.db")));
        // The names beginning with 99 sort ahead of the one beginning with 24. This one has the
        // form of a regular copy but no usable content, which is what the damaged row restores.
        writeFile(remote.filePath("vintrel_991231235959.db"), "not a database");
        // Puts one "_restore" copy in the folder beforehand, so the count at the end is 1 after a
        // cancelled restore and 2 after a confirmed one, also when the chosen copy turns out to be
        // damaged.
        writeFile(remote.filePath("vintrel_991231235958_restore.db"), "x");
        const QStringList backedUp = titlesIn(MyDatabase::instance());
        // This card exists on the device but not in the copy, so the titles before and after it
        // differ, and the comparison at the end can tell a replaced database from an untouched
        // one.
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
            // Remembers the row whose name is the wanted one, since restoreBackup takes a row
            // number and not a name; -1 means not found.
            chosen = name == file ? row : chosen;
            rows << name + (index.data(BackupFileListModel::NewerRole).toBool() ? " amber" : "");
        }
        // Newest first; only a regular copy made after this device's upload is amber.
        QCOMPARE(rows, (QStringList{"vintrel_991231235959.db amber",
                                    "vintrel_991231235958_restore.db",
                                    "vintrel_240101090503.db"}));

        // These spies start only now, so messages from connecting and listing are not counted.
        QSignalSpy dialogs(&ShellServices::instance(), &ShellServices::dialogRequested);
        QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);
        QSignalSpy restored(&controller, &CloudSyncController::restored);
        // Only asks at first: nothing is restored until the dialog, known by the number in its
        // signal, is accepted.
        controller.restoreBackup(chosen);
        QTRY_COMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.constFirst().at(1).toString(), "Restore " + file + "?");
        const int dialogId = dialogs.constFirst().at(0).toInt();
        if (confirmed) {
            // The restore is under way as soon as the dialog is accepted, so restoring() is
            // already true here and its return to false marks the end, for a success and a refusal
            // alike.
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
        // backedUp lacks the card added after the backup, and before includes it. A damaged copy
        // must leave that card in place just as a cancelled dialog does.
        QCOMPARE(titlesIn(MyDatabase::instance()), replaced ? backedUp : before);
        // A confirmed restore first uploads the device's data as a "_restore" copy.
        QCOMPARE(filesIn(remoteFolder()).filter("_restore.db").size(), confirmed ? 2 : 1);
    }
};

QTEST_MAIN(TestCloudSyncController)
#include "test_cloud_sync_controller.moc"
