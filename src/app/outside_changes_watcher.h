#pragma once

#include <QObject>
#include <QTimer>

class MyDatabase;
class QWindow;

// Lets the lists on screen see what other writers (the command-line tool, a
// second window) committed to the database: while the window is active, the
// database looks for outside commits when the window becomes active and then
// at a short interval. Watched reads run again when it finds one.
class OutsideChangesWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultIntervalMs = 2000;

    // Watches from now on; a child of the window, gone with it.
    OutsideChangesWatcher(QWindow *window, MyDatabase &database,
                          int intervalMs = defaultIntervalMs);

private:
    void onActiveChanged();
    void check();

    QWindow *m_window;
    MyDatabase &m_database;
    QTimer m_timer;
};
