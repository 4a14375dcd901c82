/*
 * Runs the backup export, backup import and Markdown export controllers against real SQLite files
 * in a temporary folder, with fakes in place of the file picker and the share sheet. The fixture
 * files are built once; before each data row the live database is put back from a fixture and the
 * fakes are wiped. A test then picks the platform through VINTREL_OS, prepares the fake answers
 * and starts the job through a helper that waits for the controller to go idle. It compares the
 * messages told to the user with the titles found in the resulting files.
 */
#include "cards/kelo_card_repository.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "storage/database_service.h"
#include "storage/my_database.h"
#include "storage/sqlite_connection.h"
#include "support/fake_file_picker.h"
#include "support/fake_file_sharer.h"
#include "ui/backup/backup_export_controller.h"
#include "ui/backup/backup_import_controller.h"
#include "ui/backup/markdown_export_controller.h"
#include "ui/home/global_state.h"
#include "ui/home/home_controller.h"
#include "ui/shell/shell_services.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The settings entries that export a backup, import one and export the cards
// as Markdown: the file comes from the picker (or goes to the share sheet),
// the work runs in the background, and the user hears exactly how it ended.
class TestBackupControllers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void importsBackup_data();
    void importsBackup();
    void exportsBackup_data();
    void exportsBackup();
    void exportsMarkdown_data();
    void exportsMarkdown();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Opens a connection of its own, so it reads what the file holds and not what the repository
    // or the home list remembers. It serves the live database, exported files and fixtures alike.
    static QStringList titlesIn(const QString &databasePath);
    void makeDatabase(const QString &name, const QStringList &titles);
    // Runs the action and waits until the controller is idle again; the
    // messages it showed.
    QStringList run(FileJobController &controller, const std::function<void()> &action);

    // Declared first and so destroyed last: the folder outlives the settings, repository and home
    // controller that work on files inside it. Each of those three is also declared after the one
    // it points to.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<KeloCardRepository> m_repository;
    std::unique_ptr<HomeController> m_home;
    // Both fakes are installed by address, so these two objects must stay where they are while the
    // tests run.
    FakeFilePicker m_picker;
    FakeFileSharer m_sharer;
};

QStringList TestBackupControllers::titlesIn(const QString &databasePath)
{
    QStringList titles;
    SqliteConnection connection(databasePath);
    // The order is part of the result: expected lists must be sorted the same way, as in "a/b"
    // before "live card".
    SqliteStatement statement =
        connection.prepare(QStringLiteral("SELECT title FROM kelo_card_rows ORDER BY title"));
    while (statement.step()) {
        titles << statement.text(0);
    }
    return titles;
}

void TestBackupControllers::makeDatabase(const QString &name, const QStringList &titles)
{
    // The database object is gone when this returns, before initTestCase reads the raw bytes of
    // the file.
    MyDatabase database(path(name));
    for (const QString &title : titles) {
        KeloCardRowPartial row;
        row.title = title;
        row.content = QString();
        database.createOrUpdateKeloCardRow(row);
    }
}

void TestBackupControllers::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Must come before MyDatabase::instance() is used below, so that the live database lies in the
    // temporary folder, where a later row finds it as data/vintrel.db.
    AppPaths::setDataDirectory(path(QStringLiteral("data")));
    m_settings = std::make_unique<SettingsStore>(path(QStringLiteral("settings.json")));
    m_repository = std::make_unique<KeloCardRepository>(m_settings.get(), &MyDatabase::instance());
    m_home = std::make_unique<HomeController>(m_repository.get());
    GlobalState::instance().setHomeController(m_home.get());
    FilePicker::install(&m_picker);
    FileSharer::install(&m_sharer);

    // The slash in "a/b" is there for the Markdown export, which has to turn it into the entry
    // name "a:b.md".
    makeDatabase(QStringLiteral("live.db"), {QStringLiteral("live card"), QStringLiteral("a/b")});
    makeDatabase(QStringLiteral("backup.db"), {QStringLiteral("from the backup")});
    QFile valid(path(QStringLiteral("backup.db")));
    QVERIFY(valid.open(QIODevice::ReadOnly));
    const QByteArray bytes = valid.readAll();
    // True only if the file opened and took all the bytes. The file closes when the lambda
    // returns, so newer.db is complete before a connection opens it below.
    const auto write = [this](const QString &name, const QByteArray &content) {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    QVERIFY(write(QStringLiteral("notes.txt"), "not a database"));
    QVERIFY(write(QStringLiteral("empty.db"), QByteArray()));
    QVERIFY(write(QStringLiteral("earlier.db"), "an earlier export"));
    // The first half keeps the SQLite header, so this file starts like a database and only its
    // missing pages give it away.
    QVERIFY(write(QStringLiteral("truncated.db"), bytes.left(bytes.size() / 2)));
    QVERIFY(write(QStringLiteral("newer.db"), bytes));
    // A full copy of the good backup that differs only in its user version, so a refusal can come
    // from nothing but that number. The unnamed connection ends with the statement.
    SqliteConnection(path(QStringLiteral("newer.db"))).setUserVersion(99);
    QVERIFY(QDir().mkpath(path(QStringLiteral("folder"))));
}

// Every case starts from the same live cards.
void TestBackupControllers::init()
{
    // live.db is the source again for each row, so the replacement has to leave that file in
    // place.
    QVERIFY(DatabaseService::replaceDatabase(path(QStringLiteral("live.db"))));
    // The home list follows through the event loop; the test body starts once it shows two cards.
    QTRY_COMPARE(m_home->cards()->count(), 2);
    // Assigning fresh values keeps the installed addresses and drops the recorded titles, names
    // and paths. Without this, checks such as "no picker was opened" would see calls from an
    // earlier row.
    m_picker = FakeFilePicker();
    m_sharer = FakeFileSharer();
}

void TestBackupControllers::cleanup()
{
    // Runs after failed rows too, so the platform override does not leak into the next one.
    qunsetenv("VINTREL_OS");
}

QStringList TestBackupControllers::run(FileJobController &controller,
                                       const std::function<void()> &action)
{
    // Connected before the action starts, so a signal sent directly from within the call is caught
    // as well.
    QSignalSpy finished(&controller, &FileJobController::finished);
    action();
    // Handles events while waiting, up to 20 seconds; a controller that is already idle passes at
    // once. On a timeout the returned text matches no expected message, so the caller's comparison
    // fails.
    if (!QTest::qWaitFor([&] { return !controller.busy(); }, 20000)) {
        return {QStringLiteral("still busy")};
    }
    QStringList messages;
    for (const QList<QVariant> &message : finished) {
        // The error flag is folded into the text, so one comparison checks both. A signal with an
        // empty text would still add an entry, so an empty list means that nothing was reported.
        messages << message.at(0).toString() + (message.at(1).toBool() ? " (red)" : "");
    }
    return messages;
}

// An empty message stands for no report at all, and titles is what the live database must hold
// afterwards. The refused and cancelled rows expect the original cards, which shows that a failed
// import replaces nothing.
void TestBackupControllers::importsBackup_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QStringList>("files"); // none: the dialog was cancelled
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("titles");

    const QStringList live{"a/b", "live card"};
    const QString notValid = QStringLiteral("Not valid backup file of vintrel (red)");
    QTest::newRow("cancelled") << "linux" << QStringList() << QString() << live;
    QTest::newRow("a text file") << "linux" << QStringList{"notes.txt"} << notValid << live;
    QTest::newRow("an empty file") << "linux" << QStringList{"empty.db"} << notValid << live;
    QTest::newRow("a truncated database")
        << "linux" << QStringList{"truncated.db"} << notValid << live;
    QTest::newRow("a folder") << "linux" << QStringList{"folder"} << notValid << live;
    QTest::newRow("from a newer version")
        << "windows" << QStringList{"newer.db"}
        << "This backup was made by a newer version of vintrel; update vintrel to import it (red)"
        << live;
    QTest::newRow("a backup") << "macos" << QStringList{"backup.db"}
                              << "Importing backup data successfully"
                              << QStringList{"from the backup"};
    // The same empty file counts as an invalid backup when picked on a desktop, but gets a message
    // of its own when it arrives by sharing.
    QTest::newRow("shared back to itself")
        << "android" << QStringList{"empty.db"}
        << "Please share backup file to other targets (red)" << live;
    // notes.txt would be refused if it were looked at, so success shows that the rest of the list
    // is ignored.
    QTest::newRow("several shared: the first only")
        << "ios" << QStringList{"backup.db", "notes.txt"} << "Importing backup data successfully"
        << QStringList{"from the backup"};
    QTest::newRow("a text file shared") << "android" << QStringList{"notes.txt"} << notValid
                                        << live;
}

void TestBackupControllers::importsBackup()
{
    QFETCH(QString, os);
    QFETCH(QStringList, files);
    QFETCH(QString, message);
    QFETCH(QStringList, titles);
    qputenv("VINTREL_OS", os.toUtf8());
    QStringList paths;
    for (const QString &file : files) {
        paths << path(file);
    }
    BackupImportController controller;
    const QStringList messages = run(controller, [&] {
        if (os == QLatin1String("android") || os == QLatin1String("ios")) {
            controller.importSharedFiles(paths);
        } else {
            // No path plays the cancelled dialog. The picker gives one path, so desktop rows list
            // one file at most.
            m_picker.answer = paths.isEmpty() ? std::nullopt : std::optional(paths.constFirst());
            controller.importBackup();
            // A failed comparison leaves only this lambda; it is still recorded, and run() goes on
            // to wait for the controller.
            QCOMPARE(m_picker.titles, QStringList{"Import backup"});
        }
    });
    QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(titlesIn(MyDatabase::instance().path()), titles);
    // The home list reads the replaced cards.
    QTRY_COMPARE(m_home->cards()->count(), int(titles.size()));
    // The offered backup itself is never changed by the check.
    QCOMPARE(titlesIn(path(QStringLiteral("backup.db"))), QStringList{"from the backup"});
}

void TestBackupControllers::exportsBackup_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("target"); // empty: the dialog was cancelled
    QTest::addColumn<bool>("shareSheetOpens");
    QTest::addColumn<QString>("message");

    const QString notWritten = QStringLiteral("The file could not be written (red)");
    QTest::newRow("saved") << "linux" << "saved.db" << true << QString();
    // earlier.db holds plain text, so reading card titles from it afterwards proves that it was
    // replaced.
    QTest::newRow("over an earlier file") << "linux" << "earlier.db" << true << QString();
    QTest::newRow("cancelled") << "linux" << QString() << true << QString();
    QTest::newRow("onto a folder") << "windows" << "folder" << true << notWritten;
    // The chosen target is the database being exported; the job has to refuse it and leave its
    // cards readable.
    QTest::newRow("onto the live database") << "linux" << "data/vintrel.db" << true << notWritten;
    QTest::newRow("shared") << "android" << QString() << true << QString();
    QTest::newRow("no share sheet")
        << "ios" << QString() << false << "The share sheet cannot be opened (red)";
}

void TestBackupControllers::exportsBackup()
{
    QFETCH(QString, os);
    QFETCH(QString, target);
    QFETCH(bool, shareSheetOpens);
    QFETCH(QString, message);
    qputenv("VINTREL_OS", os.toUtf8());
    m_picker.answer = target.isEmpty() ? std::nullopt : std::optional(path(target));
    m_sharer.opens = shareSheetOpens;
    const QStringList live{"a/b", "live card"};
    BackupExportController controller;

    const QStringList messages = run(controller, [&] { controller.exportBackup(); });

    QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(titlesIn(MyDatabase::instance().path()), live);
    const bool mobile = os == QLatin1String("android") || os == QLatin1String("ios");
    if (mobile) {
        QCOMPARE(m_picker.titles.size(), 0);
        QCOMPARE(m_sharer.subjects, QStringList{"Backup Data"});
        // Checked for the row without a share sheet too: the file is complete and handed over
        // before the sheet fails to open.
        QVERIFY(QFileInfo(m_sharer.paths.constFirst()).fileName().startsWith("vintrel_"));
        QCOMPARE(titlesIn(m_sharer.paths.constFirst()), live);
        // The picker was not asked on mobile, so its list of suggested names is empty and the
        // constFirst() below would have nothing to read.
        return;
    }
    QVERIFY(m_picker.suggestedNames.constFirst().endsWith(".db"));
    QCOMPARE(m_sharer.paths.size(), 0);
    // A cancelled export also has no message, so the target must be tested as well before a file
    // is expected.
    if (!target.isEmpty() && message.isEmpty()) {
        QCOMPARE(titlesIn(path(target)), live);
    }
}

void TestBackupControllers::exportsMarkdown_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("cards");
    QTest::addColumn<QString>("message");

    QTest::newRow("saved") << "linux" << "cards.zip" << true << QString();
    QTest::newRow("cancelled") << "linux" << QString() << true << QString();
    QTest::newRow("no cards") << "linux" << "cards.zip" << false
                              << "There are no cards to export";
    QTest::newRow("onto a folder") << "macos" << "folder" << true
                                   << "The file could not be written (red)";
    QTest::newRow("shared") << "android" << QString() << true << QString();
}

void TestBackupControllers::exportsMarkdown()
{
    QFETCH(QString, os);
    QFETCH(QString, target);
    QFETCH(bool, cards);
    QFETCH(QString, message);
    qputenv("VINTREL_OS", os.toUtf8());
    // The rows share one folder, so an archive left by "saved" would make the existence check
    // wrong for "no cards", which picks the same target.
    QFile::remove(path(QStringLiteral("cards.zip")));
    m_picker.answer = target.isEmpty() ? std::nullopt : std::optional(path(target));
    // The row without cards takes the home controller away; the database keeps its two cards.
    GlobalState::instance().setHomeController(cards ? m_home.get() : nullptr);
    MarkdownExportController controller;

    const QStringList messages = run(controller, [&] { controller.exportMarkdown(); });
    // Put back before the first comparison, because a failing QCOMPARE returns at once and would
    // leave later rows without a home controller.
    GlobalState::instance().setHomeController(m_home.get());

    QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    // Where an archive should be: the shared path on Android, the chosen target after a silent
    // desktop export, otherwise nowhere. "saved" gives the path of cards.zip, while "cancelled"
    // and "onto a folder" give an empty string.
    const QString written = os == QLatin1String("android")
                                ? m_sharer.paths.value(0)
                                : (message.isEmpty() && !target.isEmpty() ? path(target) : QString());
    // Works in both directions: cards.zip must exist after "saved" and must be absent in the other
    // rows, including the shared one, whose archive lies elsewhere.
    QCOMPARE(QFile::exists(path(QStringLiteral("cards.zip"))), written == path("cards.zip"));
    if (!written.isEmpty()) {
        QVERIFY(written.endsWith(".zip"));
        QFile zip(written);
        QVERIFY(zip.open(QIODevice::ReadOnly));
        const QByteArray bytes = zip.readAll();
        QVERIFY(bytes.startsWith("PK"));
        // ZIP stores entry names uncompressed, so a search through the raw bytes finds them.
        QVERIFY(bytes.contains("a:b.md"));
    }
}

QTEST_MAIN(TestBackupControllers)
#include "test_backup_controllers.moc"
