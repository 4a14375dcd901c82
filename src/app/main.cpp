#include "cloud_backup_start.h"
#include "duration_text.h"
#include "engine_setup.h"
#include "first_frame_probe.h"
#include "outside_changes_watcher.h"
#include "permanent_services.h"
#include "platform/feature_toggle.h"
#include "settings/local_config_service.h"
#include "settings/settings_store.h"
#include "storage/my_database.h"
#include "ui/shell/shell_services.h"
#include "window_size_keeper.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextStream>
#include <chrono>

namespace {
QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine)
{
    engine.load(QUrl(QStringLiteral("qrc:/Vintrel/app/Main.qml")));
    const QList<QObject *> roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
}
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    SettingsStore::initialise();
    registerPermanentServices();
    QObject::connect(&SettingsStore::instance(), &SettingsStore::saveFailed,
                     &ShellServices::instance(), &ShellServices::showError);

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    QQuickWindow *window = loadMainWindow(engine);
    if (!window) {
        return EXIT_FAILURE;
    }
    if (FeatureToggle::isDesktop()) {
        window->resize(LocalConfigService::readWindowSize().toSize());
        new WindowSizeKeeper(window);
    }
    new OutsideChangesWatcher(window, MyDatabase::instance());
    const std::chrono::nanoseconds elapsed(stopwatch.nsecsElapsed());
    QTextStream(stdout) << "Initialize time:  "
                        << durationText(
                               std::chrono::duration_cast<std::chrono::microseconds>(elapsed))
                        << Qt::endl;
    FirstFrameProbe::installIfRequested(window, stopwatch);
    window->show();
    startCloudBackup();
    return app.exec();
}
