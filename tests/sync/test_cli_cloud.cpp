/*
 * Runs the cloud commands of the command line program against a real WebDAV server and compares
 * exit codes, printed output and the files left in the remote folder. A test usually calls
 * configure() first, then runs commands through scenario(), passing the password in the
 * environment of those runs that need the server. The server lives as long as the whole test class
 * and its data folder is cleared before each test, whereas the fixture with the program's own
 * settings and data is made anew. Tests that stop the server start it again before they compare
 * anything.
 */
#include "cli_cloud_fixture.h"
#include "sync_test_support.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using Environment = QHash<QString, QString>;

namespace {
const QString passwordVariable = QStringLiteral("VINTREL_WEBDAV_PASSWORD");
const Environment withPassword = {{passwordVariable, WebdavTestServer::password}};
} // namespace

// vintrel-cli cloud against the real server, without a keychain: the
// password comes from VINTREL_WEBDAV_PASSWORD.
class TestCliCloud : public QObject {
    Q_OBJECT

private:
    WebdavTestServer m_server;
    std::unique_ptr<CliCloudFixture> m_case;

    CliCloudFixture &scenario() { return *m_case; }

    // Configured with the password from the environment, connected.
    void configure()
    {
        const Result set =
            scenario().run({"cloud", "set", scenario().url(), "test"}, {}, withPassword);
        QCOMPARE(set.exitCode, 0);
    }

    // Gives the names in the order the command printed them. A time that does not end in "Z"
    // replaces the whole list by one message, so the caller's comparison fails and shows the file
    // concerned.
    QStringList listedFiles()
    {
        const Result listed = scenario().run({"cloud", "list"}, {}, withPassword);
        QStringList files;
        for (const QJsonValue &entry : CliCloudFixture::json(listed).toArray()) {
            files << entry[QStringLiteral("file")].toString();
            if (!entry[QStringLiteral("time")].toString().endsWith(QLatin1Char('Z'))) {
                return {QStringLiteral("no UTC time for ") + files.constLast()};
            }
        }
        return files;
    }

private slots:
    void initTestCase()
    {
        // A session bus address that leads nowhere keeps a keychain reached over D-Bus out of the
        // tests, so a password can come only from the input or the environment.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void init()
    {
        // The server's folder outlives a test; copies left in it would falsify the file counts and
        // lists of the next one.
        QDir(QDir(m_server.dataPath(QStringLiteral("dav"))).filePath(QStringLiteral("vintrel")))
            .removeRecursively();
        m_case = std::make_unique<CliCloudFixture>(m_server);
    }

    // Qt Test calls this after each data row as well, also after one that failed.
    void cleanup()
    {
        // Whatever the commands printed or stored, the password is not in it.
        QVERIFY(!m_case->printed().contains("secret"));
        QVERIFY(!m_case->settingsFile().contains("secret"));
    }

    void set_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("right password") << "dav" << QByteArray("secret\n") << 0 << QString();
        // Both end characters have to go: with only "\n" removed the password would be "secret\r",
        // and the server would refuse it.
        QTest::newRow("line end of Windows") << "dav" << QByteArray("secret\r\n") << 0 << QString();
        // Differs from the right password only in the case of its first letter.
        QTest::newRow("wrong password")
            << "dav" << QByteArray("Secret\n") << 1 << "Account or password is wrong";
        QTest::newRow("no password")
            << "dav" << QByteArray() << 1 << "No password on standard input";
        QTest::newRow("nobody listening")
            << "stopped" << QByteArray("secret\n") << 1 << "Failed to connect to service";
        QTest::newRow("other HTTP error")
            << "not-shared" << QByteArray("secret\n") << 1 << "server replied: Forbidden";
    }

    void set()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QString address = m_server.url(url).toString();
        if (url == QLatin1String("stopped")) {
            // Finds a port without a listener: the system picks a free one, its number is read,
            // and closing the probe frees it again. The "stopped" of the data row is only a mark
            // for this branch, and the address built from it above is replaced.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            const quint16 port = probe.serverPort();
            probe.close();
            address = QStringLiteral("http://127.0.0.1:%1/dav/").arg(port);
        }
        const Result set = scenario().run({"cloud", "set", address, "test"}, input);
        QCOMPARE(set.exitCode, exitCode);
        // For the rows that succeed the expected text is empty, which any output contains, so this
        // check matters only for the failing rows.
        QVERIFY2(QString::fromUtf8(set.err).contains(error), set.err.constData());
        if (exitCode == 0) {
            QCOMPARE(CliCloudFixture::json(set)[QStringLiteral("status")].toString(),
                     QStringLiteral("connected"));
            // Without a keychain the password lives for that run only.
            const Result backup = scenario().run({"cloud", "backup"});
            QCOMPARE(backup.exitCode, 1);
            QVERIFY2(backup.err.contains(passwordVariable.toUtf8()), backup.err.constData());
        }
    }

    void status()
    {
        const Result unset = scenario().run({"cloud", "status"});
        // The adjacent literals join to one line of JSON. Comparing the bytes also fixes the order
        // of the keys and that a missing upload time is null, not an empty text.
        QCOMPARE(unset.out, QByteArray(R"({"enabled":false,"url":"","user":"","status":"unset",)"
                                       R"("latestUpload":null})"
                                       "\n"));
        configure();
        QCOMPARE(scenario().run({"cloud", "enable"}).out, QByteArray("{\"enabled\":true}\n"));
        // This upload supplies the time that latestUpload is checked for below; before it the
        // value was null.
        QCOMPARE(scenario().run({"cloud", "backup"}, {}, withPassword).exitCode, 0);
        const QJsonValue connected =
            CliCloudFixture::json(scenario().run({"cloud", "status"}, {}, withPassword));
        QCOMPARE(connected[QStringLiteral("status")].toString(), QStringLiteral("connected"));
        QCOMPARE(connected[QStringLiteral("url")].toString(), scenario().url());
        QCOMPARE(connected[QStringLiteral("user")].toString(), QStringLiteral("test"));
        QVERIFY(
            QDateTime::fromString(connected[QStringLiteral("latestUpload")].toString(), Qt::ISODate)
                .isValid());
        // The server is away for a single status command, which must then report "unconnected"; it
        // is started again before the result is compared.
        m_server.stop();
        const QJsonValue down =
            CliCloudFixture::json(scenario().run({"cloud", "status"}, {}, withPassword));
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        QCOMPARE(down[QStringLiteral("status")].toString(), QStringLiteral("unconnected"));
        QCOMPARE(scenario().run({"cloud", "disable"}).out, QByteArray("{\"enabled\":false}\n"));
        // With backup switched off the status is "unset" although an address was configured above,
        // and the command gets no password for this run.
        QCOMPARE(
            CliCloudFixture::json(scenario().run({"cloud", "status"}))[QStringLiteral("status")]
                .toString(),
            QStringLiteral("unset"));
    }

    void backupListAndRestore()
    {
        configure();
        QCOMPARE(scenario().run({"add", "--title", "kept"}).exitCode, 0);
        const Result backup = scenario().run({"cloud", "backup"}, {}, withPassword);
        QCOMPARE(backup.exitCode, 0);
        const QString file = CliCloudFixture::json(backup)[QStringLiteral("file")].toString();
        // The twelve digits are year, month, day, hour, minute and second with two digits each: a
        // copy made on 1 January 2024 at 09:05:03 is vintrel_240101090503.db.
        QVERIFY2(
            QRegularExpression(QStringLiteral("^vintrel_\\d{12}\\.db$")).match(file).hasMatch(),
            qPrintable(file));
        QCOMPARE(CliCloudFixture::json(backup)[QStringLiteral("kept")].toInt(), 1);
        // A half written upload: its name begins like that of a copy but ends in ".temp", so the
        // list must leave it out.
        writeFile(QDir(scenario().remoteFolder())
                      .filePath(QStringLiteral("vintrel_200101000000.db.temp")),
                  "half");
        QCOMPARE(listedFiles(), QStringList{file});
        QCOMPARE(scenario().run({"add", "--title", "undone by the restore"}).exitCode, 0);
        // The restore uploads the present data under a name made from the current second. Waiting
        // makes that name later than the one of the backup, which the order checked below relies
        // on.
        waitForNextSecond();
        const Result restored = scenario().run({"cloud", "restore", file}, {}, withPassword);
        QCOMPARE(restored.exitCode, 0);
        // Two cards were there before the restore, but the copy was made when only "kept" existed,
        // hence 1.
        QCOMPARE(restored.out, QByteArray("{\"cards\":1}\n"));
        // The newest copy comes first: the one the restore made of the replaced data, then the
        // backup that was restored.
        const QStringList files = listedFiles();
        QCOMPARE(files.size(), 2);
        QVERIFY2(files.first().endsWith(QLatin1String("_restore.db")), qPrintable(files.first()));
        QCOMPARE(files.last(), file);
    }

    // What a restore replaces stays on the server, also beside copies named for its second.
    void restoreKeepsTheReplacedDataBesideCopiesOfItsSecond()
    {
        configure();
        QCOMPARE(scenario().run({"add", "--title", "backed up"}).exitCode, 0);
        const Result backup = scenario().run({"cloud", "backup"}, {}, withPassword);
        QCOMPARE(backup.exitCode, 0);
        const QString file = CliCloudFixture::json(backup)[QStringLiteral("file")].toString();
        QCOMPARE(scenario().run({"add", "--title", "replaced by the restore"}).exitCode, 0);
        // As left by restores that ran just before, in this second and the next ones.
        const QDir remote(scenario().remoteFolder());
        // Five names are taken, for this second and the four after it, so a restore that starts a
        // little later still meets its own name. Starting at 09:05:03, the taken names end in
        // 090503_restore.db up to 090507_restore.db.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList taken;
        for (int second = 0; second < 5; ++second) {
            taken << QStringLiteral("vintrel_%1_restore.db")
                         .arg(now.addSecs(second).toString(QStringLiteral("yyMMddHHmmss")));
            writeFile(remote.filePath(taken.constLast()), "taken");
        }
        const Result restored = scenario().run({"cloud", "restore", file}, {}, withPassword);
        QCOMPARE(restored.exitCode, 0);
        const QStringList files = listedFiles();
        // The five taken copies, the backup that was restored and the new copy of the replaced
        // data make 7.
        QCOMPARE(files.size(), taken.size() + 2);
        // The content shows that the restore found another name and did not write over one of the
        // taken ones.
        for (const QString &name : taken) {
            QFile copy(remote.filePath(name));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), QByteArray("taken"));
        }
        // The new copy is expected ahead of the five taken ones, even of those named for a later
        // second.
        const QString replaced = files.first();
        QVERIFY2(replaced.endsWith(QLatin1String("_restore.db")), qPrintable(replaced));
        // Opens the uploaded file itself as a database, which shows that the copy is complete and
        // holds the card the restore removed from the device.
        MyDatabase copy(remote.filePath(replaced));
        QVERIFY(titlesIn(copy).contains(QStringLiteral("replaced by the restore")));
    }

    void damagedCopyIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("hello\n");
        QTest::newRow("empty") << QByteArray();
        // The length is given because the header ends in a zero byte: 15 characters and the zero
        // make 16. Without it QByteArray would stop before the zero.
        QTest::newRow("SQLite header only") << QByteArray("SQLite format 3\0", 16);
    }

    void damagedCopyIsRefused()
    {
        QFETCH(QByteArray, bytes);
        configure();
        QCOMPARE(scenario().run({"add", "--title", "stays"}).exitCode, 0);
        // The name has the form of a regular copy, so the refusal has to come from the content; a
        // wrong name gives another message, see restoreOnlyCopiesOfTheFolder.
        const QString damaged = QStringLiteral("vintrel_200101000000.db");
        writeFile(QDir(scenario().remoteFolder()).filePath(damaged), bytes);
        const Result restored = scenario().run({"cloud", "restore", damaged}, {}, withPassword);
        QCOMPARE(restored.exitCode, 1);
        QCOMPARE(restored.err, QByteArray("Not valid backup file of vintrel\n"));
        // The card is still there, so a refused copy leaves the local data as it was.
        QCOMPARE(scenario().run({"list", "--count"}).out, QByteArray("1\n"));
    }

    void changesUploadWhileEnabled_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("uploads");
        QTest::newRow("add, on") << QStringList{"add", "--title", "new"} << true << true;
        QTest::newRow("add, off") << QStringList{"add", "--title", "new"} << false << false;
        QTest::newRow("edit, on") << QStringList{"edit", "first", "--content", "x"} << true << true;
        QTest::newRow("delete, on") << QStringList{"delete", "first"} << true << true;
        QTest::newRow("project create, on")
            << QStringList{"project", "create", "p"} << true << true;
        // Nothing was deleted earlier in this test, yet the command counts as a change and
        // uploads.
        QTest::newRow("trash clear, on") << QStringList{"trash", "clear"} << true << true;
        // "NOTES": a folder holding one Markdown note.
        QTest::newRow("import-markdown, on")
            << QStringList{"import-markdown", "NOTES"} << true << true;
        QTest::newRow("list, on: changes nothing") << QStringList{"list"} << true << false;
        QTest::newRow("search, on: changes nothing") << QStringList{"search", "x"} << true << false;
    }

    void changesUploadWhileEnabled()
    {
        QFETCH(QStringList, command);
        QFETCH(bool, enabled);
        QFETCH(bool, uploads);
        const QTemporaryDir notes;
        writeFile(notes.filePath(QStringLiteral("note.md")), "a note");
        // The path of the temporary folder is known only now, so the data row holds a placeholder.
        // The anchors restrict the replacement to an argument that is exactly "NOTES".
        command.replaceInStrings(QRegularExpression(QStringLiteral("^NOTES$")), notes.path());
        configure();
        // Added while backup is still off, so this card causes no upload and the count at the end
        // belongs to the tested command alone. It also gives "edit first" and "delete first" their
        // target.
        QCOMPARE(scenario().run({"add", "--title", "first", "--tag", "t"}).exitCode, 0);
        QCOMPARE(scenario().run({"cloud", enabled ? "enable" : "disable"}).exitCode, 0);
        const Result result = scenario().run(command, {}, withPassword);
        QCOMPARE(result.exitCode, 0);
        // Holds for the rows without an upload too: a command that has nothing to upload prints no
        // warning.
        QVERIFY2(result.err.isEmpty(), result.err.constData());
        // One changing command makes one copy, even though the copy is named by the second.
        QCOMPARE(filesIn(scenario().remoteFolder()).size(), uploads ? 1 : 0);
    }

    void failedUploadAfterAChangeIsTold()
    {
        configure();
        QCOMPARE(scenario().run({"cloud", "enable"}).exitCode, 0);
        // The server goes away after backup was configured and enabled, so only the upload that
        // follows the change can fail.
        m_server.stop();
        const Result added = scenario().run({"add", "--title", "saved anyway"}, {}, withPassword);
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        // The change itself succeeded, so the exit code stays 0; the failed upload is told in a
        // single line on the error output, and the card is counted below.
        QCOMPARE(added.exitCode, 0);
        QVERIFY(added.err.startsWith("Cloud backup failed: "));
        QCOMPARE(added.err.count('\n'), 1);
        QCOMPARE(scenario().run({"list", "--count"}).out, QByteArray("1\n"));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no subcommand") << QStringList{"cloud"};
        QTest::newRow("unknown subcommand") << QStringList{"cloud", "sync"};
        QTest::newRow("set without user") << QStringList{"cloud", "set", "http://h/"};
        QTest::newRow("restore without file") << QStringList{"cloud", "restore"};
    }

    void usage()
    {
        QFETCH(QStringList, args);
        // Exit code 2 stands for a wrong command line, as against 1 for a well-formed command that
        // fails. No configuration is made here, so the arguments are judged without one.
        QCOMPARE(scenario().run(args).exitCode, 2);
    }

    void restoreOnlyCopiesOfTheFolder_data()
    {
        QTest::addColumn<QString>("file");
        // The three rows are a path that leads upwards, a path that leads downwards and a plain
        // name without the form of a copy.
        QTest::newRow("climbs out") << "../vintrel.db";
        QTest::newRow("sub-folder") << "x/vintrel_200101000000.db";
        QTest::newRow("not a copy") << "notes.txt";
    }

    void restoreOnlyCopiesOfTheFolder()
    {
        QFETCH(QString, file);
        configure();
        const Result restored = scenario().run({"cloud", "restore", file}, {}, withPassword);
        QCOMPARE(restored.exitCode, 1);
        QVERIFY2(restored.err.contains("is not the name of a backup copy"),
                 restored.err.constData());
        // A restore begins by uploading the present data. The empty folder shows that the name was
        // refused before that step.
        QVERIFY(filesIn(scenario().remoteFolder()).isEmpty());
    }

    void cleanupTestCase() { m_server.stop(); }
};

QTEST_GUILESS_MAIN(TestCliCloud)
#include "test_cli_cloud.moc"
