// The search bar and a project's folder screen of the real application over
// 100,000 cards, in a window (run under an X server, or offscreen):
// - search_bar: from the last keystroke of a query, past the 250 ms debounce,
//   to the frame that shows its hits (the time reported leaves the debounce
//   out); counters give the longest wait of a keystroke for its frame while
//   typing, and the number of hits;
// - project_screen: from the push of a project of 2,000 cards in 20 folders
//   to the first frame of its page;
// - project_drag: in that project, from each move of the pointer dragging a
//   card by its handle to the frame that shows it (the time reported is the
//   mean move; counters give the median and the longest).
#include "app/permanent_services.h"
#include "app/service_registry.h"
#include "corpus.h"
#include "engine_setup.h"
#include "item_search.h"
#include "projects/project_with_folders.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "ui/home/card_list_model.h"
#include "ui/home/global_state.h"
#include "ui/home/home_controller.h"
#include "ui/search/search_bar_controller.h"
#include "ui/shell/router.h"

#include <QElapsedTimer>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
constexpr int cardCount = 100000;
constexpr int projectCards = 2000;
constexpr int projectFolders = 20;
constexpr int typingGapMs = 80;

// Milliseconds until the window has drawn a frame.
double msToNextFrame(QQuickWindow &window, const QElapsedTimer &since)
{
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    window.requestUpdate();
    frames.wait(2000);
    return double(since.nsecsElapsed()) / 1e6;
}

// When the window swapped the first frame after the controller replaced its
// hits, the frame that shows them: milliseconds from since, negative until
// then. It asks for no frame itself, since a renderer may draw none while
// nothing changed (Qt Quick's software renderer draws none).
class HitsFrame {
public:
    HitsFrame(QQuickWindow &window, SearchBarController &controller, const QElapsedTimer &since)
    {
        m_onHits = QObject::connect(&controller, &SearchBarController::hitsReplaced, &window,
                                    [this] { m_replaced = true; });
        // Emitted on the render thread where there is one, and queued here.
        m_onFrame = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this, &since] {
            if (m_replaced && m_shownAt < 0) {
                m_shownAt = double(since.nsecsElapsed()) / 1e6;
            }
        });
    }
    ~HitsFrame()
    {
        QObject::disconnect(m_onHits);
        QObject::disconnect(m_onFrame);
    }
    HitsFrame(const HitsFrame &) = delete;
    HitsFrame &operator=(const HitsFrame &) = delete;

    double shownAt() const { return m_shownAt; }

private:
    bool m_replaced = false;
    double m_shownAt = -1;
    QMetaObject::Connection m_onHits;
    QMetaObject::Connection m_onFrame;
};

// The application over a copy of the corpus, its window shown.
struct App {
    QTemporaryDir dataDir;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    QString projectId;

    App()
    {
        const QString corpus = Corpus::databaseWithCards(cardCount);
        if (!QFile::copy(corpus, dataDir.filePath(QStringLiteral("vintrel.db")))) {
            qFatal("cannot copy the corpus");
        }
        AppPaths::setDataDirectory(dataDir.path());
        SettingsStore::initialise();
        registerPermanentServices();
        prepareEngine(engine);
        engine.load(QUrl(QStringLiteral("qrc:/Vintrel/app/Main.qml")));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!window) {
            qFatal("no window");
        }
        window->resize(1280, 800);
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) {
            qFatal("the window was not shown");
        }
        // The list of all cards exists once it is read whole.
        while (!GlobalState::instance().keloCardsModel() ||
               GlobalState::instance().keloCardsModel()->count() < cardCount) {
            QTest::qWait(50);
        }
        projectId = makeProject();
    }

    // 2,000 cards of the list in 20 folders of 100.
    QString makeProject()
    {
        auto &projects = *ServiceRegistry::instance().find<ProjectRepository>();
        const QList<KeloCard> &cards = GlobalState::instance().keloCardsModel()->cards();
        QList<FolderOfCards> folders;
        for (int folder = 0; folder < projectFolders; ++folder) {
            FolderOfCards folderOfCards{QStringLiteral("Folder %1").arg(folder), QString(), {}};
            for (int item = 0; item < projectCards / projectFolders; ++item) {
                folderOfCards.cardIds << cards.at(folder * 997 + item * 31).id();
            }
            folders << folderOfCards;
        }
        return saveProjectWithFolders(projects, QStringLiteral("Benchmark"), folders);
    }

    QQuickItem *item(const char *name) const
    {
        return findItem(window->contentItem(), QString::fromLatin1(name));
    }

    // Made once and kept to the end of the process: the window must not
    // outlive the application object, which main destroys first.
    static App &shared()
    {
        static App *app = new App;
        return *app;
    }
};

void searchBar(benchmark::State &state, const char *query)
{
    App &app = App::shared();
    QQuickItem *field = app.item("searchField");
    auto *controller = app.item("searchBar")->property("controller").value<SearchBarController *>();
    field->forceActiveFocus();
    double longestKeystroke = 0;
    for (auto _ : state) {
        controller->setQuery(QString());
        QTest::qWait(SearchBarController::debounceMs + 100);
        QElapsedTimer sinceKey;
        const HitsFrame hitsFrame(*app.window, *controller, sinceKey);
        for (const QChar ch : QString::fromUtf8(query)) {
            sinceKey.start();
            QTest::keyClick(app.window, ch.toLatin1());
            longestKeystroke = std::max(longestKeystroke, msToNextFrame(*app.window, sinceKey));
            QTest::qWait(typingGapMs);
        }
        // The last keystroke was sinceKey's start.
        if (!QTest::qWaitFor([&] { return hitsFrame.shownAt() >= 0; }, 10000)) {
            state.SkipWithError("no hits");
            return;
        }
        state.SetIterationTime((hitsFrame.shownAt() - SearchBarController::debounceMs) / 1000.0);
    }
    state.counters["hits"] = controller->hits()->count();
    state.counters["longest_keystroke_to_frame_ms"] = longestKeystroke;
    // What a frame costs when nothing changed: the renderer's own share of a
    // keystroke. Qt Quick's software renderer draws no such frame at all.
    if (QQuickWindow::sceneGraphBackend() == QLatin1String("software")) {
        return;
    }
    double idleFrame = 0;
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(typingGapMs);
        QElapsedTimer sinceRequest;
        sinceRequest.start();
        idleFrame = std::max(idleFrame, msToNextFrame(*app.window, sinceRequest));
    }
    state.counters["longest_unchanged_frame_ms"] = idleFrame;
}

// Pushes the project's page; false when it did not open in time.
bool openProject(App &app, QObject *pageStack)
{
    Router::instance().toCardsOfProjectScreen(app.projectId);
    return QTest::qWaitFor([&] { return pageStack->property("depth").toInt() == 2; }, 5000);
}

// Pops the page; false when it did not close in time.
bool closeProject(QObject *pageStack)
{
    Router::instance().back();
    return QTest::qWaitFor([&] { return !pageStack->property("busy").toBool(); }, 5000);
}

QObject *pageStackOf(App &app)
{
    return app.window->findChild<QObject *>(QStringLiteral("pageStack"));
}

void projectScreen(benchmark::State &state)
{
    App &app = App::shared();
    QObject *pageStack = pageStackOf(app);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!openProject(app, pageStack)) {
            state.SkipWithError("the page did not open");
            return;
        }
        state.SetIterationTime(msToNextFrame(*app.window, clock) / 1000.0);
        if (!closeProject(pageStack)) {
            state.SkipWithError("the page did not close");
            return;
        }
        QTest::qWait(100);
    }
}

// The drag handle of the first card row the open project shows.
QQuickItem *firstCardHandle(QObject *pageStack)
{
    auto *page = pageStack->property("currentItem").value<QQuickItem *>();
    QQuickItem *list = findItem(page, QStringLiteral("folderList"));
    const QList<QQuickItem *> rows =
        list ? list->property("contentItem").value<QQuickItem *>()->childItems()
             : QList<QQuickItem *>();
    for (QQuickItem *row : rows) {
        QQuickItem *handle = findItem(row, QStringLiteral("cardHandle"));
        if (handle && handle->isVisible()) {
            return handle;
        }
    }
    return nullptr;
}

// A card dragged by its handle 10 pixels a step down the open project, then
// dropped where it was picked up: the time from each move of the pointer to
// the frame that shows it.
void projectDrag(benchmark::State &state)
{
    constexpr int steps = 30;
    App &app = App::shared();
    QObject *pageStack = pageStackOf(app);
    QQuickItem *handle = nullptr;
    if (!openProject(app, pageStack) ||
        !QTest::qWaitFor([&] { return (handle = firstCardHandle(pageStack)) != nullptr; }, 5000)) {
        state.SkipWithError("no card to drag");
        return;
    }
    QTest::qWait(500);
    // The dragged card's title, drawn under the pointer.
    QQuickItem *proxy = findItem(pageStack->property("currentItem").value<QQuickItem *>(),
                                 QStringLiteral("dragProxy"));
    QList<double> moves;
    for (auto _ : state) {
        handle = firstCardHandle(pageStack);
        const QPoint start =
            handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(app.window, Qt::LeftButton, {}, start);
        double dragged = 0;
        for (int step = 1; step <= steps; ++step) {
            QElapsedTimer sinceMove;
            sinceMove.start();
            QTest::mouseMove(app.window, start + QPoint(0, 10 * step));
            moves << msToNextFrame(*app.window, sinceMove);
            dragged += moves.constLast();
        }
        const bool carried =
            proxy->isVisible() &&
            proxy->mapToScene(QPointF(0, proxy->height() / 2)).y() > start.y() + 10 * steps - 2;
        QTest::mouseRelease(app.window, Qt::LeftButton, {}, start);
        if (!carried) {
            state.SkipWithError("the card did not follow the pointer");
            return;
        }
        state.SetIterationTime(dragged / steps / 1000.0);
        QTest::qWait(200);
    }
    std::sort(moves.begin(), moves.end());
    state.counters["median_move_to_frame_ms"] = moves.at(moves.size() / 2);
    state.counters["longest_move_to_frame_ms"] = moves.constLast();
    if (!closeProject(pageStack)) {
        state.SkipWithError("the page did not close");
    }
}
} // namespace

BENCHMARK_CAPTURE(searchBar, one_word, "lemma")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(searchBar, one_word_few_hits, "4242")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(searchBar, three_words, "lemma proof card")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(projectScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(projectDrag)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
