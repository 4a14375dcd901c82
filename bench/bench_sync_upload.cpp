// One cloud backup of a database of generated cards to the local Apache
// WebDAV server of the tests: the snapshot, the upload, the rename and the
// clean-up of the folder, as after every change. A counter gives the longest
// time the calling thread's event loop stood still meanwhile.
#include "corpus.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "storage/my_database.h"
#include "sync/sync_service.h"
#include "sync/sync_wait.h"
#include "sync/webdav_test_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
// The longest time the event loop of this thread went without turning while
// the meter lived: what the interface would have waited.
class StallMeter {
public:
    StallMeter()
    {
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            m_longestMs = std::max(m_longestMs, double(m_sinceTick.nsecsElapsed()) / 1e6);
            m_sinceTick.start();
        });
        m_sinceTick.start();
        m_ticks.start(1);
    }
    double longestMs() const { return m_longestMs; }

private:
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    double m_longestMs = 0;
};

void cloudBackup(benchmark::State &state)
{
    // No keychain: the password is given.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    WebdavTestServer server;
    if (!server.start()) {
        state.SkipWithError(server.error().toUtf8().constData());
        return;
    }
    QTemporaryDir data;
    QFile::copy(Corpus::databaseWithCards(int(state.range(0))),
                QDir(data.path()).filePath(QStringLiteral("vintrel.db")));
    AppPaths::setDataDirectory(data.path());
    SettingsStore settings(QDir(data.path()).filePath(QStringLiteral("settings.json")));
    SyncService sync(settings, QStringLiteral("bench"));
    WebdavSyncConfig config;
    config.webdavHost = server.url(QStringLiteral("dav")).toString();
    config.webdavAccount = WebdavTestServer::account;
    config.webdavPassword = WebdavTestServer::password;
    sync.setPasswordOverride(config.webdavPassword);
    settings.write(QStringLiteral("sync_config"), config.toJson());
    // Connects: the first challenge of the server is answered before the timing.
    SyncWait::outcomeOf([&](SyncService::Done done) { sync.listBackupFiles(done); });
    double longestStall = 0;
    for (auto _ : state) {
        const StallMeter stalls;
        const SyncOutcome outcome =
            SyncWait::outcomeOf([&](SyncService::Done done) { sync.backupNow(done); });
        longestStall = std::max(longestStall, stalls.longestMs());
        if (!outcome.ok) {
            state.SkipWithError(outcome.error.toUtf8().constData());
            break;
        }
    }
    state.counters["longest_event_loop_stall_ms"] = longestStall;
    state.counters["MB"] = double(QFileInfo(MyDatabase::instance().path()).size()) / 1e6;
    MyDatabase::instance().close();
}
} // namespace

BENCHMARK(cloudBackup)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
