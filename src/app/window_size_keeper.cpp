/*
 * Filters the window's events and, when a resize brings a size other than the last one kept,
 * prints the new size and writes it to the local configuration.
 */
#include "window_size_keeper.h"

#include "settings/local_config_service.h"
#include "settings/number_text.h"

#include <QEvent>
#include <QTextStream>
#include <QWindow>

WindowSizeKeeper::WindowSizeKeeper(QWindow *window)
    : QObject(window), m_window(window), m_keptSize(window->size())
{
    window->installEventFilter(this);
}

bool WindowSizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        keepSize();
    }
    // The base class returns false, so the window still gets its resize.
    return QObject::eventFilter(watched, event);
}

void WindowSizeKeeper::keepSize()
{
    if (m_window->size() == m_keptSize) {
        return;
    }
    m_keptSize = m_window->size();
    const QSizeF size = m_keptSize;
    QTextStream(stdout) << "Window size: " << sizeText(size) << "}" << Qt::endl;
    LocalConfigService::writeWindowSize(size);
}
