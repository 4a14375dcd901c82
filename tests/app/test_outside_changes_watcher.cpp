/*
 * Opens the same database file through two MyDatabase objects and checks when a commit of the
 * second reaches a listener on the first. The watcher is bound to one window, so the rows differ
 * in whether the outside write comes before activation, during it, or after another window has
 * taken it over. The listener records the size of the last list it was given.
 */
#include "app/outside_changes_watcher.h"
#include "storage/my_database.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {
constexpr int intervalMs = 20;

void addCard(MyDatabase &db, const QString &id)
{
    KeloCardRowPartial row;
    row.id = id;
    row.title = id;
    row.content = QString();
    db.createOrUpdateKeloCardRow(row);
}
} // namespace

// Commits of another connection reach the watched reads while the window is
// active: when it becomes active and at the interval after that.
class TestOutsideChangesWatcher : public QObject {
    Q_OBJECT

private slots:
    void noticesOutsideCommitsWhileActive_data();
    void noticesOutsideCommitsWhileActive();
};

void TestOutsideChangesWatcher::noticesOutsideCommitsWhileActive_data()
{
    QTest::addColumn<bool>("writeBeforeActivation");
    QTest::addColumn<bool>("deactivateBeforeWrite");
    QTest::addColumn<int>("rowsSeen");
    QTest::newRow("written while inactive, seen on activation") << true << false << 2;
    QTest::newRow("written while active, seen at the interval") << false << false << 2;
    // Only the row written through the watched connection itself is counted, hence 1 instead of 2.
    QTest::newRow("written after deactivation, not seen") << false << true << 1;
}

void TestOutsideChangesWatcher::noticesOutsideCommitsWhileActive()
{
    QFETCH(bool, writeBeforeActivation);
    QFETCH(bool, deactivateBeforeWrite);
    QFETCH(int, rowsSeen);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vintrel.db"));
    MyDatabase database(path);
    MyDatabase outside(path);
    addCard(database, QStringLiteral("first"));
    // Declared before the subscription, whose callback refers to it, so it is destroyed after it.
    int seen = 0;
    Subscription subscription = database.listKeloCards().listen(
        [&](const QList<KeloCardRow> &rows) { seen = int(rows.size()); });

    QWindow window;
    QWindow other;
    new OutsideChangesWatcher(&window, database, intervalMs);
    if (writeBeforeActivation) {
        addCard(outside, QStringLiteral("second"));
    }
    window.show();
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (deactivateBeforeWrite) {
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!window.isActive());
        addCard(outside, QStringLiteral("second"));
        // Ten intervals, 200 ms, are time enough for a watcher still polling to report the write.
        // Without this wait the comparison below would pass at once, as one row has been seen
        // already.
        QTest::qWait(10 * intervalMs);
    } else if (!writeBeforeActivation) {
        addCard(outside, QStringLiteral("second"));
    }
    QTRY_COMPARE(seen, rowsSeen);
}

QTEST_MAIN(TestOutsideChangesWatcher)
#include "test_outside_changes_watcher.moc"
