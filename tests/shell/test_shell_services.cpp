/*
 * Drives ShellServices and RestartWrapper without a window and checks the signals they send. The
 * dialog tests share one path: showSimpleDialog stores an action, the event loop delivers
 * dialogRequested, and the id in its first argument goes back through acceptDialog or
 * dismissDialog. Spies are attached before the call under test, because a spy records only what is
 * emitted after it was made. The last test opens screens on a Router and restarts through the
 * wrapper that holds it.
 */
#include "storage/database_error.h"
#include "ui/shell/restart_wrapper.h"
#include "ui/shell/router.h"
#include "ui/shell/shell_services.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <sqlite3.h>

class TestShellServices : public QObject {
    Q_OBJECT

private slots:
    void messagesLastTheirTime_data();
    void messagesLastTheirTime();
    void dialogOpensOnTheNextTurn();
    void okRunsTheActionOnce();
    void cancelDropsTheAction();
    void failingActionShowsAnError_data();
    void failingActionShowsAnError();
    void restartPopsEveryPage();
};

void TestShellServices::messagesLastTheirTime_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<QColor>("background");

    QTest::newRow("info") << false << 2000 << QColor(Qt::transparent);
    QTest::newRow("error") << true << 3000 << ShellServices::errorColor();
}

void TestShellServices::messagesLastTheirTime()
{
    QFETCH(bool, error);
    QFETCH(int, durationMs);
    QFETCH(QColor, background);
    ShellServices shell(nullptr);
    QSignalSpy shown(&shell, &ShellServices::infoRequested);

    if (error) {
        shell.showError(QStringLiteral("failed"));
    } else {
        shell.showInfo(QStringLiteral("failed"));
    }

    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0][0].toString(), QStringLiteral("failed"));
    QCOMPARE(shown[0][1].toInt(), durationMs);
    // The colour tells the two kinds of message apart, as both arrive through the same signal.
    QCOMPARE(shown[0][2].value<QColor>(), background);
}

void TestShellServices::dialogOpensOnTheNextTurn()
{
    ShellServices shell(nullptr);
    QSignalSpy opened(&shell, &ShellServices::dialogRequested);

    shell.showSimpleDialog(QStringLiteral("Delete Card?"), {}, [] {});

    // The request must not be emitted inside the call itself. The count is still 0 here, and only
    // wait() runs the event loop that delivers it.
    QCOMPARE(opened.size(), 0);
    QVERIFY(opened.wait());
    QCOMPARE(opened[0][1].toString(), QStringLiteral("Delete Card?"));
    QCOMPARE(opened[0][2].toString(), QString());
}

void TestShellServices::okRunsTheActionOnce()
{
    ShellServices shell(nullptr);
    QSignalSpy opened(&shell, &ShellServices::dialogRequested);
    int runs = 0;
    shell.showSimpleDialog(QStringLiteral("Title"), QStringLiteral("Content"), [&runs] { ++runs; });
    QVERIFY(opened.wait());
    const int dialogId = opened[0][0].toInt();

    shell.acceptDialog(dialogId);
    // The first accept uses up the stored action, so the same id, sent twice as by a double click,
    // must find nothing left to run.
    shell.acceptDialog(dialogId);

    QCOMPARE(runs, 1);
}

void TestShellServices::cancelDropsTheAction()
{
    ShellServices shell(nullptr);
    QSignalSpy opened(&shell, &ShellServices::dialogRequested);
    bool ran = false;
    shell.showSimpleDialog(QStringLiteral("Title"), {}, [&ran] { ran = true; });
    QVERIFY(opened.wait());

    shell.dismissDialog(opened[0][0].toInt());
    // Dismissing spends the id, so a late accept for the same dialog must not run the action.
    shell.acceptDialog(opened[0][0].toInt());

    QVERIFY(!ran);
}

void TestShellServices::failingActionShowsAnError_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("database locked")
        << SQLITE_BUSY << "Another program is using the notes; please try again";
    QTest::newRow("database read-only")
        << SQLITE_READONLY << "The notes cannot be changed: the file is read-only";
    // 0 is SQLITE_OK and thus no failure code of SQLite, which leaves it free to select
    // NotFoundError in the test's action.
    QTest::newRow("card gone") << 0 << "The card no longer exists";
}

// The failure of the action reaches the screen as a red message, not QML.
void TestShellServices::failingActionShowsAnError()
{
    QFETCH(int, failure);
    QFETCH(QString, message);
    ShellServices shell(nullptr);
    QSignalSpy opened(&shell, &ShellServices::dialogRequested);
    QSignalSpy shown(&shell, &ShellServices::infoRequested);
    QSignalSpy closed(&shell, &ShellServices::dialogCloseRequested);
    shell.showSimpleDialog(QStringLiteral("Delete"), {}, [failure] {
        if (failure == 0) {
            throw NotFoundError(QStringLiteral("no such card"));
        }
        throw DatabaseError(failure, QStringLiteral("refused"));
    });
    QVERIFY(opened.wait());
    // Has to be registered before the action runs. It also makes the test fail if the warning is
    // not logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("operation failed"));

    shell.acceptDialog(opened[0][0].toInt());

    // The dialog closes although its action threw, so the user is not left with an open dialog
    // over the message.
    QCOMPARE(closed.count(), 1);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown[0][0].toString(), message);
    QCOMPARE(shown[0][2].value<QColor>(), ShellServices::errorColor());
}

void TestShellServices::restartPopsEveryPage()
{
    Router router(nullptr);
    RestartWrapper wrapper(router);
    QSignalSpy restarted(&wrapper, &RestartWrapper::restartRequested);
    router.toSearchScreen();
    router.toPrivacyScreen();

    wrapper.restartApp();

    // Restarting goes back to the bottom page, depth 1, and not to an empty stack.
    QCOMPARE(router.depth(), 1);
    QCOMPARE(restarted.size(), 1);
    QCOMPARE(wrapper.generation(), 1);
}

QTEST_GUILESS_MAIN(TestShellServices)
#include "test_shell_services.moc"
