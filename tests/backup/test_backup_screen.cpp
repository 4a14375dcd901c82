/*
 * Clicks the backup rows in the real main window and checks what a user would notice: how often
 * the busy dialog changed, which messages came up and which cards are listed. The services start
 * in a temporary folder and the fake picker is installed before the window is shown. Both tests
 * share that window, database and picker, so cards and recorded picker calls carry over from one
 * to the next. Each click helper call returns its observations as one list, compared as a whole.
 */
#include "shell/quick_test_support.h"
#include "storage/my_database.h"
#include "storage/sqlite_statement.h"
#include "support/fake_file_picker.h"
#include "ui/home/card_list_model.h"
#include "ui/home/global_state.h"
#include "ui/shell/shell_services.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

// The backup rows of the drawer in the real window: a backup exported through
// the picker, a card more, then the backup imported back, with the busy
// dialog up while the work runs and the outcome told; the cards exported as
// Markdown files the same way.
class TestBackupScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportThenImport();
    void markdownExportWritesAnArchive();

private:
    // Looks up by QML object name and gives null when there is no such object.
    QObject *find(const char *name) const
    {
        return m_window->findChild<QObject *>(QString::fromLatin1(name));
    }
    void openDrawer();
    // Clicks the row and waits until its controller is idle: how often its
    // busy dialog opened, and the messages shown.
    QStringList clickRow(const char *row, const char *controller, const char *busyDialog);

    QTemporaryDir m_dir;
    FakeFilePicker m_picker;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestBackupScreen::initTestCase()
{
    startServicesIn(m_dir.filePath(QStringLiteral("data")));
    FilePicker::install(&m_picker);
    m_window = showMainWindow(m_engine, QSize(1280, 800));
    QVERIFY(m_window);
    KeloCardRowPartial row;
    row.title = QStringLiteral("kept in the backup");
    row.content = QString();
    MyDatabase::instance().createOrUpdateKeloCardRow(row);
    // The model is filled through the event loop, so the tests wait here for one listed card.
    QTRY_COMPARE(GlobalState::instance().keloCardsModel()->rowCount(), 1);
}

void TestBackupScreen::cleanupTestCase()
{
    // The picker is a member of this object and must not stay installed after it is destroyed.
    FilePicker::install(nullptr);
}

void TestBackupScreen::openDrawer()
{
    QObject *drawer = find("settingsDrawer");
    QVERIFY(QMetaObject::invokeMethod(drawer, "open"));
    // A position of 1.0 means fully open; a click during the slide could miss the row.
    QTRY_COMPARE(drawer->property("position").toReal(), 1.0);
}

QStringList TestBackupScreen::clickRow(const char *row, const char *controller,
                                       const char *busyDialog)
{
    openDrawer();
    QObject *jobs = find(controller);
    QObject *dialog = find(busyDialog);
    if (!jobs || !dialog) {
        // Becomes an ordinary mismatch in the caller, where going on would use a null object.
        return {QStringLiteral("missing")};
    }
    QSignalSpy messages(&ShellServices::instance(), &ShellServices::infoRequested);
    // Connected by signal name because both objects are known only as QObject here.
    QSignalSpy busy(jobs, SIGNAL(busyChanged()));
    QSignalSpy shown(dialog, SIGNAL(visibleChanged()));
    clickItem(m_window, qobject_cast<QQuickItem *>(find(row)));
    QStringList seen;
    // One change to busy and one back. Counting changes, unlike asking for the current state,
    // cannot succeed before the job has begun.
    if (!QTest::qWaitFor([&] { return busy.size() == 2; }, 20000)) {
        seen << QStringLiteral("still busy");
    }
    // The dialog may close a little after the job ends, so it gets a wait of its own.
    if (!QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, 5000)) {
        seen << QStringLiteral("busy dialog stays");
    }
    // Two changes mean that it opened once and closed once; a job without a dialog would give 0.
    seen << QStringLiteral("busy dialog changed %1 times").arg(shown.size());
    for (const QList<QVariant> &message : messages) {
        seen << message.at(0).toString();
    }
    return seen;
}

void TestBackupScreen::exportThenImport()
{
    const QString backup = m_dir.filePath(QStringLiteral("backup.db"));
    m_picker.answer = backup;
    // The list has no message after the dialog line, so a successful export is silent.
    QCOMPARE(clickRow("exportBackupRow", "backupExportController", "exportBackupBusy"),
             QStringList{"busy dialog changed 2 times"});
    // The last name is the one from this click, as the picker is not reset between the tests.
    QVERIFY(m_picker.suggestedNames.constLast().startsWith("vintrel_"));
    QVERIFY(QFile::exists(backup));

    KeloCardRowPartial row;
    // Missing from the backup, so the import must remove it: the count falls from 2 to 1 only if
    // the cards are replaced and not merged.
    row.title = QStringLiteral("made after the backup");
    row.content = QString();
    MyDatabase::instance().createOrUpdateKeloCardRow(row);
    QTRY_COMPARE(GlobalState::instance().keloCardsModel()->rowCount(), 2);

    // The picker still answers with the path just exported.
    QCOMPARE(clickRow("importBackupRow", "backupImportController", "importBackupBusy"),
             (QStringList{"busy dialog changed 2 times", "Importing backup data successfully"}));
    QTRY_COMPARE(GlobalState::instance().keloCardsModel()->rowCount(), 1);
    QCOMPARE(GlobalState::instance().keloCardsModel()->cards().constFirst().title(),
             QStringLiteral("kept in the backup"));
}

void TestBackupScreen::markdownExportWritesAnArchive()
{
    const QString archive = m_dir.filePath(QStringLiteral("cards.zip"));
    m_picker.answer = archive;
    QCOMPARE(clickRow("exportMarkdownRow", "markdownExportController", "exportMarkdownBusy"),
             QStringList{"busy dialog changed 2 times"});
    QVERIFY(m_picker.suggestedNames.constLast().endsWith(QLatin1String(".zip")));
    QFile written(archive);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // This signature opens a file entry. An archive without entries would start with other bytes,
    // so at least one card was written.
    QCOMPARE(written.read(4), QByteArray("PK\x03\x04"));
}

VINTREL_QUICK_TEST_MAIN(TestBackupScreen)
#include "test_backup_screen.moc"
