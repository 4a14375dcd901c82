// Opening a card view from a tile of the home list: the time from the click
// on the tile to the first frame swapped that shows the new page, in the
// application's window over a database of 100,000 cards. Reports the mean
// and, as counters, the medians of the first frame and of the click's
// handling (the push that makes the page).
//
// Run under an X server, e.g.
//   xvfb-run -a -s "-screen 0 1280x800x24" bench_card_view
#include "corpus.h"
#include "engine_setup.h"
#include "shell/quick_test_support.h"
#include "ui/shell/router.h"

#include <QElapsedTimer>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {
constexpr int waitLimitMs = 10000;

QQuickItem *currentPage(QQuickWindow &window)
{
    auto *stack = window.findChild<QObject *>(QStringLiteral("pageStack"));
    return stack->property("currentItem").value<QQuickItem *>();
}

// Processes events until the condition holds; false after the wait limit.
template<typename Condition> bool waitFor(Condition condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > waitLimitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Opening {
    double toFirstFrameMs = -1; // from the click to the swap of the first frame
    double handlingMs = 0;      // of which the click's handling: the new page made
    double handlingCpuMs = 0;   // the processor time of that handling
};

// Processor time of this thread: the measure that another busy process on
// the machine does not lengthen.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The first frame is the first swapped whose scene was synchronised with the
// card view on top of the page stack.
Opening openFromTile(QQuickWindow &window, QQuickItem *tile)
{
    // The swap is announced on the render thread, which may still be inside
    // the call when this function returns: the state outlives both.
    struct Watch {
        QElapsedTimer sinceClick;
        std::atomic_bool pageInScene = false;
        std::atomic<qint64> frameNs = -1;
    };
    const auto watch = std::make_shared<Watch>();
    const auto checkPage =
        QObject::connect(&window, &QQuickWindow::afterAnimating, [&window, watch] {
            QQuickItem *page = currentPage(window);
            watch->pageInScene = page && page->objectName() == QLatin1String("cardViewScreen");
        });
    const auto swapped = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [watch] {
            if (watch->pageInScene && watch->frameNs < 0) {
                watch->frameNs = watch->sinceClick.nsecsElapsed();
            }
        },
        Qt::DirectConnection);
    const QPointF centre = tile->mapToScene(QPointF(tile->width() / 2, 20));
    Opening opening;
    const double cpuBefore = threadCpuMs();
    watch->sinceClick.start();
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    opening.handlingMs = double(watch->sinceClick.nsecsElapsed()) / 1e6;
    opening.handlingCpuMs = threadCpuMs() - cpuBefore;
    if (waitFor([&] { return watch->frameNs >= 0; })) {
        opening.toFirstFrameMs = double(watch->frameNs) / 1e6;
    }
    QObject::disconnect(checkPage);
    QObject::disconnect(swapped);
    return opening;
}

void openCardViewFromTile(benchmark::State &state)
{
    QTemporaryDir dataDir;
    QFile::copy(Corpus::databaseWithCards(int(state.range(0))),
                dataDir.filePath(QStringLiteral("vintrel.db")));
    startServicesIn(dataDir.path());
    QQmlApplicationEngine engine;
    QQuickWindow *window = showMainWindow(engine, QSize(1280, 800));
    QQuickItem *tile = nullptr;
    if (!window || !waitFor([&] {
            tile = findItem(window->contentItem(), QStringLiteral("cardTile"));
            return tile != nullptr;
        })) {
        state.SkipWithError("the home list did not show");
        return;
    }
    auto *stack = window->findChild<QObject *>(QStringLiteral("pageStack"));
    QList<double> toFirstFrame;
    QList<double> handling;
    QList<double> handlingCpu;
    for (auto _ : state) {
        const Opening opening = openFromTile(*window, tile);
        if (opening.toFirstFrameMs < 0) {
            state.SkipWithError("the card view did not show");
            return;
        }
        state.SetIterationTime(opening.toFirstFrameMs / 1000);
        toFirstFrame << opening.toFirstFrameMs;
        handling << opening.handlingMs;
        handlingCpu << opening.handlingCpuMs;
        Router::instance().reset();
        waitFor([&] { return !stack->property("busy").toBool(); });
        QTest::qWait(200);
    }
    state.counters["median_first_frame_ms"] = median(toFirstFrame);
    state.counters["median_click_handling_ms"] = median(handling);
    state.counters["median_click_handling_cpu_ms"] = median(handlingCpu);
}
} // namespace

// One size a process: the services of the application are made once.
BENCHMARK(openCardViewFromTile)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
