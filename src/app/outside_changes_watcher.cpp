/*
 * Polls the database for changes made outside, but only while the window is active: activation
 * checks at once and starts the timer, deactivation stops it.
 */
#include "outside_changes_watcher.h"

#include "log/app_log.h"
#include "storage/my_database.h"

#include <QWindow>
#include <exception>

OutsideChangesWatcher::OutsideChangesWatcher(QWindow *window, MyDatabase &database, int intervalMs)
    : QObject(window), m_window(window), m_database(database)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &OutsideChangesWatcher::check);
    connect(window, &QWindow::activeChanged, this, &OutsideChangesWatcher::onActiveChanged);
    // The window may be active already, and then no signal would start the timer.
    onActiveChanged();
}

void OutsideChangesWatcher::onActiveChanged()
{
    if (!m_window->isActive()) {
        m_timer.stop();
        return;
    }
    check();
    m_timer.start();
}

void OutsideChangesWatcher::check()
{
    try {
        if (m_database.refreshIfChangedOutside()) {
            LOG_INFO() << "The database was changed outside; lists are read again";
        }
    } catch (const std::exception &error) {
        // Not passed on, since Qt does not support exceptions leaving a slot; the next tick tries
        // again.
        LOG_ERROR() << "Cannot look for outside changes of the database:" << error.what();
    }
}
