// One cloud backup of a database of generated cards to the local Apache
// WebDAV server of the tests: the snapshot, the upload, the rename and the
// clean-up of the folder, as after every change.
#include "corpus.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "storage/my_database.h"
#include "sync/sync_service.h"
#include "sync/sync_wait.h"
#include "sync/webdav_test_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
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
    for (auto _ : state) {
        const SyncOutcome outcome =
            SyncWait::outcomeOf([&](SyncService::Done done) { sync.backupNow(done); });
        if (!outcome.ok) {
            state.SkipWithError(outcome.error.toUtf8().constData());
            break;
        }
    }
    state.counters["MB"] = double(QFileInfo(MyDatabase::instance().path()).size()) / 1e6;
    MyDatabase::instance().close();
}
} // namespace

BENCHMARK(cloudBackup)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
