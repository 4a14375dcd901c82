/*
 * Attaches a WindowSizeKeeper to real windows and checks what reaches the settings: each resize is
 * stored, merely showing the window stores nothing, and the keeper ends with its window. Each test
 * gets its own data folder and a fresh SettingsStore, because the store is a singleton that would
 * carry sizes over.
 */
#include "app/window_size_keeper.h"
#include "settings/local_config_service.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The stored size, read without the console line of the start-up read.
QSizeF storedSize()
{
    const SettingsStore &store = SettingsStore::instance();
    // A size that was never stored reads as 0 by 0.
    return {store.value(SettingsKeys::windowSizeWidth).toDouble(),
            store.value(SettingsKeys::windowSizeHeight).toDouble()};
}
} // namespace

class TestWindowSizeKeeper : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void storesSizeOnEveryResize_data();
    void storesSizeOnEveryResize();
    void showingAtTheStartSizeWritesNothing();
    void stopsWithTheWindow();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestWindowSizeKeeper::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The folder is set before the reset, so that the store used next belongs to it.
    AppPaths::setDataDirectory(m_dir->path());
    SettingsStore::resetInstance();
}

void TestWindowSizeKeeper::cleanup()
{
    // The store is dropped while its folder still exists; the folder is deleted last.
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
    m_dir.reset();
}

void TestWindowSizeKeeper::storesSizeOnEveryResize_data()
{
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::newRow("one resize") << QList<QSize>{{1024, 700}};
    QTest::newRow("several, last wins") << QList<QSize>{{500, 900}, {640, 480}, {1280, 800}};
}

void TestWindowSizeKeeper::storesSizeOnEveryResize()
{
    QFETCH(QList<QSize>, sizes);
    QQuickWindow window;
    // Differs from the sizes in the table, so each entry is a real change.
    window.resize(400, 800);
    new WindowSizeKeeper(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (const QSize &size : sizes) {
        window.resize(size);
        // Waiting for each size in turn proves that the intermediate ones are stored too, not just
        // the last.
        QTRY_COMPARE(storedSize(), QSizeF(size));
    }

    SettingsStore::resetInstance(); // the next start
    QCOMPARE(LocalConfigService::readWindowSize(), QSizeF(sizes.constLast()));
}

void TestWindowSizeKeeper::showingAtTheStartSizeWritesNothing()
{
    QQuickWindow window;
    window.resize(400, 800);
    new WindowSizeKeeper(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Delivers events still queued from showing the window, so a write they cause would be seen
    // below.
    QCoreApplication::processEvents();
    QVERIFY(!SettingsStore::instance().value(SettingsKeys::windowSizeWidth).isDouble());
}

void TestWindowSizeKeeper::stopsWithTheWindow()
{
    auto window = std::make_unique<QQuickWindow>();
    // Never deleted here: the window takes the keeper with it, and the QPointer turns null when
    // that happens.
    QPointer<WindowSizeKeeper> keeper = new WindowSizeKeeper(window.get());
    window.reset();
    QVERIFY(keeper.isNull());
}

QTEST_MAIN(TestWindowSizeKeeper)
#include "test_window_size_keeper.moc"
