/*
 * Runs the program as real processes under bad conditions and compares the disk before and after.
 * Most tests go through a CliRunner, made anew by init() for each row, while the tests with
 * several writers or raw argument bytes start their own QProcess or shell. The write tests share
 * one pattern: set up the folder, hash the files that must survive, run the command, compare the
 * hashes, then look for stray files. Hashes are compared before further commands run, so that a
 * change can only come from the command under test.
 */
#include "cli_runner.h"
#include "storage/sqlite_connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>

namespace {
// 512 characters is the longest title taken as it stands. The reference below has 513 between its
// brackets, one too many.
const QString fullTitle(512, QLatin1Char('x'));
const QString overlongReference =
    QStringLiteral("[[") + QString(513, QLatin1Char('r')) + QStringLiteral("]]");
// Matches eleven characters: two pairs of digits joined by a dash, a space, and two pairs joined
// by a colon. The length matters for the row with the full title.
const QString minute = QStringLiteral("\\d\\d-\\d\\d \\d\\d:\\d\\d");

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives a text that no hex digest equals, so a file that vanished
    // between two calls counts as changed.
    if (!file.open(QIODevice::ReadOnly)) {
        return "unreadable: " + path.toUtf8();
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// Files a failed write may have left behind in the folder, its own
// temporary files or those of the data directory.
QStringList strayFiles(const QString &folder)
{
    QStringList stray;
    // Hidden is needed to see temporary files whose names begin with a dot. Links to folders are
    // not followed, so a linked data folder is not walked a second time.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        // The trailing dot in ".db." lets vintrel.db itself pass but catches a name such as
        // vintrel.db.x. Likewise the folder data/tmp may exist; only what lies inside it is stray.
        if (relative.startsWith(QLatin1String("data/tmp/")) || path.endsWith(".partial") ||
            QFileInfo(path).fileName().contains(QLatin1String(".db.")) ||
            QFileInfo(path).fileName().contains(QLatin1String(".zip."))) {
            stray << relative;
        }
    }
    return stray;
}

bool isFifo(const QString &path)
{
    struct stat info {};
    // lstat looks at the name itself, so a link to a pipe does not count as a pipe. It also opens
    // nothing, which on a pipe without a writer could block.
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// What stands at the write target before the command runs.
enum class Target {
    fifo,
    linkToFile,
    danglingLink,
    linkToFifo,
    linkedDataFolder,
    hardLinkToDatabase,
};
} // namespace

// Lets a Target travel in a QVariant, which addColumn and QFETCH rely on. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Target)

// vintrel-cli when things go wrong: targets that must not be replaced, a full
// disk, other processes writing at the same time, inputs at the limits.
class TestCliSafety : public QObject {
    Q_OBJECT

private slots:
    void init() { m_cli = std::make_unique<CliRunner>(); }

    void scenarios_data();
    void scenarios();
    void writeTargets_data();
    void writeTargets();
    void fullDiskKeepsWhatWasThere_data();
    void fullDiskKeepsWhatWasThere();
    void parallelWritersAllSucceed();
    void racingWritersKeepEachOthersChanges_data();
    void racingWritersKeepEachOthersChanges();
    void writeAheadLogIsFoldedInOnExit();
    void argumentsMustBeUtf8();

private:
    QString inFolder(const QString &name) const { return QDir(m_cli->folder()).filePath(name); }
    QString prepareTarget(Target target);

    std::unique_ptr<CliRunner> m_cli;
};

void TestCliSafety::scenarios_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QList<Step>>("steps");

    // The second and third card may fall in the same minute, and then the third needs " (2)" to
    // stay distinct. When the minute turns between them it needs none, so the pattern leaves that
    // part optional. Showing each captured title proves that the printed name is the one stored.
    QTest::newRow("cards saved with one title within a minute keep distinct titles")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "T"}),
               ok({"add", "--title", "T"}, {matches("title", "T_" + minute)})
                   .capture("t2", "title"),
               ok({"add", "--title", "T"}, {matches("title", "T_" + minute + "( \\(2\\))?")})
                   .capture("t3", "title"),
               ok({"show", "{t2}"}, {is("title", "{t2}")}),
               ok({"show", "{t3}"}, {is("title", "{t3}")}),
               ok({"delete", "{t3}"}),
               count(2),
           };
    QTest::newRow("untitled cards saved within a minute keep distinct titles")
        << Files{}
        << QList<Step>{
               ok({"add"}).capture("a", "title"),
               ok({"add"}, {matches("title", minute + "( \\(2\\))?")}).capture("b", "title"),
               ok({"show", "{a}"}, {is("title", "{a}")}),
               ok({"show", "{b}"}, {is("title", "{b}")}),
           };
    // The title is cut to make room for the suffix: 500 x, one underscore and the eleven
    // characters of the minute are 512 again.
    QTest::newRow("a duplicate of a title of full length stays within the limit")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", fullTitle}),
               ok({"add", "--title", fullTitle}, {matches("title", "x{500}_" + minute)}),
               count(2),
           };
    QTest::newRow("a reference longer than a title is refused as such")
        << Files{}
        << QList<Step>{
               refusedMentioning({"add", "--title", "A", "--content", overlongReference},
                                 "The reference [[rrr"),
               count(0),
           };
    // /dev/zero reports a size of 0 and never ends, so the limit has to be applied to the bytes
    // read, not to the size the file claims.
    QTest::newRow("an endless content file is refused")
        << Files{}
        << QList<Step>{
               refusedMentioning({"add", "--content-file", "/dev/zero"}, "larger than 10 MB"),
               count(0),
           };
    // Only A is added, yet B can be listed and shown: the reference in A's content brings that
    // card into being.
    QTest::newRow("listings give related cards as id and title")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A", "--content", "see [[B]]"}),
               ok({"list"}, {is("0.title", "A"), is("0.references.0.~", QJsonArray{"id", "title"}),
                             is("0.references.0.title", "B"),
                             is("1.referenced.0.~", QJsonArray{"id", "title"})}),
               ok({"show", "B"}, {is("from.0.~", QJsonArray{"id", "title"})}),
               ok({"search", "see"}, {is("0.card.references.0.~", QJsonArray{"id", "title"})}),
           };
    // The closing count shows that none of the refused imports touched the card that was there.
    QTest::newRow("imports that cannot be backups say why")
        << Files{{"empty.db", ""}, {"folder/x", "x"}}
        << QList<Step>{
               ok({"add", "--title", "A"}),
               refused({"import", "{dir}/empty.db"},
                       "Please share backup file to other targets ({dir}/empty.db is empty)"),
               refused({"import", "{dir}/folder"}, "{dir}/folder is a folder, not a backup file"),
               refused({"import", "{dir}/absent.db"},
                       "Cannot read {dir}/absent.db: No such file or directory"),
               count(1),
           };
    QTest::newRow("a data folder that is a file is named")
        << Files{{"data", "not a folder"}}
        << QList<Step>{
               refused({"info"}, "Cannot open the database {dir}/data/vintrel.db: {dir}/data is "
                                 "a file, not a folder"),
           };
    // The separator is taken out of the query, so "a|,|b" is kept as "ab" and cannot come back as
    // two entries.
    QTest::newRow("a query with the history separator stays one entry")
        << Files{}
        << QList<Step>{
               ok({"history", "add", "a|,|b"}, {is("", QJsonArray{"ab"})}),
               ok({"history"}, {is("", QJsonArray{"ab"})}),
           };
    QTest::newRow("clearing the trash says whether the file was compacted")
        << Files{}
        << QList<Step>{
               ok({"add", "--title", "A"}),
               ok({"delete", "A"}),
               ok({"trash", "clear"}, {is("cleared", 1), is("compacted", true)}),
           };
}

void TestCliSafety::scenarios()
{
    QFETCH(Files, files);
    QFETCH(QList<Step>, steps);
    m_cli->runScenario(files, steps);
}

// Creates what the row's target kind needs and returns the path to write to.
QString TestCliSafety::prepareTarget(Target target)
{
    const QString file = inFolder(QStringLiteral("file"));
    const QString fifo = inFolder(QStringLiteral("fifo"));
    const QString link = inFolder(QStringLiteral("link"));
    const QByteArray fifoName = QFile::encodeName(fifo);
    switch (target) {
    case Target::fifo:
        // Nothing reads from this pipe, so a command that simply opened it for writing would wait
        // for a reader.
        mkfifo(fifoName.constData(), 0600);
        return fifo;
    case Target::linkToFile:
        // Opening for writing creates the file, and it stays empty. A size above 0 afterwards
        // therefore shows that the command wrote through the link.
        QFile(file).open(QIODevice::WriteOnly);
        QFile::link(file, link);
        return link;
    case Target::danglingLink:
        // The file is not created here, so the link leads to a name that the command itself has to
        // bring into being.
        QFile::link(file, link);
        return link;
    case Target::linkToFifo:
        mkfifo(fifoName.constData(), 0600);
        QFile::link(fifo, link);
        return link;
    case Target::linkedDataFolder:
        // The path through the alias differs from the database's own path as text, though both
        // lead to the same file. Comparing the two strings would not reveal that.
        QFile::link(m_cli->dataDirectory(), inFolder(QStringLiteral("alias")));
        return inFolder(QStringLiteral("alias/vintrel.db"));
    case Target::hardLinkToDatabase:
        // link() fails when the new name is taken. A hard link is a second name for the same file,
        // with no link to resolve, so only the file's identity tells that it is the database.
        QFile::remove(file);
        ::link(QFile::encodeName(m_cli->dataDirectory() + QStringLiteral("/vintrel.db")),
               QFile::encodeName(file));
        return file;
    }
    return {};
}

void TestCliSafety::writeTargets_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("written");
    for (const char *command : {"backup", "export-markdown"}) {
        // The lambda takes the command from the loop, so each of the six targets is tried with
        // both commands, under names such as "backup onto a pipe".
        const auto row = [&](const char *name, Target target, bool written) {
            QTest::addRow("%s onto %s", command, name)
                << QString::fromLatin1(command) << target << written;
        };
        row("a pipe", Target::fifo, false);
        row("a link to a file", Target::linkToFile, true);
        row("a link to nothing yet", Target::danglingLink, true);
        row("a link to a pipe", Target::linkToFifo, false);
        row("the database through a linked folder", Target::linkedDataFolder, false);
        row("a hard link to the database", Target::hardLinkToDatabase, false);
    }
}

// A target that is not a regular file is refused and stays what it was; a
// link is written through, to the regular file it leads to, and stays a link.
void TestCliSafety::writeTargets()
{
    QFETCH(QString, command);
    QFETCH(Target, target);
    QFETCH(bool, written);
    // The card also makes sure that the database exists before prepareTarget links to it.
    m_cli->runStep(ok({"add", "--title", "A"}));
    const QString path = prepareTarget(target);
    const QByteArray databaseBefore = hashOf(m_cli->dataDirectory() + "/vintrel.db");

    // The expected exit status depends on the row, so the command is run directly and judged
    // below, not through a step that already holds its expectation.
    const Result result = m_cli->execute({"--data-dir", m_cli->dataDirectory(), command, path});

    QCOMPARE(result.exitCode, written ? 0 : 1);
    QCOMPARE(hashOf(m_cli->dataDirectory() + "/vintrel.db"), databaseBefore);
    m_cli->runStep(count(1));
    const QString link = inFolder(QStringLiteral("link"));
    if (target == Target::fifo || target == Target::linkToFifo) {
        QVERIFY(isFifo(inFolder(QStringLiteral("fifo"))));
    }
    // The row decides whether a link must be there, not only the disk: had the command put a plain
    // file in its place, isSymLink() alone would be false and the check would be passed over.
    if (QFileInfo(link).isSymLink() || target == Target::linkToFile ||
        target == Target::danglingLink || target == Target::linkToFifo) {
        QVERIFY2(QFileInfo(link).isSymLink(), "the link was replaced");
    }
    if (written) {
        QVERIFY(QFileInfo(inFolder(QStringLiteral("file"))).size() > 0);
    }
    QCOMPARE(strayFiles(m_cli->folder()), QStringList());
}

void TestCliSafety::fullDiskKeepsWhatWasThere_data()
{
    QTest::addColumn<QList<Step>>("before");
    QTest::addColumn<Step>("failing");
    QTest::addColumn<QStringList>("unchanged");
    QTest::addColumn<QList<Step>>("after");

    // B is added after the first export, so a second one would have different content. That way
    // the equal hash shows that the old archive really was kept.
    QTest::newRow("export over an earlier export")
        << QList<Step>{ok({"add", "--title", "A"}), ok({"export-markdown", "{dir}/cards.zip"}),
                       ok({"add", "--title", "B"})}
        << refusedMentioning({"export-markdown", "{dir}/cards.zip"}, "Cannot write").onFullDisk()
        << QStringList{"cards.zip", "data/vintrel.db"} << QList<Step>{count(2)};
    QTest::newRow("backup over an earlier backup")
        << QList<Step>{ok({"add", "--title", "A"}), ok({"backup", "{dir}/copy.db"}),
                       ok({"add", "--title", "B"})}
        << refusedMentioning({"backup", "{dir}/copy.db"}, "").onFullDisk()
        << QStringList{"copy.db", "data/vintrel.db"} << QList<Step>{count(2)};
    QTest::newRow("search history")
        << QList<Step>{ok({"history", "add", "first"})}
        << refusedMentioning({"history", "add", "second"}, "settings.json").onFullDisk()
        << QStringList{"data/settings.json"}
        << QList<Step>{ok({"history"}, {is("", QJsonArray{"first"})})};
    QTest::newRow("adding a card")
        << QList<Step>{ok({"add", "--title", "A"})}
        << refusedMentioning({"add", "--title", "B", "--content", QString(5000, 'b')}, "")
               .onFullDisk()
        << QStringList{"data/vintrel.db"} << QList<Step>{count(1)};
    // The copy holds only A and the database holds A and B, so the hash and the count both guard
    // against an import that got halfway.
    QTest::newRow("import") << QList<Step>{ok({"add", "--title", "A"}),
                                           ok({"backup", "{dir}/copy.db"}),
                                           ok({"add", "--title", "B"})}
                            << refusedMentioning({"import", "{dir}/copy.db"}, "").onFullDisk()
                            << QStringList{"data/vintrel.db", "copy.db"} << QList<Step>{count(2)};
    // Clearing removes data but still has to write, so it can fail on a full disk too. The card
    // must then still be in the trash.
    QTest::newRow("clearing the trash")
        << QList<Step>{ok({"add", "--title", "A"}), ok({"delete", "A"})}
        << refusedMentioning({"trash", "clear"}, "").onFullDisk() << QStringList{"data/vintrel.db"}
        << QList<Step>{ok({"trash", "list"}, {is("#", 1)})};
}

// A write that fails for want of room is reported (exit 1) and leaves every
// file as it was, with no temporary file behind.
void TestCliSafety::fullDiskKeepsWhatWasThere()
{
    QFETCH(QList<Step>, before);
    QFETCH(Step, failing);
    QFETCH(QStringList, unchanged);
    QFETCH(QList<Step>, after);
    m_cli->runScenario({}, before);
    QHash<QString, QByteArray> hashes;
    for (const QString &name : unchanged) {
        // Hashed only now because the steps before create these files. For a missing file the
        // placeholder text would compare equal to itself later.
        hashes.insert(name, hashOf(inFolder(name)));
    }

    m_cli->runStep(failing);

    // This comparison comes before the steps in after, which run the program again and could
    // change the files themselves.
    for (const QString &name : unchanged) {
        QVERIFY2(hashOf(inFolder(name)) == hashes.value(name), qPrintable(name + " changed"));
    }
    QCOMPARE(strayFiles(m_cli->folder()), QStringList());
    m_cli->runScenario({}, after);
}

// Writers from several processes at once wait for their turn: none fails.
void TestCliSafety::parallelWritersAllSucceed()
{
    constexpr int processes = 6;
    constexpr int addsEach = 8;
    // Starting from zero lets the total at the end prove that no add was lost.
    m_cli->runStep(count(0));
    QList<std::shared_ptr<QProcess>> running;
    for (int p = 0; p < processes; ++p) {
        auto script = std::make_shared<QProcess>();
        // The shell takes the first argument after the script as $0 and the next as $1, so the
        // paths need no quoting inside the script. The arg() calls fill in 8 rounds and the
        // process number, which gives distinct titles from "p0 1" to "p5 8". The first failing add
        // ends the loop with status 1.
        script->start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("for i in $(seq %1); do \"$0\" --data-dir \"$1\" add "
                                      "--title \"p%2 $i\" --content x || exit 1; done")
                           .arg(addsEach)
                           .arg(p),
                       CliRunner::programPath(), m_cli->dataDirectory()});
        running << script;
    }
    // Waiting begins only when all scripts are started; waiting inside the first loop would run
    // them one after another.
    for (const std::shared_ptr<QProcess> &script : running) {
        QVERIFY(script->waitForFinished(120000));
        QVERIFY2(script->exitCode() == 0, script->readAllStandardError().constData());
    }
    // 6 processes with 8 adds each make 48 cards.
    m_cli->runStep(count(processes * addsEach));
}

void TestCliSafety::racingWritersKeepEachOthersChanges_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QList<Step>>("after");
    // The two edits touch different parts of A. A writer that saved a whole card read before the
    // other's change would undo that change.
    QTest::newRow("a tag and a new content")
        << QStringList{"edit", "A", "--tag", "one"}
        << QStringList{"edit", "A", "--content", "new text"}
        << QList<Step>{
               ok({"show", "A"}, {is("tags", QJsonArray{"one"}), is("content", "new text")})};
    QTest::newRow("two tags") << QStringList{"edit", "A", "--tag", "one"}
                              << QStringList{"edit", "A", "--tag", "two"}
                              << QList<Step>{ok({"show", "A"}, {is("tags.#", 2)})};
    QTest::newRow("a child and a tag")
        << QStringList{"add", "--title", "B", "--parent", "A"}
        << QStringList{"edit", "A", "--tag", "one"}
        << QList<Step>{ok({"show", "A"}, {is("tags", QJsonArray{"one"}), is("to.0.title", "B")})};
}

// Two processes changing one card at the same moment: each change survives,
// whichever comes first. The database is kept busy until both have started,
// so each would read the card before the other's write.
void TestCliSafety::racingWritersKeepEachOthersChanges()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QList<Step>, after);
    m_cli->runStep(ok({"add", "--title", "A", "--content", "base"}));
    SqliteConnection busy(m_cli->dataDirectory() + QStringLiteral("/vintrel.db"));
    // This takes the write lock but, with a rollback journal, still lets others read. Both
    // processes can thus load A and then have to wait to write it.
    busy.execute(QStringLiteral("BEGIN IMMEDIATE"));
    QList<std::shared_ptr<QProcess>> running;
    for (const QStringList &args : {first, second}) {
        auto writer = std::make_shared<QProcess>();
        writer->start(CliRunner::programPath(),
                      QStringList{QStringLiteral("--data-dir"), m_cli->dataDirectory()} + args);
        QVERIFY(writer->waitForStarted());
        running << writer;
    }
    // waitForStarted() only tells that the process exists. The pause gives both time to get as far
    // as the lock.
    QTest::qWait(1500);
    // Nothing was written in this transaction, so the commit only frees the lock.
    busy.execute(QStringLiteral("COMMIT"));
    for (const std::shared_ptr<QProcess> &writer : running) {
        QVERIFY(writer->waitForFinished(30000));
        QVERIFY2(writer->exitCode() == 0, writer->readAllStandardError().constData());
    }
    m_cli->runScenario({}, after);
}

// A database in WAL mode keeps its mode, and its "-wal" is folded back in
// when the tool ends: nothing stays beside the file.
void TestCliSafety::writeAheadLogIsFoldedInOnExit()
{
    m_cli->runStep(ok({"add", "--title", "A"}));
    const QString database = m_cli->dataDirectory() + QStringLiteral("/vintrel.db");
    // The mode is stored in the database file and outlasts this connection. The temporary closes
    // at the end of the statement, which matters because SQLite folds the log in when the last
    // connection closes; one held open here would keep the "-wal" alive.
    SqliteConnection(database).execute(QStringLiteral("PRAGMA journal_mode = WAL"));

    m_cli->runStep(ok({"add", "--title", "B"}));

    // Checked before the next connection opens, since reading a database in WAL mode can create
    // the "-wal" file again.
    QVERIFY(!QFile::exists(database + QStringLiteral("-wal")));
    SqliteConnection check(database);
    SqliteStatement mode = check.prepare(QStringLiteral("PRAGMA journal_mode"));
    QVERIFY(mode.step());
    QCOMPARE(mode.text(0), QStringLiteral("wal"));
    m_cli->runStep(count(2));
}

// Bytes that are not UTF-8 in an argument are refused like such bytes in a
// content file, not turned into replacement characters.
void TestCliSafety::argumentsMustBeUtf8()
{
    QProcess process;
    // QProcess takes its arguments as QString and could not pass on a lone byte ff, so printf
    // makes it inside the shell, as octal 377. With exec the program replaces the shell, and the
    // exit status is its own.
    process.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("exec \"$0\" --data-dir \"$1\" add --title \"$(printf 'a\\377b')\""),
         CliRunner::programPath(), m_cli->dataDirectory()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    // Counted after the program name: --data-dir is 1, its folder 2, add 3, --title 4 and the bad
    // title 5.
    QCOMPARE(process.readAllStandardError(), QByteArray("Argument 5 is not UTF-8 text\n"));
    m_cli->runStep(count(0));
}

QTEST_GUILESS_MAIN(TestCliSafety)
#include "test_cli_safety.moc"
