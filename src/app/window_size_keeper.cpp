#include "window_size_keeper.h"

#include "settings/local_config_service.h"
#include "settings/number_text.h"

#include <QEvent>
#include <QTextStream>
#include <QWindow>

WindowSizeKeeper::WindowSizeKeeper(QWindow *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool WindowSizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        keepSize();
    }
    return QObject::eventFilter(watched, event);
}

void WindowSizeKeeper::keepSize()
{
    const QSizeF size = m_window->size();
    QTextStream(stdout) << "Window size: " << sizeText(size) << "}" << Qt::endl;
    LocalConfigService::writeWindowSize(size);
}
