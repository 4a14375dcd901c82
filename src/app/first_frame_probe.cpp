/*
 * Reports when the first frame with visible rows was swapped, by passing a flag along the stages
 * of a frame. checkRows looks for the rows on the interface thread and sets m_rowsPolished; the
 * synchronising step copies it to m_rowsInFrame; the swap that follows takes the time and queues
 * report. Two flags are needed because the interface thread may already have polished the rows of
 * the next frame while an earlier one is being swapped.
 */
#include "first_frame_probe.h"

#include "item_search.h"
#include "scroll_probe.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>

namespace {
const QByteArray surfingLayout = qgetenv("VINTREL_BENCH_SURFING");

QString listName()
{
    if (surfingLayout.isEmpty()) {
        return QStringLiteral("homeCardList");
    }
    // Any value other than "cards" selects the title chips.
    return surfingLayout == "cards" ? QStringLiteral("detailCardList")
                                    : QStringLiteral("titleChipGrid");
}

bool scrollRequested()
{
    return qEnvironmentVariableIsSet("VINTREL_BENCH_SCROLL");
}

// The list's first row, or for the grid of title chips a chip, is shown.
bool showsRows(QQuickItem *list)
{
    QQuickItem *firstRow = nullptr;
    if (list->metaObject()->indexOfMethod("itemAtIndex(int)") >= 0) {
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, firstRow),
                                  Q_ARG(int, 0));
    } else {
        firstRow = findItem(list, QStringLiteral("titleChip"));
    }
    // An empty list has no first row, so with no cards the probe goes on waiting.
    return list->isVisible() && firstRow && firstRow->isVisible();
}
} // namespace

void FirstFrameProbe::installIfRequested(QQuickWindow *window, const QElapsedTimer &sinceStart)
{
    if (qEnvironmentVariableIsSet("VINTREL_EXIT_AFTER_FIRST_FRAME") || scrollRequested()) {
        new FirstFrameProbe(window, sinceStart);
    }
}

FirstFrameProbe::FirstFrameProbe(QQuickWindow *window, const QElapsedTimer &sinceStart)
    : QObject(window), m_window(window), m_sinceStart(sinceStart)
{
    connect(window, &QQuickWindow::afterAnimating, this, &FirstFrameProbe::checkRows);
    // Runs directly while the interface thread is blocked, so the copy belongs to the frame about
    // to be drawn.
    connect(
        window, &QQuickWindow::afterSynchronizing, this,
        [this] { m_rowsInFrame = m_rowsPolished.load(); }, Qt::DirectConnection);
    connect(window, &QQuickWindow::frameSwapped, this, &FirstFrameProbe::onFrameSwapped,
            Qt::DirectConnection);
}

void FirstFrameProbe::showSurfing()
{
    QQuickItem *root = m_window->contentItem();
    QQuickItem *layout = findItem(root, QStringLiteral("homeLayout"));
    if (!layout) {
        return;
    }
    // The tab is made when first shown.
    layout->setProperty("currentIndex", 1);
    QQuickItem *surfing = findItem(root, QStringLiteral("cardWaterfallScreen"));
    if (!surfing) {
        return;
    }
    surfing->property("controller")
        .value<QObject *>()
        ->setProperty("detailMode", surfingLayout == "cards");
    // Set only after both items were found; until then each frame tries again.
    m_surfingShown = true;
}

void FirstFrameProbe::checkRows()
{
    if (!surfingLayout.isEmpty() && !m_surfingShown) {
        showSurfing();
    }
    if (!m_list) {
        m_list = findItem(m_window->contentItem(), listName());
    }
    if (m_list && showsRows(m_list)) {
        m_rowsPolished = true;
        disconnect(m_window, &QQuickWindow::afterAnimating, this, &FirstFrameProbe::checkRows);
    }
}

void FirstFrameProbe::onFrameSwapped()
{
    // The order counts: exchange runs only for a frame with rows, so earlier frames do not use up
    // the single report.
    if (!m_rowsInFrame || m_reported.exchange(true)) {
        return;
    }
    // Measured here, as the queued call may run later. report disconnects and quits, which belongs
    // on the interface thread.
    const qint64 milliseconds = m_sinceStart.elapsed();
    QMetaObject::invokeMethod(
        this, [this, milliseconds] { report(milliseconds); }, Qt::QueuedConnection);
}

void FirstFrameProbe::report(qint64 milliseconds)
{
    disconnect(m_window, nullptr, this, nullptr);
    QTextStream(stdout) << "First frame: " << milliseconds << " ms" << Qt::endl;
    if (scrollRequested()) {
        new ScrollProbe(m_window, m_list);
    } else {
        QCoreApplication::exit(0);
    }
}
