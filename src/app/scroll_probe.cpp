/*
 * Scrolls a list to its end one step per swapped frame and measures the time between swaps. The
 * window's frameSwapped signal drives both halves: noteFrame stamps the time at once in the
 * emitting thread, and step, queued to this object's thread, moves contentY, which calls for the
 * next frame. The loop ends in finish, which prints the statistics and exits the program. The
 * mutex guards the swap times the two threads share.
 */
#include "scroll_probe.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>
#include <algorithm>

namespace {
constexpr qreal defaultDistancePerFrame = 100;
constexpr int slowFrameMilliseconds = 33;

qreal distancePerFrame()
{
    // An unset or non-numeric variable reads as 0, so it gets the default, as a negative number
    // does.
    const int pixels = qEnvironmentVariableIntValue("VINTREL_BENCH_SCROLL");
    return pixels > 0 ? pixels : defaultDistancePerFrame;
}

qreal number(const QQuickItem *list, const char *name)
{
    return list->property(name).toReal();
}

// The contentY that shows the end of the list, as far as the list knows it
// (a list estimates the height of the rows it has not made yet).
qreal endContentY(const QQuickItem *list)
{
    return number(list, "originY") + number(list, "contentHeight") - list->height();
}

QList<double> intervalsInMilliseconds(const QList<qint64> &swapTimes)
{
    QList<double> intervals;
    // Swaps at 0, 16000000 and 50000000 ns give two intervals, 16 and 34 ms.
    for (qsizetype i = 1; i < swapTimes.size(); ++i) {
        intervals << double(swapTimes[i] - swapTimes[i - 1]) / 1e6;
    }
    std::sort(intervals.begin(), intervals.end());
    return intervals;
}
} // namespace

ScrollProbe::ScrollProbe(QQuickWindow *window, QQuickItem *list)
    : QObject(window), m_window(window), m_list(list), m_distancePerFrame(distancePerFrame())
{
    m_clock.start();
    // A direct call stamps the swap itself, not the later moment when the event loop gets to it.
    connect(window, &QQuickWindow::frameSwapped, this, &ScrollProbe::noteFrame,
            Qt::DirectConnection);
    connect(window, &QQuickWindow::frameSwapped, this, &ScrollProbe::step, Qt::QueuedConnection);
    step();
}

void ScrollProbe::noteFrame()
{
    const QMutexLocker locker(&m_mutex);
    m_swapTimes << m_clock.nsecsElapsed();
}

void ScrollProbe::step()
{
    if (!m_list) {
        finish();
        return;
    }
    // Read anew at each step, because the estimated height changes as rows are made.
    const qreal end = endContentY(m_list);
    const qreal contentY = number(m_list, "contentY");
    if (contentY >= end - 0.5) {
        finish();
        return;
    }
    m_list->setProperty("contentY", std::min(contentY + m_distancePerFrame, end));
}

void ScrollProbe::finish()
{
    disconnect(m_window, nullptr, this, nullptr);
    const QMutexLocker locker(&m_mutex);
    const QList<double> intervals = intervalsInMilliseconds(m_swapTimes);
    if (intervals.isEmpty()) {
        QTextStream(stdout) << "Scroll frames: none" << Qt::endl;
        QCoreApplication::exit(1);
        return;
    }
    const auto slow = std::count_if(intervals.cbegin(), intervals.cend(), [](double interval) {
        return interval > slowFrameMilliseconds;
    });
    // The list is sorted, so the middle entry is the median (index 2 of four) and the last the
    // longest.
    QTextStream(stdout) << "Scroll frames: " << Qt::fixed << qSetRealNumberPrecision(1)
                        << intervals.size() + 1
                        << ", median interval: " << intervals[intervals.size() / 2]
                        << " ms, longest: " << intervals.last() << " ms, over "
                        << slowFrameMilliseconds << " ms: " << slow
                        << ", total: " << m_clock.elapsed() << " ms" << Qt::endl;
    QCoreApplication::exit(0);
}
