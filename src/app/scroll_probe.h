#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

// Scrolling measurement for the benchmarks: moves a list from its top to its
// end by a fixed distance per frame (the pixels given in VINTREL_BENCH_SCROLL),
// notes when each frame is swapped, then prints the frame intervals
// ("Scroll frames: ...") and quits.
class ScrollProbe : public QObject {
    Q_OBJECT
public:
    // Starts at once; a child of the window.
    ScrollProbe(QQuickWindow *window, QQuickItem *list);

private:
    // Render thread (or the interface thread with the basic render loop).
    void noteFrame();
    // Interface thread, once per swapped frame.
    void step();
    void finish();

    QQuickWindow *m_window;
    QPointer<QQuickItem> m_list;
    qreal m_distancePerFrame;
    QElapsedTimer m_clock;
    QMutex m_mutex;
    QList<qint64> m_swapTimes;
};
