#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <atomic>

class QQuickItem;
class QQuickWindow;

// Start-up measurement for the benchmarks. With VINTREL_EXIT_AFTER_FIRST_FRAME
// set, prints "First frame: <ms> ms" (time since the start of main) once a
// frame showing the home card list with its rows has been swapped, then quits.
// With VINTREL_BENCH_SCROLL set, it prints the same line and then hands the
// list to a ScrollProbe instead of quitting. With VINTREL_BENCH_SURFING set to
// "titles" or "cards", the list is the Surfing tab's in that layout instead of
// the home list.
class FirstFrameProbe : public QObject {
    Q_OBJECT
public:
    // Watches the window when the environment asks for it; otherwise nothing.
    static void installIfRequested(QQuickWindow *window, const QElapsedTimer &sinceStart);

private:
    FirstFrameProbe(QQuickWindow *window, const QElapsedTimer &sinceStart);

    // Interface thread, after polishing and before the scene is synchronised.
    void checkRows();
    // Shows the Surfing tab in the asked layout, once.
    void showSurfing();
    // Render thread (or the interface thread with the basic render loop); the
    // frame swapped after the rows were synchronised is the one reported.
    void onFrameSwapped();
    void report(qint64 milliseconds);

    QQuickWindow *m_window;
    QElapsedTimer m_sinceStart;
    QPointer<QQuickItem> m_list;
    std::atomic_bool m_rowsPolished = false;
    std::atomic_bool m_rowsInFrame = false;
    std::atomic_bool m_reported = false;
    bool m_surfingShown = false;
};
