/*
 * Runs the built program as child processes on temporary data folders and judges it by its
 * standard output, its exit and whether it is still running. The first step stores one titled
 * card, so that a link to it has a visible effect: the window title printed on the console. Each
 * test waits for a printed line before it goes on, since that is how it knows how far the other
 * process has come.
 */
#include "cards/card_links.h"
#include "cards/kelo_card_repository.h"
#include "settings/settings_store.h"
#include "storage/my_database.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// The real program, started as a user starts it: one instance per data
// folder; a later start hands its link to it and ends; a killed instance
// leaves nothing in the way of the next.
class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void laterStartOpensTheCardInTheRunningInstance();
    void startAfterACrashBecomesTheInstance();
    void otherDataFolderRunsApart();
    void terminationSignalsEndTheProgramInOrder_data();
    void terminationSignalsEndTheProgramInOrder();

private:
    std::unique_ptr<QProcess> start(const QString &dataDir, const QStringList &arguments = {});
    // False when the line has not come within 30 seconds or the program is no longer running.
    static bool waitForLine(QProcess &app, const QString &line);
    static void stop(QProcess &app);

    // Shared by the tests, so each one has to end its instance before the next test starts another
    // on this folder.
    QTemporaryDir m_dataDir;
    QString m_cardId;
};

void TestSingleInstance::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    // The database, the store and the repository are local, so they are gone before the first
    // program opens the same files.
    MyDatabase database(m_dataDir.filePath(QStringLiteral("vintrel.db")));
    SettingsStore settings(m_dataDir.filePath(QStringLiteral("settings.json")));
    KeloCardRepository cards(&settings, &database);
    KeloCard card;
    card.setTitle(QStringLiteral("Linked card"));
    cards.createOrUpdateKeloCard(card);
    m_cardId = card.id();
}

std::unique_ptr<QProcess> TestSingleInstance::start(const QString &dataDir,
                                                    const QStringList &arguments)
{
    auto app = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VINTREL_DATA_DIR"), dataDir);
    environment.insert(QStringLiteral("VINTREL_OS"), QStringLiteral("linux"));
    app->setProcessEnvironment(environment);
    // Errors go straight to the test's own error output; standard output stays in the pipe, where
    // waitForLine reads it.
    app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app->start(QStringLiteral(VINTREL_APP), arguments);
    // A failed start is only reported here; waitForLine then returns false at once, because the
    // process is not running.
    if (!app->waitForStarted()) {
        qWarning() << "cannot start" << VINTREL_APP << app->errorString();
    }
    return app;
}

bool TestSingleInstance::waitForLine(QProcess &app, const QString &line)
{
    // A line can arrive in pieces, so the output is collected and searched as a whole. What one
    // call has read is gone for the next, so lines must be awaited in the order they are printed.
    QByteArray seen;
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && app.state() == QProcess::Running) {
        app.waitForReadyRead(100);
        seen += app.readAllStandardOutput();
        // The line break belongs to the match, so "Linked card" is not found in a longer title
        // such as "Linked cards".
        if (seen.contains(line.toUtf8() + '\n')) {
            return true;
        }
    }
    qWarning().noquote() << "not seen:" << line << "in:" << seen.right(2000);
    return false;
}

void TestSingleInstance::stop(QProcess &app)
{
    // Asks the program to end and kills it only if it is still there after 10 seconds.
    app.terminate();
    if (!app.waitForFinished(10000)) {
        app.kill();
        app.waitForFinished();
    }
}

void TestSingleInstance::laterStartOpensTheCardInTheRunningInstance()
{
    const auto first = start(m_dataDir.path());
    QVERIFY(waitForLine(*first, QStringLiteral("no initial uri")));

    // The second process must end by itself with code 0; the card's title then appears in the
    // output of the first.
    const auto second = start(m_dataDir.path(), {CardLinks::cardLink(m_cardId)});
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    QVERIFY(waitForLine(*first, QStringLiteral("Window title: Linked card")));
    // A start without a link also ends, and leaves the first instance running.
    const auto third = start(m_dataDir.path());
    QVERIFY(third->waitForFinished(20000));
    QCOMPARE(third->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    stop(*first);
}

void TestSingleInstance::startAfterACrashBecomesTheInstance()
{
    const auto crashed = start(m_dataDir.path());
    QVERIFY(waitForLine(*crashed, QStringLiteral("no initial uri")));
    // Killed outright, the program gets no chance to tidy up; waiting for its end makes sure that
    // the next start does not meet it alive.
    crashed->kill();
    QVERIFY(crashed->waitForFinished());

    const auto next = start(m_dataDir.path(), {CardLinks::cardLink(m_cardId)});
    QVERIFY(waitForLine(*next, QStringLiteral("Window title: Linked card")));
    QCOMPARE(next->state(), QProcess::Running);
    stop(*next);
}

void TestSingleInstance::otherDataFolderRunsApart()
{
    QTemporaryDir otherDir;
    const auto first = start(m_dataDir.path());
    QVERIFY(waitForLine(*first, QStringLiteral("no initial uri")));
    // The linked card exists only in the shared folder, so this instance keeps the plain title,
    // which shows that the link was not handed to the first.
    const auto other = start(otherDir.path(), {CardLinks::cardLink(m_cardId)});
    QVERIFY(waitForLine(*other, QStringLiteral("Window title: Vintrel")));
    QCOMPARE(other->state(), QProcess::Running);
    stop(*other);
    stop(*first);
}

// Logging out, Ctrl+C in a terminal or a closed terminal end the program
// through its event loop, which saves drafts and settings on the way out,
// instead of killing it where it stands.
void TestSingleInstance::terminationSignalsEndTheProgramInOrder_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestSingleInstance::terminationSignalsEndTheProgramInOrder()
{
    QFETCH(int, signal);
    const auto app = start(m_dataDir.path());
    // The signal is sent only after start-up has come this far.
    QVERIFY(waitForLine(*app, QStringLiteral("no initial uri")));

    ::kill(pid_t(app->processId()), signal);

    QVERIFY(app->waitForFinished(20000));
    // A process ended by the signal itself would count as CrashExit; a normal exit with code 0
    // shows that the program handled it.
    QCOMPARE(app->exitStatus(), QProcess::NormalExit);
    QCOMPARE(app->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSingleInstance)

#include "test_single_instance.moc"
