/*
 * Checks that the WebDAV password ends up in the keychain and leaves the settings file, first
 * through the store classes in this process and then through the command line program. One test
 * server is started before the first test and shared by them. The migration tests first write a
 * settings file with the password in it, let the code under test load it, then look at the raw
 * bytes of the file for the password. A run needs a D-Bus session of its own, because entries are
 * really written to the keychain.
 */
#include "cli_cloud_fixture.h"
#include "settings/settings_store.h"
#include "sync/credential_store.h"
#include "sync/sync_config_store.h"
#include "sync_test_support.h"

#include <QTemporaryDir>
#include <QtTest>

// The WebDAV password in the platform keychain (a GNOME keyring of the test's
// own D-Bus session): never in the settings file, moved out of it when an
// earlier version left it there.
class TestKeychain : public QObject {
    Q_OBJECT

private:
    // Removed with its content when the test object is destroyed, so settings files placed here
    // need no clean-up of their own.
    QTemporaryDir m_folder;
    WebdavTestServer m_server;

    // Reads the raw bytes rather than going through SettingsStore, so that a password left
    // anywhere in the file is noticed. A file that cannot be opened gives an empty array, the same
    // as an empty file.
    QByteArray fileContent(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A settings file as an earlier version wrote it: the password in the clear.
    QString oldSettings(const QString &path, const QString &url)
    {
        // The store is local and gone on return, so the caller's next SettingsStore has to start
        // from what is in the file.
        SettingsStore old(path);
        old.write(QStringLiteral("sync_config"),
                  QJsonObject{{QStringLiteral("syncType"), QStringLiteral("webdav")},
                              {QStringLiteral("syncName"), QStringLiteral("webdav")},
                              {QStringLiteral("webdavHost"), url},
                              {QStringLiteral("webdavAccount"), WebdavTestServer::account},
                              {QStringLiteral("webdavPassword"), WebdavTestServer::password}});
        old.write(QStringLiteral("sync_enable"), true);
        return path;
    }

private slots:
    void initTestCase()
    {
        // A failed check in initTestCase makes Qt Test skip the test functions, so nothing is
        // written to a keychain when no session bus is set.
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
                 "run through with_keyring.sh");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void cleanupTestCase() { m_server.stop(); }

    void storeReadRemove()
    {
        // The entry must not exist beforehand: the first read expects no value at all, which is
        // different from an empty password.
        CredentialStore store(QStringLiteral("test entry"));
        QVERIFY(!store.read().has_value());
        store.write(QStringLiteral("pass word ✓"));
        QVERIFY(store.keychainAvailable());
        // A second object with the same name has to find the value, which shows that it comes from
        // the keychain and not from a member of the first. The check mark covers text outside
        // Latin-1.
        QCOMPARE(CredentialStore(QStringLiteral("test entry")).read().value_or(QString()),
                 QStringLiteral("pass word ✓"));
        QVERIFY(!CredentialStore(QStringLiteral("other entry")).read().has_value());
        store.remove();
        QVERIFY(!CredentialStore(QStringLiteral("test entry")).read().has_value());
    }

    void passwordMovesOutOfTheSettingsFile()
    {
        const QString path =
            oldSettings(m_folder.filePath(QStringLiteral("old.json")), QStringLiteral("http://h/"));
        // Establishes the starting point: without it, the later check that the password is gone
        // would prove nothing.
        QVERIFY(fileContent(path).contains("secret"));
        {
            // The inner block ends the life of the first set of stores. The second load below
            // therefore works from the file and the keychain as they were left, not from values
            // held in memory.
            SettingsStore settings(path);
            CredentialStore credentials(QStringLiteral("moved"));
            SyncConfigStore config(settings, credentials);
            QCOMPARE(config.load().value_or(WebdavSyncConfig()).webdavPassword,
                     WebdavTestServer::password);
            // Kept for the session only would mean that the password had found no permanent place.
            // Here the keychain is reachable, so the move must be lasting.
            QVERIFY(!config.passwordKeptForSessionOnly());
        }
        QVERIFY(!fileContent(path).contains("secret"));
        SettingsStore settings(path);
        CredentialStore credentials(QStringLiteral("moved"));
        // Moving the password must leave the rest of the configuration in the settings file, so
        // the account is still loaded from there.
        QCOMPARE(SyncConfigStore(settings, credentials)
                     .load()
                     .value_or(WebdavSyncConfig())
                     .webdavAccount,
                 WebdavTestServer::account);
        QCOMPARE(credentials.read().value_or(QString()), WebdavTestServer::password);
    }

    void commandLineKeepsThePasswordInTheKeychain()
    {
        CliCloudFixture scenario(m_server);
        // The password is handed over apart from the argument list, with the line end that typing
        // it would add.
        const Result set = scenario.run({"cloud", "set", scenario.url(), "test"}, "secret\n");
        QCOMPARE(set.exitCode, 0);
        QVERIFY2(set.err.isEmpty(), set.err.constData());
        // A new run that is given no password: it can only succeed if the first run stored it
        // where the second finds it.
        const Result backup = scenario.run({"cloud", "backup"});
        QCOMPARE(backup.exitCode, 0);
        QVERIFY(!scenario.printed().contains("secret"));
        QVERIFY(!scenario.settingsFile().contains("secret"));
    }

    void olderVersionsFileWithAndWithoutKeychain_data()
    {
        // The rows cross both keychain states with two commands, one about the cloud and one that
        // only adds a card, because either may be the first to meet an old settings file.
        QTest::addColumn<bool>("keychain");
        QTest::addColumn<QStringList>("command");
        const QStringList status{"cloud", "status"};
        const QStringList add{"add", "--title", "new"};
        QTest::newRow("keychain, status: moved there") << true << status;
        QTest::newRow("keychain, add: moved there") << true << add;
        QTest::newRow("no keychain, status: left in the file") << false << status;
        QTest::newRow("no keychain, add: left in the file") << false << add;
    }

    void olderVersionsFileWithAndWithoutKeychain()
    {
        QFETCH(bool, keychain);
        QFETCH(QStringList, command);
        CliCloudFixture scenario(m_server);
        // Nothing has run in this scenario yet, so the folder is created before the old settings
        // file is written into it.
        QDir().mkpath(scenario.cli().dataDirectory());
        oldSettings(QDir(scenario.cli().dataDirectory()).filePath(QStringLiteral("settings.json")),
                    scenario.url());
        QHash<QString, QString> environment;
        if (!keychain) {
            // Points the started program at a socket that does not exist, so it cannot reach a
            // keychain. The environment of the test process itself stays as it is.
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QStringLiteral("unix:path=/nonexistent"));
        }
        const Result first = scenario.run(command, {}, environment);
        QCOMPARE(first.exitCode, 0);
        // Both results follow from the keychain being absent. With one, the password leaves the
        // file and there is no warning; without one, it stays and the user is told so.
        QCOMPARE(scenario.settingsFile().contains("secret"), !keychain);
        QCOMPARE(first.err.contains("stays in the settings file"), !keychain);
        // Uses the same environment as the first run, so the password has to be usable from
        // wherever that run left it, the keychain or the file.
        const Result backup = scenario.run({"cloud", "backup"}, {}, environment);
        QVERIFY2(backup.exitCode == 0, backup.err.constData());
        QVERIFY(!scenario.printed().contains("secret"));
    }
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "test_keychain.moc"
