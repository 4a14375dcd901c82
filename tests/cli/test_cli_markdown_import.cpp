/*
 * Feeds folders of small files to the import-markdown command and compares what it prints, and
 * what later commands then find, with what is expected. Table rows pair files with steps to run in
 * order, and scenarios() passes both to a CliRunner that init() makes anew for each row. The kill
 * test starts the program through its own QProcess instead, since it has to act while the import
 * still runs, and watches the database from outside with a second SQLite connection.
 */
#include "cli_runner.h"
#include "storage/database_error.h"
#include "storage/sqlite_connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <sqlite3.h>

namespace {
// True while another connection holds the database's write lock.
bool writeLocked(const QString &database)
{
    SqliteConnection probe(database);
    // With a timeout of 0 a held lock fails at once, so the polling loop learns the state of this
    // moment instead of waiting for the lock.
    sqlite3_busy_timeout(probe.handle(), 0);
    try {
        // Asks for the write lock without writing anything. On success the probe holds the lock
        // itself, so the rollback follows at once to let the import have it.
        probe.execute(QStringLiteral("BEGIN IMMEDIATE"));
        probe.execute(QStringLiteral("ROLLBACK"));
        return false;
    } catch (const DatabaseError &) {
        return true;
    }
}
} // namespace

// vintrel-cli import-markdown DIR: the document it prints, its exit status,
// and a run killed in the middle, which leaves the database as it was.
class TestCliMarkdownImport : public QObject {
    Q_OBJECT

private slots:
    void init() { m_cli = std::make_unique<CliRunner>(); }

    void scenarios_data();
    void scenarios();
    void killedImportChangesNothing();

private:
    std::unique_ptr<CliRunner> m_cli;
};

void TestCliMarkdownImport::scenarios_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QList<Step>>("steps");

    const Files vault{
        {"notes/a.md", "---\ntags: [x, y]\n---\nSee [[b]] ![[pic.png]] #z"},
        {"notes/sub/b.md", "# B\n- item"},
        {"notes/bad.md", "\xff\xfe"},
        {"notes/.obsidian/c.md", "hidden"},
    };
    // The three tags are x and y from the front matter and z from the text. The file in .obsidian
    // is passed over without an entry under skipped. Titles come from the file names, and the text
    // is converted on the way in: "# B" becomes "**B**".
    QTest::newRow("imports, reporting the skipped")
        << vault
        << QList<Step>{
               prints({"import-markdown", "{dir}/notes"},
                      "{\"cards\":2,\"tags\":3,\"project\":\"notes\",\"skipped\":["
                      "{\"file\":\"bad.md\",\"reason\":\"not UTF-8 text\"},"
                      "{\"file\":\"pic.png\",\"reason\":\"attachment\"}]}"),
               ok({"show", "a"}, {is("content", "See [[b]] [pic.png] #z"),
                                  is("tags", QJsonArray{"x", "y", "z"}),
                                  is("references.0.title", "b")}),
               ok({"show", "b"}, {is("content", "**B**\n* item")}),
               count(2)};
    // The last two steps show that the refused second run added neither cards nor another project.
    QTest::newRow("again: every title exists, nothing imported")
        << vault
        << QList<Step>{ok({"import-markdown", "{dir}/notes"}, {is("project", "notes")}),
                       refused({"import-markdown", "{dir}/notes"},
                               "No file of {dir}/notes could be imported: bad.md: not UTF-8 "
                               "text; a.md: title exists; sub/b.md: title exists"),
                       count(2), ok({"project", "list"}, {is("#", 1)})};
    QTest::newRow("a trailing slash names the same folder")
        << vault
        << QList<Step>{ok({"import-markdown", "{dir}/notes/"}, {is("project", "notes")})};
    QTest::newRow("not a folder")
        << vault
        << QList<Step>{refused({"import-markdown", "{dir}/notes/a.md"},
                               "{dir}/notes/a.md is not a folder"),
                       refused({"import-markdown", "{dir}/missing"}, "{dir}/missing is not a folder"),
                       count(0)};
    QTest::newRow("no Markdown files")
        << Files{{"empty/.git/x.md", "hidden"}, {"empty/n.txt", "text"}}
        << QList<Step>{refused({"import-markdown", "{dir}/empty"},
                               "There are no Markdown files in {dir}/empty"),
                       count(0)};
    // In UTF-8 the byte e9 opens a three-byte sequence, so a text that ends there is invalid. A
    // folder that gave no card must not leave a project either.
    QTest::newRow("only unreadable files")
        << Files{{"latin/a.md", "caf\xe9"}}
        << QList<Step>{refusedMentioning({"import-markdown", "{dir}/latin"}, "a.md: not UTF-8 text"),
                       ok({"project", "list"}, {is("#", 0)})};
    QTest::newRow("usage") << Files{}
                           << QList<Step>{usage({"import-markdown"}),
                                          usage({"import-markdown", "a", "b"}),
                                          usage({"import-markdown", "--tag", "x", "a"})};
}

void TestCliMarkdownImport::scenarios()
{
    QFETCH(Files, files);
    QFETCH(QList<Step>, steps);
    m_cli->runScenario(files, steps);
}

// Killed while its transaction is open, the import leaves no trace: the
// next run finds the cards, tags and projects of before.
void TestCliMarkdownImport::killedImportChangesNothing()
{
    m_cli->runStep(ok({"add", "--title", "Before", "--tag", "old"}));
    const QString folder = m_cli->folder() + QStringLiteral("/many");
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < 3000; ++i) {
        QFile file(folder + QStringLiteral("/note %1.md").arg(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // For i = 9 this gives "Note 9 links [[note 10]] #t2". The last note links to note 3000,
        // for which there is no file.
        file.write(QStringLiteral("Note %1 links [[note %2]] #t%3\n").arg(i).arg(i + 1).arg(i % 7).toUtf8());
    }
    const QString database = m_cli->dataDirectory() + QStringLiteral("/vintrel.db");
    QProcess import;
    import.start(CliRunner::programPath(), {QStringLiteral("--data-dir"), m_cli->dataDirectory(),
                                             QStringLiteral("import-markdown"), folder});
    QVERIFY(import.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Inside the transaction once it holds the write lock and has written to its journal.
    while (!(writeLocked(database) &&
             QFileInfo(database + QStringLiteral("-journal")).size() > 64 * 1024)) {
        // An import that ended by itself would make the checks below say nothing about a kill.
        QVERIFY2(import.state() == QProcess::Running, "the import ended before it was killed");
        QVERIFY(waited.elapsed() < 60000);
        QTest::qWait(2);
    }
    import.kill();
    QVERIFY(import.waitForFinished());
    // Rules out that the import finished normally between the last probe and the kill.
    QCOMPARE(import.exitStatus(), QProcess::CrashExit);

    m_cli->runStep(count(1));
    m_cli->runStep(ok({"tags"}, {is("#", 1), is("0.name", "old")}));
    m_cli->runStep(ok({"project", "list"}, {is("#", 0)}));
    // Titles left by the killed run would make their files be skipped, so the full 3000 shows that
    // none was kept.
    m_cli->runStep(ok({"import-markdown", folder}, {is("cards", 3000)}));
}

QTEST_GUILESS_MAIN(TestCliMarkdownImport)
#include "test_cli_markdown_import.moc"
