/*
 * Takes the application from process start to its event loop. A start that finds an instance
 * running for the same data folder ends early, before settings, services or the engine are set up.
 * Otherwise the window is loaded, its helpers are attached, and only then is it shown. Locals are
 * destroyed in reverse order, so the engine and its window go before the channel that the window's
 * AppLinks uses.
 */
#include "app_links.h"
#include "cloud_backup_start.h"
#include "duration_text.h"
#include "engine_setup.h"
#include "first_frame_probe.h"
#include "formula_start_gate.h"
#include "list_complete_probe.h"
#include "outside_changes_watcher.h"
#include "permanent_services.h"
#include "platform/feature_toggle.h"
#include "platform/instance_channel.h"
#include "settings/local_config_service.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "storage/my_database.h"
#include "termination_signals.h"
#include "ui/home/home_controller.h"
#include "ui/shell/shell_services.h"
#include "ui/text/formula_image_provider.h"
#include "window_size_keeper.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>
#include <chrono>
#include <optional>

namespace {
QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine)
{
    engine.load(QUrl(QStringLiteral("qrc:/Vintrel/app/Main.qml")));
    // A failed load leaves this list empty, and a root of another type makes the cast null; main
    // ends with a failure code in both cases.
    const QList<QObject *> roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
}

// One instance runs per data folder: a later start hands its link (or
// nothing, which brings the window to the front) to it and ends with the
// returned code. Nothing is returned when this start is the instance.
std::optional<int> handOverToRunningInstance(InstanceChannel &channel, const QStringList &arguments)
{
    switch (channel.forward(DesktopLinkSource::linkIn(arguments))) {
    case InstanceChannel::Forwarding::delivered:
        return EXIT_SUCCESS;
    case InstanceChannel::Forwarding::noAnswer:
        QTextStream(stderr) << "Vintrel is running but does not answer" << Qt::endl;
        return EXIT_FAILURE;
    case InstanceChannel::Forwarding::noInstance:
        break;
    }
    // Failing to listen is not fatal: this start still becomes the instance, only without links
    // from later starts.
    if (!channel.listen()) {
        QTextStream(stderr) << "links from other starts will not arrive: " << channel.errorString()
                            << Qt::endl;
    }
    return std::nullopt;
}

// A diagnostic line with the window's title, now and after each change.
void printWindowTitles(QWindow *window)
{
    const auto print = [](const QString &title) {
        QTextStream(stdout) << "Window title: " << title << Qt::endl;
    };
    print(window->title());
    QObject::connect(window, &QWindow::windowTitleChanged, window, print);
}
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));
    QGuiApplication app(argc, argv);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/vintrel/vintrel.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("vintrel"));
    chooseStyleAndRenderer();
    InstanceChannel channel(AppPaths::dataDirectory());
    // The test is whether a code is held, not its value: EXIT_SUCCESS is 0 and still ends the
    // process here.
    if (const std::optional<int> exitCode = handOverToRunningInstance(channel, app.arguments())) {
        return *exitCode;
    }

    const TerminationSignals terminationSignals;
    // Comes before the registration, which passes the settings store on to the card repository.
    SettingsStore::initialise();
    registerPermanentServices();
    HomeController::prefetchFirstCards();
    QObject::connect(&SettingsStore::instance(), &SettingsStore::saveFailed,
                     &ShellServices::instance(), &ShellServices::showError);

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    // Follows prepareEngine, which installs the formula images, and precedes loading, so that
    // formulas requested by the QML already find the renderer held.
    FormulaStartGate formulaStart(FormulaImageProvider::rendererOf(&engine));
    QQuickWindow *window = loadMainWindow(engine);
    if (!window) {
        return EXIT_FAILURE;
    }
    formulaStart.openAfterFirstFrameOf(window);
    if (FeatureToggle::isDesktop()) {
        // Resized before the keeper exists, since the keeper counts the size it finds as already
        // stored.
        window->resize(LocalConfigService::readWindowSize().toSize());
        new WindowSizeKeeper(window);
    }
    new OutsideChangesWatcher(window, MyDatabase::instance());
    // Whole microseconds are kept and the rest is cut off: 412305999 ns prints as 0:00:00.412305.
    const std::chrono::nanoseconds elapsed(stopwatch.nsecsElapsed());
    QTextStream(stdout) << "Initialize time:  "
                        << durationText(
                               std::chrono::duration_cast<std::chrono::microseconds>(elapsed))
                        << Qt::endl;
    // The probes are attached before show(), so the first frame cannot pass unnoticed.
    FirstFrameProbe::installIfRequested(window, stopwatch);
    ListCompleteProbe::installIfRequested(window, stopwatch);
    printWindowTitles(window);
    auto *links = new AppLinks(app.arguments(), channel, window);
    window->show();
    links->start();
    startCloudBackup(window);
    return app.exec();
}
