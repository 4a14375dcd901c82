/*
 * Drives the folder import from the settings drawer of the main window, with a fake picker giving
 * the answer, and checks the messages, the running signals, the database and the home list.
 * initTestCase starts the services, shows the window and writes the folders that the rows choose.
 * The rows of importsChosenFolder share one database and need their order, since the last counts
 * on the cards of the one before. The final test opens the dialog of QuickFolderPicker itself and
 * fills it in by properties.
 */
#include "shell/quick_test_support.h"
#include "storage/my_database.h"
#include "storage/sqlite_statement.h"
#include "support/fake_folder_picker.h"
#include "ui/home/card_list_model.h"
#include "ui/mdimport/quick_folder_picker.h"
#include "ui/home/global_state.h"
#include "ui/shell/shell_services.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

// The settings row "Import Markdown folder" in the real window: the folder
// comes from the picker, the import runs in the background, and the user
// hears how it went.
class TestMarkdownImportScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void importsChosenFolder_data();
    void importsChosenFolder();
    void desktopPickerAnswersWithTheFolder();

private:
    // Searches the window's descendants by object name and gives null when none matches; m_window
    // must be set first.
    QObject *find(const char *name) const
    {
        return m_window->findChild<QObject *>(QString::fromLatin1(name));
    }
    qint64 cardCount();

    // Members are destroyed in reverse order, so the engine goes before the picker and before the
    // folder that holds the data.
    QTemporaryDir m_dir;
    FakeFolderPicker m_picker;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestMarkdownImportScreen::initTestCase()
{
    startServicesIn(m_dir.filePath(QStringLiteral("data")));
    FolderPicker::install(&m_picker);
    m_window = showMainWindow(m_engine, QSize(1280, 800));
    QVERIFY(m_window);
    // Creates the parent folders first, since opening a file does not; false means that the file
    // could not be opened or was written short.
    const auto write = [this](const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(m_dir.filePath(path)).absolutePath());
        QFile file(m_dir.filePath(path));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write("Notes/a.md", "# A\nsee [[b]]"));
    QVERIFY(write("Notes/sub/b.md", "- b"));
    // The byte 0xFF never occurs in UTF-8, so this note is the one counted as skipped.
    QVERIFY(write("Notes/bad.md", "\xff"));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("Empty"))));
}

void TestMarkdownImportScreen::cleanupTestCase()
{
    // The picker is a member of this object, so the installed pointer must not outlive it.
    FolderPicker::install(nullptr);
}

qint64 TestMarkdownImportScreen::cardCount()
{
    // Stays -1 if the query hands over no row, which tells a failed count from an empty table.
    qint64 count = -1;
    MyDatabase::instance().query(QStringLiteral("SELECT count(*) FROM kelo_card_rows"), {},
                                 [&](const SqliteStatement &row) { count = row.integer(0); });
    return count;
}

void TestMarkdownImportScreen::importsChosenFolder_data()
{
    QTest::addColumn<std::optional<QString>>("folder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("cards");

    // No folder stands for a dialog closed without a choice; the empty message tells the test to
    // expect no import.
    QTest::newRow("cancelled") << std::optional<QString>() << QString() << qint64(0);
    QTest::newRow("a folder without notes")
        << std::optional<QString>(QStringLiteral("Empty"))
        << "No Markdown file in this folder could be imported" << qint64(0);
    // a.md and sub/b.md are imported and bad.md is skipped. The link [[b]] finds the second note,
    // so no third card appears.
    QTest::newRow("notes, one of them skipped")
        << std::optional<QString>(QStringLiteral("Notes")) << "Imported 2 cards, 1 skipped"
        << qint64(2);
    // Runs on the cards left by the row before: both titles are taken, so nothing is added and the
    // count stays 2.
    QTest::newRow("again: every title exists")
        << std::optional<QString>(QStringLiteral("Notes"))
        << "No Markdown file in this folder could be imported" << qint64(2);
}

void TestMarkdownImportScreen::importsChosenFolder()
{
    QFETCH(std::optional<QString>, folder);
    QFETCH(QString, message);
    QFETCH(qint64, cards);
    m_picker.answer = folder ? std::optional(m_dir.filePath(*folder)) : std::nullopt;
    QObject *drawer = find("settingsDrawer");
    QVERIFY(QMetaObject::invokeMethod(drawer, "open"));
    // Waits for the drawer to be fully open, because the click below goes to the row's place in
    // the window.
    QTRY_COMPARE(drawer->property("position").toReal(), 1.0);
    QObject *controller = find("markdownImportController");
    QVERIFY(controller);
    // The controller is known here only as a QObject, so its signals are named by text and matched
    // at run time.
    QSignalSpy finished(controller, SIGNAL(finished(QString, bool)));
    QSignalSpy info(&ShellServices::instance(), &ShellServices::infoRequested);
    QSignalSpy running(controller, SIGNAL(runningChanged()));

    clickItem(m_window, qobject_cast<QQuickItem *>(find("importMarkdownRow")));

    QCOMPARE(m_picker.titles.constLast(), QStringLiteral("Choose a folder of Markdown notes"));
    if (message.isEmpty()) {
        QCOMPARE(running.size(), 0);
        QCOMPARE(finished.size(), 0);
    } else {
        // The signal may already have come during the click, and wait() would then sit out its 20
        // seconds for another one.
        QVERIFY(finished.size() == 1 || finished.wait(20000));
        QCOMPARE(finished.constFirst().at(0).toString(), message);
        QCOMPARE(info.constLast().at(0).toString(), message);
        QCOMPARE(running.size(), 2); // started, then ended
        QVERIFY(!controller->property("running").toBool());
    }
    QCOMPARE(cardCount(), cards);
    // The home list reads the cards written on the import's own connection.
    QTRY_COMPARE(GlobalState::instance().keloCardsModel()->rowCount(), int(cards));
}

// The desktops' picker opens the folder dialog over the window and hands on
// the folder accepted in it.
void TestMarkdownImportScreen::desktopPickerAnswersWithTheFolder()
{
    QuickFolderPicker picker(&m_engine);
    QString chosen;
    QVERIFY(picker.pickFolder(QStringLiteral("Pick"),
                              [&chosen](const QString &folder) { chosen = folder; }));
    QObject *dialog = picker.dialog().findChild<QObject *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Pick"));
    QTRY_VERIFY(dialog->property("visible").toBool());
    const QUrl folder = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Notes")));
    // Setting the folder and calling accept takes the place of the user's choice in the dialog.
    QVERIFY(dialog->setProperty("selectedFolder", folder));
    QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
    QTRY_COMPARE(chosen, folder.toLocalFile());
}

VINTREL_QUICK_TEST_MAIN(TestMarkdownImportScreen)
#include "test_markdown_import_screen.moc"
